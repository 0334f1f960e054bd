// Pictures drawn as text, a character a pixel, with a legend that says
// which ink each character stands for:
//
//     # comment lines start with '#' (outside a picture's rows)
//     size 16 15              width and height of every picture in the file
//     legend . light-grey     a character and its ink
//     hotspot 11 20           the hot spot of a cursor
//     picture pencil          a title; the next `height` lines are the rows,
//     ......##........        `width` characters each, read as they stand
//
// Inks are the 16 standard colours black, dark-red, dark-green,
// dark-yellow, dark-blue, dark-magenta, dark-cyan, light-grey, dark-grey,
// red, green, yellow, blue, magenta, cyan and white (by their colour
// table index 0 to 15), and, for cursors and icons, transparent and
// inverted (the screen shows through, or shows inverted).
#pragma once

#include "res/compiler/SourceError.h"

#include <optional>
#include <string>
#include <vector>

namespace rc {

enum class Ink : int {
    // 0 to 15 are the colour table indices.
    Transparent = 16,
    Inverted = 17,
};

struct Picture {
    std::string title;
    int line = 0; // of its "picture" line
    std::vector<Ink> pixels; // rows top-down
};

struct PixelArt {
    std::string file;
    int width = 0;
    int height = 0;
    int sizeLine = 0;
    std::optional<std::pair<int, int>> hotSpot;
    int hotSpotLine = 0;
    std::vector<Picture> pictures;

    Ink at(const Picture& picture, int x, int y) const { return picture.pixels[size_t(y) * width + x]; }
};

PixelArt readPixelArt(const std::string& path, const SourceLocation& referencedFrom);
PixelArt parsePixelArt(const std::string& file, const std::string& text);

// The legend's name of an ink, and an ink by that name.
const char* inkName(Ink ink);
std::optional<Ink> inkNamed(const std::string& name);

}
