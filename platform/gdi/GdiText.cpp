// Text in the system font.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemFont.h"

#include <cstring>

using namespace gdi;

namespace {

// A negative `count` means the text runs up to its terminating NUL. A null text counts as empty
// whatever `count` says.
size_t lengthOf(LPCSTR text, int count)
{
    if (!text)
        return 0;
    return count < 0 ? std::strlen(text) : size_t(count);
}

int widthOf(const std::vector<uint32_t>& codepoints)
{
    int width = 0;
    for (uint32_t codepoint : codepoints)
        width += SystemFont::the().advance(codepoint);
    return width;
}

}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    DeviceContext* context = lookupDC(dc);
    // A null text is accepted when `count` is zero or negative: it decodes to nothing, and the
    // call succeeds without drawing a glyph.
    if (!context || (count > 0 && !text))
        return FALSE;
    std::vector<uint32_t> codepoints = decodeUtf8(text, lengthOf(text, count));
    const DCState& state = context->state();
    const int width = widthOf(codepoints);
    recordCall(*context, "TextOut", x, y, width, SystemFont::Height);
    const bool updatesPosition = state.textAlign & TA_UPDATECP;
    if (updatesPosition) {
        x = state.position.x;
        y = state.position.y;
    }
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, so it doubles as the mask of the whole horizontal
    // field; testing the TA_RIGHT bit alone would also match centred text. TA_BASELINE and
    // TA_BOTTOM are related in the same way below.
    switch (state.textAlign & TA_CENTER) {
    case TA_CENTER:
        left = x - width / 2;
        break;
    case TA_RIGHT:
        left = x - width;
        break;
    default:
        break;
    }
    int top = y;
    switch (state.textAlign & TA_BASELINE) {
    case TA_BASELINE:
        top = y - SystemFont::Ascent;
        break;
    case TA_BOTTOM:
        top = y - SystemFont::Height;
        break;
    default:
        break;
    }
    // The new position keeps the reference `y`, not `top`, so that the next text lines up with
    // this one. It is stored before the painter is asked for, so it moves even when there is
    // nothing to draw on.
    if (updatesPosition)
        context->state().position = { (state.textAlign & TA_CENTER) == TA_RIGHT ? left : left + width, y };

    auto painter = context->painter();
    if (!painter)
        return TRUE;
    ColorMatcher colors = context->colors();
    IntPoint origin = context->toSurface(left, top);
    if (state.bkMode == OPAQUE) {
        painter->fillRect({ origin.x, origin.y, origin.x + width, origin.y + SystemFont::Height },
            Paint::solid(colors.solid(state.bkColor)), R2_COPYPEN);
    }
    const uint32_t foreground = colors.solid(state.textColor);
    int pen = origin.x;
    // The pen moves by glyph.width, while the background was sized from advance(); the two must
    // agree for the box to fit the text. A glyph row is taken as width / 8 bytes, so widths must
    // be multiples of eight.
    for (uint32_t codepoint : codepoints) {
        Glyph glyph = SystemFont::the().glyph(codepoint);
        painter->drawBitmask(
            { pen, origin.y }, glyph.width, SystemFont::Height, glyph.bits, glyph.width / 8, foreground);
        pen += glyph.width;
    }
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count)
{
    if (!lookupDC(dc))
        return 0;
    int width = widthOf(decodeUtf8(text, lengthOf(text, count)));
    return DWORD(MAKELONG(WORD(width), WORD(SystemFont::Height)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    if (!lookupDC(dc) || !metrics)
        return FALSE;
    *metrics = { SystemFont::Height, SystemFont::Ascent, SystemFont::Descent, 0, 0, 8, 16 };
    return TRUE;
}
