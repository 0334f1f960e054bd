// An extent with the framework's arithmetic; 16-bit fields like SIZE.
#pragma once

#include "platform/framework/CPoint.h"

class CSize : public SIZE {
public:
    CSize()
        : SIZE { 0, 0 }
    {
    }
    // Keeps the low 16 bits of each extent, like CPoint's constructor.
    CSize(int initCX, int initCY)
        : SIZE { static_cast<int16_t>(initCX), static_cast<int16_t>(initCY) }
    {
    }
    CSize(SIZE initSize)
        : SIZE(initSize)
    {
    }
    CSize(POINT initPt)
        : SIZE { initPt.x, initPt.y }
    {
    }
    // The low word is cx and the high word cy, both signed: 0x00140010 gives 16 by 20.
    CSize(DWORD dwSize)
        : SIZE { static_cast<int16_t>(LOWORD(dwSize)), static_cast<int16_t>(HIWORD(dwSize)) }
    {
    }

    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size)
    {
        cx = static_cast<int16_t>(cx + size.cx);
        cy = static_cast<int16_t>(cy + size.cy);
    }
    void operator-=(SIZE size)
    {
        cx = static_cast<int16_t>(cx - size.cx);
        cy = static_cast<int16_t>(cy - size.cy);
    }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    // Negating -32768 gives -32768 again, as 32768 does not fit the field.
    CSize operator-() const { return CSize(-cx, -cy); }
};

// Defined here because it needs both classes complete. The result leads from point to this one:
// (7,9) minus (2,3) is (5,6).
inline CSize CPoint::operator-(POINT point) const
{
    return CSize(x - point.x, y - point.y);
}
