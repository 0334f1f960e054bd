// A growable array of WORD values.
#pragma once

#include "platform/framework/CObject.h"

#include <vector>

class CWordArray : public CObject {
    DECLARE_DYNAMIC(CWordArray)
public:
    CWordArray() = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    // Grows with zeros or shrinks; growBy is accepted for compatibility.
    void SetSize(int newSize, int growBy = -1);
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Out-of-range indices read 0 and write nothing rather than crash.
    WORD GetAt(int index) const;
    void SetAt(int index, WORD newElement);
    WORD& ElementAt(int index);
    void SetAtGrow(int index, WORD newElement);
    int Add(WORD newElement);
    void InsertAt(int index, WORD newElement, int count = 1);
    void RemoveAt(int index, int count = 1);

    WORD operator[](int index) const { return GetAt(index); }
    WORD& operator[](int index) { return ElementAt(index); }

    const WORD* GetData() const { return m_data.data(); }
    WORD* GetData() { return m_data.data(); }

private:
    std::vector<WORD> m_data;
    WORD m_outOfRange = 0;
};
