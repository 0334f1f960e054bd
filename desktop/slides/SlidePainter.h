// Drawing a slide page over the whole client area of the viewer: the
// picture fitted and centred on black, or a message in the system font.
#pragma once

#include "desktop/slides/SlidePage.h"
#include "platform/user/User.h"

#include <string>
#include <vector>

namespace desktop::slides {

// On a display with a palette, the colours the pictures are shown in: a
// cube of six levels of red, green and blue. Null on other displays.
HPALETTE createPicturePalette();

// Draws through `palette` when there is one, realizing it first.
void paintSlide(HDC dc, const RECT& client, const SlidePage& page, HPALETTE palette);

// The lines of `text` broken so that each fits `width` pixels in the DC's
// font: after a space or a path separator where there is one, else
// between characters.
std::vector<std::string> wrapLine(HDC dc, const std::string& text, int width);

}
