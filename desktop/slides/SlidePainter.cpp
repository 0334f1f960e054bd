/*
 * Paints a slide page into a device context, either as a picture scaled and centred between black
 * bars or as wrapped, centred text. paintSlide selects the palette, picks one of the two painters
 * and then puts the old palette back. Both painters cover the whole client area themselves, so
 * they do not depend on the background having been erased. Settings they change on the device
 * context are restored before they return.
 */
#include "desktop/slides/SlidePainter.h"

#include <algorithm>

namespace desktop::slides {

namespace {

    constexpr COLORREF MessageColor = RGB(255, 255, 255);
    constexpr int MessageMargin = 8;

    int widthOf(HDC dc, const std::string& text, size_t length)
    {
        return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(length)));
    }

    // Steps over UTF-8 continuation bytes, whose top two bits are 10, so that text is not cut
    // inside a character: from the start of the two bytes C3 A9 it returns 2. Called at the end of
    // the text it returns a position past it, which wrapLine avoids by stopping there.
    size_t nextCharacter(const std::string& text, size_t at)
    {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        return at;
    }

    // Comparing single bytes is enough, because these ASCII characters do not occur inside a
    // multi-byte UTF-8 character.
    bool breaksAfter(char c)
    {
        return c == ' ' || c == '/' || c == '\\' || c == '-' || c == '_';
    }

    void fillBlack(HDC dc, int left, int top, int right, int bottom)
    {
        // Bars with no area are skipped, as when the picture reaches the edge on that side.
        if (left >= right || top >= bottom)
            return;
        RECT rect { int16_t(left), int16_t(top), int16_t(right), int16_t(bottom) };
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    void paintPicture(HDC dc, const RECT& client, const Picture& picture)
    {
        const int width = client.right - client.left, height = client.bottom - client.top;
        PixelSize shown = fittedSize(picture.size(), { width, height });
        const int left = client.left + (width - shown.width) / 2;
        const int top = client.top + (height - shown.height) / 2;
        // Bars above, below, left and right, so that the picture's own area is not blackened first
        // and does not flicker. For a picture shown at 576 by 768 in a client of 1024 by 768, left
        // is 224, the upper and lower bars are empty, and the side bars are 224 wide.
        fillBlack(dc, client.left, client.top, client.right, top);
        fillBlack(dc, client.left, top + shown.height, client.right, client.bottom);
        fillBlack(dc, client.left, top, left, top + shown.height);
        fillBlack(dc, left + shown.width, top, client.right, top + shown.height);

        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = picture.width();
        // A negative height marks the rows as running from top to bottom, the order in which
        // Picture stores them.
        info.bmiHeader.biHeight = -picture.height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, left, top, shown.width, shown.height, 0, 0, picture.width(), picture.height(), picture.bits(),
            &info, DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(dc, previousMode);
    }

    void paintMessage(HDC dc, const RECT& client, const std::vector<std::string>& message)
    {
        fillBlack(dc, client.left, client.top, client.right, client.bottom);
        const int width = client.right - client.left, height = client.bottom - client.top;
        // Margins are given up in a narrow window: a width of 100 leaves 84 for text, while a
        // width of 32 or less is used in full.
        const int room = width > 4 * MessageMargin ? width - 2 * MessageMargin : width;
        std::vector<std::string> lines;
        for (const std::string& line : message) {
            auto wrapped = wrapLine(dc, line, room);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        TEXTMETRIC metrics {};
        GetTextMetrics(dc, &metrics);
        const int lineHeight = std::max(1, metrics.tmHeight + metrics.tmExternalLeading);
        // Wrapping comes first because the number of lines sets the starting height: three lines
        // of 16 pixels in a height of 768 start 360 below the top.
        int y = client.top + (height - lineHeight * static_cast<int>(lines.size())) / 2;
        COLORREF previousColor = SetTextColor(dc, MessageColor);
        int previousMode = SetBkMode(dc, TRANSPARENT);
        for (const std::string& line : lines) {
            int x = client.left + (width - widthOf(dc, line, line.size())) / 2;
            TextOut(dc, x, y, line.data(), static_cast<int>(line.size()));
            y += lineHeight;
        }
        SetBkMode(dc, previousMode);
        SetTextColor(dc, previousColor);
    }

}

// Takes the longest start that fits off the text until the rest fits. At 10 pixels a character and
// a width of 125, "Cannot open /a/b" fits up to 12 characters, and the space there is the last
// break, so the lines are "Cannot open" and "/a/b".
std::vector<std::string> wrapLine(HDC dc, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty() && widthOf(dc, rest, rest.size()) > width) {
        size_t fits = 0; // bytes of the longest start that fits
        size_t lastBreak = 0; // bytes up to the last break opportunity within it
        for (size_t end = nextCharacter(rest, 0); end <= rest.size(); end = nextCharacter(rest, end)) {
            if (widthOf(dc, rest, end) > width)
                break;
            fits = end;
            if (breaksAfter(rest[end - 1]) && end < rest.size())
                lastBreak = end;
            if (end == rest.size())
                break;
        }
        // At least one character is cut even when none fits, otherwise a very small width would
        // loop forever.
        size_t cut = lastBreak > 0 ? lastBreak : std::max<size_t>(fits, nextCharacter(rest, 0));
        std::string line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
        rest.erase(0, cut);
    }
    // Empty text still gives one empty line, so a blank line in a message keeps its height.
    if (!rest.empty() || lines.empty())
        lines.push_back(rest);
    return lines;
}

HPALETTE createPicturePalette()
{
    HDC screen = GetDC(nullptr);
    const bool hasPalette = screen && (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!hasPalette)
        return nullptr;
    constexpr int Levels = 6, Colours = Levels * Levels * Levels;
    // LOGPALETTE already contains one entry, so room is added for the other 215 of the 216
    // colours.
    std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + (Colours - 1) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = Colours;
    int index = 0;
    for (int red = 0; red < Levels; ++red) {
        for (int green = 0; green < Levels; ++green) {
            for (int blue = 0; blue < Levels; ++blue) {
                PALETTEENTRY& entry = palette->palPalEntry[index++];
                // The six levels are 0, 51, 102, 153, 204 and 255.
                entry.peRed = BYTE(red * 255 / (Levels - 1));
                entry.peGreen = BYTE(green * 255 / (Levels - 1));
                entry.peBlue = BYTE(blue * 255 / (Levels - 1));
                entry.peFlags = 0;
            }
        }
    }
    // The caller owns the palette and has to delete it.
    return CreatePalette(palette);
}

void paintSlide(HDC dc, const RECT& client, const SlidePage& page, HPALETTE palette)
{
    // Realized as the foreground palette even below ORVEN's windows: the
    // slides are what fills the screen, and ORVEN draws in static colours.
    HPALETTE previous = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    if (previous)
        RealizePalette(dc);
    if (page.isMessage())
        paintMessage(dc, client, page.message);
    else
        paintPicture(dc, client, page.picture);
    // The old palette goes back so that ours is no longer selected in the DC when its owner
    // deletes it.
    if (previous)
        SelectPalette(dc, previous, FALSE);
}

}
