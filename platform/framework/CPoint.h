// A point with the framework's arithmetic; 16-bit fields like POINT.
#pragma once

#include "platform/framework/AfxDefs.h"

// CSize.h includes this header, so CSize can only be declared here. The difference of two points
// is defined there, once CSize is complete, and code that subtracts points must include that
// header.
class CSize;

class CPoint : public POINT {
public:
    CPoint()
        : POINT { 0, 0 }
    {
    }
    // Keeps the low 16 bits of each coordinate, so 40000 becomes -25536.
    CPoint(int initX, int initY)
        : POINT { static_cast<int16_t>(initX), static_cast<int16_t>(initY) }
    {
    }
    CPoint(POINT initPt)
        : POINT(initPt)
    {
    }
    CPoint(SIZE initSize)
        : POINT { initSize.cx, initSize.cy }
    {
    }
    // The low word is x and the high word y, both read as signed: 0xFFFF0005 gives (5, -1).
    CPoint(DWORD dwPoint)
        : POINT { static_cast<int16_t>(LOWORD(dwPoint)), static_cast<int16_t>(HIWORD(dwPoint)) }
    {
    }

    void Offset(int xOffset, int yOffset)
    {
        // The sum is an int and wraps when narrowed to the 16-bit field.
        x = static_cast<int16_t>(x + xOffset);
        y = static_cast<int16_t>(y + yOffset);
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }

    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { Offset(size); }
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    inline CSize operator-(POINT point) const;
};
