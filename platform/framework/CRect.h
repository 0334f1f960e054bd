// A rectangle with the framework's operations; 16-bit fields like RECT.
// Right and bottom lie outside the rectangle, as in every RECT.
#pragma once

#include "platform/framework/CSize.h"

class CRect : public RECT {
public:
    CRect()
        : RECT { 0, 0, 0, 0 }
    {
    }
    // Coordinates are narrowed to 16 bits, and crossed edges are kept as given until
    // NormalizeRect.
    CRect(int l, int t, int r, int b)
        : RECT { static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b) }
    {
    }
    CRect(const RECT& srcRect)
        : RECT(srcRect)
    {
    }
    CRect(LPCRECT lpSrcRect)
        : RECT(*lpSrcRect)
    {
    }
    // Right and bottom are the point plus the size: (10,20) with size (30,40) gives (10,20,40,60).
    CRect(POINT point, SIZE size)
        : CRect(point.x, point.y, point.x + size.cx, point.y + size.cy)
    {
    }
    CRect(POINT topLeft, POINT bottomRight)
        : CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)
    {
    }

    // Negative while left and right are crossed; Height behaves the same way for top and bottom.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The returned corner is the rectangle's own left and top read as a point, so writing to it
    // moves that corner and leaves the opposite one. This relies on RECT keeping x before y in
    // adjacent fields and on CPoint adding no data to POINT.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Division rounds toward zero: edges 1 and 4 give 2, edges -3 and 0 give -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Crossed edges count as empty too, so IntersectRect and UnionRect ignore a rectangle that was
    // not normalized first.
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    // Stricter than empty: (5,5,5,5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const
    {
        // With edges 0 and 10, coordinates 0 to 9 are inside and 10 is not.
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) { *this = CRect(x1, y1, x2, y2); }
    void SetRectEmpty() { *this = CRect(); }
    void CopyRect(LPCRECT lpSrcRect) { *this = CRect(*lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const
    {
        return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
    }

    // Moves both opposite edges, so the width grows by twice x: (10,10,20,20) inflated by 2 and 3
    // becomes (8,7,22,23). Shrinking by more than half the width crosses the edges, which are left
    // that way.
    void InflateRect(int x, int y) { SetRect(left - x, top - y, right + x, bottom + y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void OffsetRect(int x, int y) { SetRect(left + x, top + y, right + x, bottom + y); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void NormalizeRect();

    // As IntersectRect and UnionRect of the system: an empty result is
    // the null rectangle.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);

    void operator=(const RECT& srcRect) { RECT::operator=(srcRect); }
    BOOL operator==(const RECT& rect) const { return EqualRect(&rect); }
    BOOL operator!=(const RECT& rect) const { return !EqualRect(&rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    // The rectangle is input and target at once, which IntersectRect allows by storing its result
    // last.
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }
    CRect operator+(POINT point) const
    {
        CRect rect(*this);
        rect.OffsetRect(point);
        return rect;
    }
    CRect operator-(POINT point) const
    {
        CRect rect(*this);
        rect.OffsetRect(-point.x, -point.y);
        return rect;
    }
    CRect operator&(const RECT& rect2) const
    {
        CRect rect;
        rect.IntersectRect(this, &rect2);
        return rect;
    }
    CRect operator|(const RECT& rect2) const
    {
        CRect rect;
        rect.UnionRect(this, &rect2);
        return rect;
    }
};
