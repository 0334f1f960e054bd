/*
 * Keeps the items in one vector whose positions are the list's indexes. Sorted insertion and both
 * searches compare through folded(), which changes ASCII letters only, so the bytes of other UTF-8
 * characters compare by value.
 */
#include "platform/controls/ListItems.h"

#include <algorithm>

namespace controls {

namespace {

    char folded(char c)
    {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }

    bool startsWith(std::string_view text, std::string_view prefix)
    {
        // std::equal() reads as many characters of the text as the prefix has, so a shorter text
        // must be ruled out first. An empty prefix matches every text.
        if (prefix.size() > text.size())
            return false;
        return std::equal(
            prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return folded(a) == folded(b); });
    }

}

int compareListTexts(std::string_view a, std::string_view b)
{
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Unsigned, so that bytes from 0x80 up sort after ASCII.
        auto x = static_cast<unsigned char>(folded(a[i]));
        auto y = static_cast<unsigned char>(folded(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ListItems::add(std::string text, Sorting sorting)
{
    auto place = m_items.end();
    if (sorting == Sorting::Sorted) {
        // The search relies on the items being in order already, and puts a new text after its
        // equals.
        place = std::upper_bound(m_items.begin(), m_items.end(), text,
            [](const std::string& t, const Item& item) { return compareListTexts(t, item.text) < 0; });
    }
    auto added = m_items.insert(place, Item { std::move(text), 0 });
    return static_cast<int>(added - m_items.begin());
}

int ListItems::insert(int index, std::string text)
{
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        return -1;
    m_items.insert(m_items.begin() + index, Item { std::move(text), 0 });
    return index;
}

void ListItems::remove(int index)
{
    // The index must be a valid one; deleteString() checks it with contains().
    m_items.erase(m_items.begin() + index);
}

template<class Matches> int ListItems::findFrom(int after, Matches matches) const
{
    int n = count();
    // The item at `after` is tried last: with 5 items and `after` 3 the order is 4, 0, 1, 2, 3. An
    // empty list never reaches the modulo.
    int start = contains(after) ? after + 1 : 0;
    for (int step = 0; step < n; ++step) {
        int index = (start + step) % n;
        if (matches(at(index).text))
            return index;
    }
    return -1;
}

int ListItems::findPrefix(int after, std::string_view prefix) const
{
    return findFrom(after, [prefix](const std::string& text) { return startsWith(text, prefix); });
}

int ListItems::findExact(int after, std::string_view wanted) const
{
    return findFrom(after, [wanted](const std::string& text) { return compareListTexts(text, wanted) == 0; });
}

}
