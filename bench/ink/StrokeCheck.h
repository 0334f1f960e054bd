// The check that a stroke of ORVEN's and cairo's reference stroke of the
// same path leave the same pixels. The two round the edge of a wide line
// differently (ORVEN takes every pixel whose centre lies within half the
// width of a segment, cairo fills a polygon that approximates the round
// caps), so the rule is: every pixel whose centre lies more than one pixel
// inside the ideal stroke's edge is ink in both, every pixel more than one
// pixel outside it is untouched in both (ORVEN's screen as it was before
// the stroke, cairo's canvas white), and the rim of one pixel on either
// side of the edge may differ.
#pragma once

#include "platform/kernel/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace inkbench {

// Where a line of `width` lies in cairo's coordinates for a path of pixel
// points: odd widths along the pixels' centres, even widths along their
// corners, as ORVEN's lines lie.
double cairoOffset(int width);

// The screen's pixels as 0x00RRGGBB, row by row.
std::vector<uint32_t> screenPixels(int width, int height);

struct StrokeImages {
    const std::vector<uint32_t>& before; // ORVEN's screen before the stroke
    const std::vector<uint32_t>& after; // and after it
    const uint8_t* cairo; // cairo's ARGB32 canvas
    int cairoStride;
    int screenWidth;
    int screenHeight;
};

// Empty when both strokes agree by the rule above; otherwise what differs.
std::string compareStrokes(const StrokeImages& images, const std::vector<POINT>& path, int width, uint32_t ink);

}
