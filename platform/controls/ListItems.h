// The items of a list box: texts with a 32-bit value each, kept in
// insertion order or sorted, and the searches that the list messages
// make. Texts compare without regard to the case of ASCII letters.
#pragma once

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace controls {

enum class Sorting { Unsorted, Sorted };

class ListItems {
public:
    struct Item {
        std::string text;
        DWORD data = 0;
    };

    int count() const { return static_cast<int>(m_items.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    const Item& at(int index) const { return m_items[static_cast<size_t>(index)]; }
    void setData(int index, DWORD data) { m_items[static_cast<size_t>(index)].data = data; }

    // Adds at the end, or at its place in the order when sorted; returns
    // the index.
    int add(std::string text, Sorting sorting);
    // Inserts before `index`, at the end when `index` is -1; -1 when the
    // index lies beyond the end.
    int insert(int index, std::string text);
    void remove(int index);
    void clear() { m_items.clear(); }

    // The first item after `after` (-1: from the start), wrapping round,
    // whose text begins with `prefix` or, for findExact, is `text`; -1
    // when none is.
    int findPrefix(int after, std::string_view prefix) const;
    int findExact(int after, std::string_view text) const;

private:
    template<class Matches> int findFrom(int after, Matches matches) const;

    std::vector<Item> m_items;
};

// Compares as the list sorts: ASCII letters without regard to case.
int compareListTexts(std::string_view a, std::string_view b);

}
