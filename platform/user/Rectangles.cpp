// Rectangle arithmetic in 16-bit coordinates.
#include "platform/user/User.h"

#include <algorithm>

namespace {

// Keeps the low 16 bits, so a sum past the range wraps instead of clamping: 32767 + 1 becomes
// -32768.
int16_t narrow(int value)
{
    return static_cast<int16_t>(value);
}

}

void SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect)
        *rect = { narrow(left), narrow(top), narrow(right), narrow(bottom) };
}

void SetRectEmpty(LPRECT rect)
{
    if (rect)
        *rect = {};
}

void CopyRect(LPRECT dest, LPCRECT src)
{
    if (dest && src)
        *dest = *src;
}

// Null counts as empty, and so do edges that have crossed.
BOOL IsRectEmpty(LPCRECT rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// The right and bottom edges lie outside: 0 to 10 holds 9 but not 10.
BOOL PtInRect(LPCRECT rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

void OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return;
    rect->left = narrow(rect->left + dx);
    rect->right = narrow(rect->right + dx);
    rect->top = narrow(rect->top + dy);
    rect->bottom = narrow(rect->bottom + dy);
}

// Negative amounts shrink and may cross the edges: 10 to 14 with dx -3 becomes 13 to 11, which
// IsRectEmpty reports as empty.
void InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return;
    rect->left = narrow(rect->left - dx);
    rect->right = narrow(rect->right + dx);
    rect->top = narrow(rect->top - dy);
    rect->bottom = narrow(rect->bottom + dy);
}

BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Worked out apart from dest, which may be a or b itself.
    RECT result { std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom) };
    // Rectangles that merely touch share nothing: 0 to 10 and 10 to 20 give 10 to 10.
    if (IsRectEmpty(&result)) {
        *dest = {};
        return FALSE;
    }
    *dest = result;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    if (!dest || !a || !b)
        return FALSE;
    bool emptyA = IsRectEmpty(a);
    bool emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        *dest = {};
        return FALSE;
    }
    // An empty side must not stretch the result: all zeros joined with 10 to 20 stays 10 to 20.
    if (emptyA) {
        *dest = *b;
        return TRUE;
    }
    if (emptyB) {
        *dest = *a;
        return TRUE;
    }
    *dest = { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom) };
    return TRUE;
}

// Compares edges, so two empty rectangles can differ; null equals nothing, not even null.
BOOL EqualRect(LPCRECT a, LPCRECT b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
