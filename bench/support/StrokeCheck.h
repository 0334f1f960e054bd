// The check that a stroke of ours and cairo's reference stroke of the same
// path leave the same pixels. The two round the edge of a wide line
// differently (we take every pixel whose centre lies within half the
// width of a segment, cairo fills a polygon that approximates the round
// caps), so the rule is: every pixel whose centre lies more than one pixel
// inside the ideal stroke's edge is ink in both, every pixel more than one
// pixel outside it is untouched in both (our screen as it was before the
// stroke, cairo's canvas white), and the rim of one pixel on either side
// of the edge may differ.
#pragma once

#include "platform/kernel/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace benchsupport {

// Where a line of `width` lies in cairo's coordinates for a path of pixel
// points: odd widths along the pixels' centres, even widths along their
// corners, as our lines lie.
double cairoOffset(int width);

// The screen's pixels as 0x00RRGGBB, row by row.
std::vector<uint32_t> screenPixels(int width, int height);

struct StrokeImages {
    const std::vector<uint32_t>& before; // our screen before the stroke
    const std::vector<uint32_t>& after; // and after it
    const uint8_t* cairo; // cairo's ARGB32 or RGB24 canvas, white where it drew nothing
    int cairoStride;
    int screenWidth;
    int screenHeight;
};

// Empty when both strokes, in the colour `ink` (0x00RRGGBB), agree by the
// rule above; otherwise what differs.
std::string compareStrokes(const StrokeImages& images, const std::vector<POINT>& path, int width, uint32_t ink);

}
