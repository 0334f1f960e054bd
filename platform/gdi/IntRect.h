// Points and rectangles of the graphics code. Coordinates are 32-bit so
// that offsets of 16-bit values cannot overflow.
#pragma once

#include "platform/kernel/Types.h"

#include <cstdint>

namespace gdi {

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const IntPoint&) const = default;
};

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    // The same rectangle with left <= right and top <= bottom.
    IntRect normalized() const
    {
        return { left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
            top < bottom ? bottom : top };
    }
    IntRect translated(int32_t dx, int32_t dy) const { return { left + dx, top + dy, right + dx, bottom + dy }; }
    IntRect united(const IntRect& other) const
    {
        if (isEmpty())
            return other;
        if (other.isEmpty())
            return *this;
        return { left < other.left ? left : other.left, top < other.top ? top : other.top,
            right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom };
    }
    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Whether every pixel of `other`, which is not empty, lies in this one.
    bool contains(const IntRect& other) const
    {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    // Whether the two share a pixel, without making their intersection.
    bool overlaps(const IntRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom && !isEmpty()
            && !other.isEmpty();
    }
    IntRect intersected(const IntRect& other) const
    {
        IntRect result { left > other.left ? left : other.left, top > other.top ? top : other.top,
            right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom };
        return result.isEmpty() ? IntRect {} : result;
    }
    bool operator==(const IntRect&) const = default;
    static IntRect fromRect(const RECT& rect) { return { rect.left, rect.top, rect.right, rect.bottom }; }
    // Each coordinate held to 16 bits. Every paint and clip box passes
    // here, so it is inline.
    RECT toRect() const { return { clamp16(left), clamp16(top), clamp16(right), clamp16(bottom) }; }

private:
    static int16_t clamp16(int32_t value)
    {
        return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
    }
};

}
