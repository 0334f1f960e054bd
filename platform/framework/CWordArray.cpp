/*
 * Keeps the array's bounds rules over a std::vector: plain reads and writes outside the current
 * size are absorbed, while SetAtGrow and InsertAt zero-fill up to a far index. Negative indices
 * change no element.
 */
#include "platform/framework/CWordArray.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWordArray, CObject)

void CWordArray::SetSize(int newSize, int growBy)
{
    m_data.resize(static_cast<size_t>(newSize < 0 ? 0 : newSize), 0);
}

WORD CWordArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_data[static_cast<size_t>(index)] : 0;
}

void CWordArray::SetAt(int index, WORD newElement)
{
    if (index >= 0 && index < GetSize())
        m_data[static_cast<size_t>(index)] = newElement;
}

WORD& CWordArray::ElementAt(int index)
{
    if (index >= 0 && index < GetSize())
        return m_data[static_cast<size_t>(index)];
    // Cleared on each miss, so a value written through an earlier out-of-range reference is not
    // read back.
    m_outOfRange = 0;
    return m_outOfRange;
}

void CWordArray::SetAtGrow(int index, WORD newElement)
{
    if (index < 0)
        return;
    if (index >= GetSize())
        SetSize(index + 1);
    m_data[static_cast<size_t>(index)] = newElement;
}

int CWordArray::Add(WORD newElement)
{
    m_data.push_back(newElement);
    return GetUpperBound();
}

void CWordArray::InsertAt(int index, WORD newElement, int count)
{
    if (index < 0 || count <= 0)
        return;
    // With 2 elements, inserting at 5 first zero-fills 2 to 4.
    if (index > GetSize())
        SetSize(index);
    m_data.insert(m_data.begin() + index, static_cast<size_t>(count), newElement);
}

void CWordArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || index >= GetSize())
        return;
    // With 5 elements, removing 10 from index 3 takes only 3 and 4.
    int last = std::min(GetSize(), index + count);
    m_data.erase(m_data.begin() + index, m_data.begin() + last);
}
