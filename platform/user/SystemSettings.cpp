/*
 * Answers queries for system metrics and colours from fixed values, apart from the screen sizes,
 * which come from the current display. Colours sit in one table, read through systemColor. A
 * colour can also travel inside a brush handle as its index plus one; isSystemColorBrush
 * recognises that form and systemColorOfBrush undoes it, while SystemColorBrush makes a real brush
 * of the colour and deletes it.
 */
#include "platform/user/SystemSettings.h"

#include "platform/gdi/Display.h"

#include <array>

namespace user {

namespace {

    // The position is the colour index, so the order must follow the COLOR_ constants. Entries
    // missing at the end would silently become 0, which is black.
    constexpr std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> DefaultColors {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128), // COLOR_BACKGROUND
        RGB(0, 0, 128), // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0), // COLOR_WINDOWFRAME
        RGB(0, 0, 0), // COLOR_MENUTEXT
        RGB(0, 0, 0), // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(255, 255, 255), // COLOR_APPWORKSPACE
        RGB(0, 0, 128), // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0), // COLOR_BTNTEXT
        RGB(0, 0, 0), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    };

}

int systemMetric(int index)
{
    gdi::DisplayInfo display = gdi::displayInfo();
    switch (index) {
    case SM_CXSCREEN:
        return display.width;
    case SM_CYSCREEN:
        return display.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return ScrollBarSize;
    case SM_CYCAPTION:
        return CaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return BorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return DialogFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return SizingFrameWidth;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return IconSize;
    case SM_CYMENU:
        return 18;
    case SM_CXFULLSCREEN:
        return display.width;
    case SM_CYFULLSCREEN:
        // The height left below a caption: 480 rows give 460.
        return display.height - CaptionHeight;
    case SM_CYKANJIWINDOW:
        return 0;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_PENWINDOWS:
    case SM_MENUDROPALIGNMENT:
        return 0;
    case SM_CXMIN:
        // Room for three caption buttons, both sizing frames and 24 pixels more: 54 + 8 + 24 = 86.
        return 3 * CaptionButtonSize + 2 * SizingFrameWidth + 24;
    case SM_CYMIN:
        return CaptionHeight + 2 * SizingFrameWidth;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return CaptionButtonSize;
    case SM_CXMINTRACK:
        return 3 * CaptionButtonSize + 2 * SizingFrameWidth + 24;
    case SM_CYMINTRACK:
        return CaptionHeight + 2 * SizingFrameWidth;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return DoubleClickDistance;
    case SM_CXICONSPACING:
        // The distance from one icon slot to the next, gap included: 72 + 4 = 76.
        return IconSlotWidth + IconSlotGap;
    case SM_CYICONSPACING:
        return IconSlotHeight + IconSlotGap;
    case SM_DBCSENABLED:
        return 1;
    default:
        // An unknown index gives 0, which callers cannot tell from a metric that really is 0.
        return 0;
    }
}

COLORREF systemColor(int index)
{
    // Out of range gives 0, the same value as black.
    if (index < 0 || index >= static_cast<int>(DefaultColors.size()))
        return 0;
    return DefaultColors[static_cast<size_t>(index)];
}

SystemColorBrush::SystemColorBrush(int colorIndex)
    : m_brush(CreateSolidBrush(systemColor(colorIndex)))
{
}

SystemColorBrush::~SystemColorBrush()
{
    if (m_brush)
        DeleteObject(m_brush);
}

bool isSystemColorBrush(HBRUSH brush)
{
    auto value = reinterpret_cast<uintptr_t>(brush);
    // With 21 colours the values 1 to 21 count as colours; a null brush does not.
    return value >= 1 && value <= static_cast<uintptr_t>(COLOR_BTNHIGHLIGHT) + 1;
}

// Meant for brushes that passed isSystemColorBrush: 6 gives 5, COLOR_WINDOW, whereas null would
// give -1.
int systemColorOfBrush(HBRUSH brush)
{
    return static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1;
}

}
