// The drawing services of USER: rectangles filled and framed with
// brushes, focus rectangles, icons, and formatted text, all drawn through
// the graphics services.
#include "platform/gdi/Display.h"
#include "platform/user/Cursors.h"
#include "platform/user/NonClient.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace user;

namespace {

// A brush handle, or a system colour given as COLOR_xxx + 1, which fills
// in that colour as a solid brush made for the fill would.
class UsableBrush {
public:
    explicit UsableBrush(HBRUSH brush)
        : m_brush(brush)
        , m_systemColor(isSystemColorBrush(brush))
    {
        // The choice between colour and handle is made once, so a frame's four edges share one
        // looked-up colour.
        if (m_systemColor)
            m_color = systemColor(systemColorOfBrush(brush));
    }
    bool fill(HDC dc, int left, int top, int right, int bottom, DWORD rop) const
    {
        // An empty or reversed rectangle counts as filled. The frames below rely on this: for a
        // rectangle one pixel high the side edges run from top + 1 to bottom - 1, which is
        // reversed, and are passed over without an error.
        if (right <= left || bottom <= top)
            return true;
        if (m_systemColor)
            return gdi::patBltWithColor(dc, m_color, left, top, right - left, bottom - top, rop);
        // A brush fills straight from its handle; selecting it in and back
        // out would change nothing the fill leaves behind.
        switch (gdi::patBltWithBrush(dc, m_brush, left, top, right - left, bottom - top, rop)) {
        case gdi::BrushFill::Filled:
            return true;
        case gdi::BrushFill::Failed:
            return false;
        // Only this answer goes on to the selecting path; a brush that failed to fill is not tried
        // again.
        case gdi::BrushFill::NotABrush:
            break;
        }
        return fillSelected(dc, left, top, right, bottom, rop);
    }

private:
    // Anything else is selected in, as PatBlt takes it, and back out.
    bool fillSelected(HDC dc, int left, int top, int right, int bottom, DWORD rop) const;

    HBRUSH m_brush;
    bool m_systemColor;
    COLORREF m_color = 0;
};

bool UsableBrush::fillSelected(HDC dc, int left, int top, int right, int bottom, DWORD rop) const
{
    // Null means the handle could not be selected, so there is nothing to draw with and nothing to
    // put back.
    HGDIOBJ old = SelectObject(dc, m_brush);
    if (!old)
        return false;
    PatBlt(dc, left, top, right - left, bottom - top, rop);
    SelectObject(dc, old);
    return true;
}

// Indexed by the low four bits of an icon's pixel, so it must hold sixteen entries.
constexpr std::array<COLORREF, 16> StandardColors { RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0),
    RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),
    RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255) };

// One line of DrawText: its text without prefix marks, and where the
// underlined character stands.
struct TextLine {
    std::string text;
    // Both stay -1 while nothing is underlined. The end is exclusive, and covers more than one
    // byte when the character does.
    int underlineStart = -1; // byte offsets within text
    int underlineEnd = -1;
};

int textWidth(HDC dc, const std::string& text)
{
    if (text.empty())
        return 0;
    // The extent packs the width in its low word and the height in its high word.
    return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
}

std::string expandTabs(const std::string& text, HDC dc)
{
    std::string result;
    int column = 0;
    size_t offset = 0;
    while (offset < text.size()) {
        size_t start = offset;
        uint32_t c = nextCodePoint(text, offset);
        if (c == '\t') {
            // Goes to the next multiple of eight columns, and a tab already on one takes a full
            // eight. In "ab\tc" the tab comes at column 2, becomes six spaces, and "c" lands at
            // column 8.
            int spaces = 8 - column % 8;
            result.append(static_cast<size_t>(spaces), ' ');
            column += spaces;
            continue;
        }
        result.append(text, start, offset - start);
        // Full-width characters take two columns, so stops are counted in character cells, not in
        // pixels.
        column += isWideCharacter(c) ? 2 : 1;
    }
    return result;
}

// Drops the '&' marks and notes the first marked character. "Save &As && exit" becomes "Save As &
// exit" with the underline at bytes 5 to 6. Later marks are dropped without moving the underline,
// and an '&' that ends the text stays as it is.
TextLine stripPrefixes(const std::string& text, bool prefixes)
{
    TextLine line;
    if (!prefixes) {
        line.text = text;
        return line;
    }
    size_t offset = 0;
    while (offset < text.size()) {
        if (text[offset] == '&' && offset + 1 < text.size()) {
            ++offset;
            size_t start = offset;
            nextCodePoint(text, offset);
            // The doubled '&' stands for itself: the second one is appended below as text and is
            // never underlined.
            if (text[start] != '&' && line.underlineStart < 0) {
                line.underlineStart = static_cast<int>(line.text.size());
                line.underlineEnd = line.underlineStart + static_cast<int>(offset - start);
            }
            line.text.append(text, start, offset - start);
            continue;
        }
        size_t start = offset;
        nextCodePoint(text, offset);
        line.text.append(text, start, offset - start);
    }
    return line;
}

// Splits a paragraph into lines no wider than `width`, breaking after
// spaces and between full-width characters; a word wider than the line
// stands alone on its line.
std::vector<std::string> wrap(HDC dc, const std::string& paragraph, int width)
{
    std::vector<std::string> lines;
    std::string current;
    size_t offset = 0;
    uint32_t previous = 0;
    std::vector<size_t> breaks; // byte offsets in `current` where a line may end
    while (offset < paragraph.size()) {
        size_t start = offset;
        uint32_t c = nextCodePoint(paragraph, offset);
        // After a space the break was already recorded at the foot of the loop, so it is not added
        // again here.
        if (!current.empty() && (isWideCharacter(c) || isWideCharacter(previous)) && previous != ' ')
            breaks.push_back(current.size());
        std::string candidate = current + paragraph.substr(start, offset - start);
        // A space never forces a cut, so spaces may hang past the width until they are trimmed.
        // With room for seven equal characters, "one two three" grows to "one two ", with breaks
        // at 4 and 8; the "t" then overflows, the cut falls at 8, and the lines are "one two" and
        // "three".
        if (c != ' ' && textWidth(dc, candidate) > width && !breaks.empty()) {
            size_t cut = breaks.back();
            std::string head = current.substr(0, cut);
            while (!head.empty() && head.back() == ' ')
                head.pop_back();
            lines.push_back(head);
            std::string rest = current.substr(cut);
            size_t skip = rest.find_first_not_of(' ');
            current = skip == std::string::npos ? std::string() : rest.substr(skip);
            // The offsets belong to the text before the cut. As the cut was at the last of them,
            // none that still matters is lost.
            breaks.clear();
            candidate = current + paragraph.substr(start, offset - start);
        }
        current = candidate;
        if (c == ' ')
            breaks.push_back(current.size());
        previous = c;
    }
    while (!current.empty() && current.back() == ' ')
        current.pop_back();
    // Added even when empty, so a blank paragraph still takes up one line of height.
    lines.push_back(current);
    return lines;
}

}

int FillRect(HDC dc, LPCRECT rect, HBRUSH brush)
{
    // A missing rectangle or brush is a failure, whereas an empty rectangle reports success
    // through fill.
    if (!rect || !brush)
        return 0;
    return UsableBrush(brush).fill(dc, rect->left, rect->top, rect->right, rect->bottom, PATCOPY) ? 1 : 0;
}

int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush)
{
    if (!rect || !brush)
        return 0;
    if (IsRectEmpty(rect))
        return 1;
    const UsableBrush b(brush);
    const RECT& r = *rect;
    // The top and bottom edges take the corners, and the sides start one pixel inside them. The
    // first edge that fails stops the rest.
    bool ok = b.fill(dc, r.left, r.top, r.right, r.top + 1, PATCOPY)
        && b.fill(dc, r.left, r.bottom - 1, r.right, r.bottom, PATCOPY)
        && b.fill(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, PATCOPY)
        && b.fill(dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, PATCOPY);
    return ok ? 1 : 0;
}

void InvertRect(HDC dc, LPCRECT rect)
{
    // The destination is inverted in place, so a second call with the same rectangle restores it.
    if (rect && !IsRectEmpty(rect))
        PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

void DrawFocusRect(HDC dc, LPCRECT rect)
{
    if (!rect || IsRectEmpty(rect))
        return;
    // A checkerboard inverted onto the edges: drawing it twice removes it.
    static const WORD rows[8] = { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 };
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    // A monochrome pattern brush draws its 0 bits in the text colour and its 1 bits in the
    // background colour. Black leaves a pixel alone under PATINVERT and white inverts it, so these
    // two colours make the pattern invert every other pixel. The caller's colours are put back at
    // the end.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const RECT& r = *rect;
    const UsableBrush checks(brush);
    checks.fill(dc, r.left, r.top, r.right, r.top + 1, PATINVERT);
    // In a rectangle one pixel high the bottom edge is the top edge again, and inverting it twice
    // would wipe it out. The test on the width below does the same for the right edge.
    if (r.bottom - r.top > 1)
        checks.fill(dc, r.left, r.bottom - 1, r.right, r.bottom, PATINVERT);
    checks.fill(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, PATINVERT);
    if (r.right - r.left > 1)
        checks.fill(dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, PATINVERT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteObject(brush);
    DeleteObject(pattern);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const IconObject* object = Cursors::icon(icon);
    // The loops read 32 * 32 = 1024 colour bytes and 32 * 4 = 128 mask bytes without further
    // checks, so shorter images are refused here.
    if (!object || object->image.colors.size() < 1024 || object->image.andMask.size() < 128)
        return FALSE;
    const kernel::IconImage& image = object->image;
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            // The mask holds one bit per pixel, leftmost in the high bit. Row 2, column 10 is byte
            // 2 * 4 + 1 = 9, bit 0x80 >> 2 = 0x20. A set bit leaves the background showing.
            bool transparent = image.andMask[static_cast<size_t>(row * 4 + column / 8)] & (0x80 >> (column % 8));
            if (transparent)
                continue;
            uint8_t index = image.colors[static_cast<size_t>(row * 32 + column)] & 0x0F;
            SetPixel(dc, x + column, y + row, StandardColors[index]);
        }
    }
    return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    if (!text || !rect)
        return 0;
    // A negative count means the text ends at its null. The text is copied because tabs, marks and
    // line ends are rewritten below.
    std::string all(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    if (format & DT_EXPANDTABS)
        all = expandTabs(all, dc);
    TEXTMETRIC metrics {};
    GetTextMetrics(dc, &metrics);
    // Keeps lines apart even when the metrics report no height.
    int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    bool prefixes = !(format & DT_NOPREFIX);
    int width = rect->right - rect->left;

    std::vector<TextLine> lines;
    auto addLine = [&](const std::string& raw) {
        if (!(format & DT_WORDBREAK)) {
            lines.push_back(stripPrefixes(raw, prefixes));
            return;
        }
        // The marks go before wrapping so that an '&' adds no width. The underline is then known
        // only for the whole text and has to be carried over to the piece that contains it.
        TextLine whole = stripPrefixes(raw, prefixes);
        std::vector<std::string> pieces = wrap(dc, whole.text, width);
        int consumed = 0;
        for (const std::string& piece : pieces) {
            TextLine line;
            line.text = piece;
            // Pieces have lost the spaces around their breaks, so each is looked for from where
            // the previous one ended. "Open &file now" is underlined at 5; if it wraps as "Open"
            // and "file now", the second piece is found at 5 and its underline moves to 0.
            size_t at = whole.text.find(piece, static_cast<size_t>(consumed));
            int start = at == std::string::npos ? consumed : static_cast<int>(at);
            if (whole.underlineStart >= start && whole.underlineStart < start + static_cast<int>(piece.size())) {
                line.underlineStart = whole.underlineStart - start;
                line.underlineEnd = whole.underlineEnd - start;
            }
            consumed = start + static_cast<int>(piece.size());
            lines.push_back(line);
        }
    };
    if (format & DT_SINGLELINE) {
        std::string flat;
        for (char c : all) {
            // Line ends vanish without leaving a space: "a\nb" is drawn as "ab".
            if (c != '\r' && c != '\n')
                flat.push_back(c);
        }
        addLine(flat);
    } else {
        size_t start = 0;
        // The comparison includes the end, so empty text gives one line and "a\n" gives two, the
        // second empty.
        while (start <= all.size()) {
            size_t end = all.find('\n', start);
            std::string raw = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            addLine(raw);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }

    int widest = 0;
    for (const TextLine& line : lines)
        widest = std::max(widest, textWidth(dc, line.text));
    int height = lineHeight * static_cast<int>(lines.size());
    // Measuring draws nothing. The right edge is left alone only when several lines wrapped within
    // the width: lines at most 80 wide in a width of 100 keep it, while a single word 120 wide
    // moves it to left + 120. The bottom edge follows the line count in either case.
    if (format & DT_CALCRECT) {
        if (lines.size() == 1 || !(format & DT_WORDBREAK) || widest > width)
            rect->right = static_cast<int16_t>(rect->left + widest);
        rect->bottom = static_cast<int16_t>(rect->top + height);
        return height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    // Stays 0 under DT_NOCLIP, so the restore at the end is skipped. Otherwise that restore undoes
    // the narrowed clip region.
    int saved = 0;
    if (!(format & DT_NOCLIP)) {
        saved = SaveDC(dc);
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    }
    for (const TextLine& line : lines) {
        int lineWidth = textWidth(dc, line.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - lineWidth;
        if (!line.text.empty())
            TextOut(dc, x, top, line.text.c_str(), static_cast<int>(line.text.size()));
        if (line.underlineStart >= 0) {
            // The underline's ends are measured as the widths of the text before and through the
            // marked character, which holds for proportional fonts too.
            int from = x + textWidth(dc, line.text.substr(0, static_cast<size_t>(line.underlineStart)));
            int to = x + textWidth(dc, line.text.substr(0, static_cast<size_t>(line.underlineEnd)));
            // The underline is one pixel high, in the row where the ascent ends, or two rows above
            // the line's bottom when no ascent is reported.
            int baseline = top + (metrics.tmAscent > 0 ? metrics.tmAscent : lineHeight - 2);
            fillSolid(dc, { from, baseline, to, baseline + 1 }, GetTextColor(dc));
        }
        top += lineHeight;
    }
    if (saved)
        RestoreDC(dc, saved);
    return height;
}

BOOL GrayString(HDC dc, HBRUSH brush, void* unused, LPARAM text, int count, int x, int y, int width, int height)
{
    auto* string = reinterpret_cast<LPCSTR>(text);
    if (!dc || !string)
        return FALSE;
    // Here zero also means that the text runs to its null, unlike in DrawText, where only a
    // negative count does.
    int length = count > 0 ? count : static_cast<int>(std::strlen(string));
    COLORREF old = SetTextColor(dc, systemColor(COLOR_GRAYTEXT));
    // Transparent mode leaves what lies behind the letters untouched. The mode and the colour are
    // restored whether or not the text was drawn.
    int mode = SetBkMode(dc, TRANSPARENT);
    BOOL ok = TextOut(dc, x, y, string, length);
    SetBkMode(dc, mode);
    SetTextColor(dc, old);
    return ok;
}
