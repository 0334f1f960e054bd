/*
 * Draws a grid of colour cells in one window and answers for it as a list box would. ControlClass
 * ties each window to its ColorGrid, whose handler passes messages on to painting, hit testing,
 * searching and selection. The colours and the column count settle the layout, which is worked out
 * afresh from the client area whenever a cell's place is needed. The selection changes silently
 * when the program asks, while clicks and keys also tell the parent.
 */
#include "platform/commdlg/ColorGrid.h"

#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlPaint.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace commdlg {

namespace {

    constexpr int CellGap = 3; // pixels between a cell and its neighbours' space
    constexpr COLORREF Black = RGB(0, 0, 0);

    ColorGrid* gridOf(HWND window)
    {
        return controls::ControlClass<ColorGrid>::find(window);
    }

    // Item indexes come as 16-bit values, -1 for none.
    int indexOf(WPARAM wParam)
    {
        // The cast brings back the sign: 0xFFFF becomes -1, which contains() refuses like any
        // other index outside the list.
        return static_cast<int16_t>(wParam);
    }

}

LRESULT colorGridProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return controls::ControlClass<ColorGrid>::windowProc(window, message, wParam, lParam);
}

void setGridColors(HWND grid, const std::vector<COLORREF>& colors, int columns)
{
    // A window with no ColorGrid behind it is left alone, so a wrong or destroyed handle has no
    // effect here.
    if (ColorGrid* state = gridOf(grid))
        state->setColors(colors, columns);
}

void setGridColor(HWND grid, int index, COLORREF color)
{
    if (ColorGrid* state = gridOf(grid))
        state->setColor(index, color);
}

std::vector<COLORREF> gridColors(HWND grid)
{
    ColorGrid* state = gridOf(grid);
    return state ? state->colors() : std::vector<COLORREF> {};
}

std::string colorText(COLORREF color)
{
    // Six hexadecimal digits and the NUL take 7 bytes. RGB(255, 128, 0) gives "FF8000", red first
    // whatever the byte order inside COLORREF.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

ColorGrid::ColorGrid(HWND window)
    : m_window(window)
{
}

void ColorGrid::setColors(const std::vector<COLORREF>& colors, int columns)
{
    m_colors = colors;
    // The layout divides by the column count, so it must never drop below 1.
    m_columns = columns > 0 ? columns : 1;
    // The old index would point at an unrelated colour in the new list. The parent is not told
    // that the selection went.
    m_selected = -1;
    InvalidateRect(m_window, nullptr, TRUE);
}

void ColorGrid::setColor(int index, COLORREF color)
{
    if (!contains(index))
        return;
    m_colors[static_cast<size_t>(index)] = color;
    RECT rect = itemRect(index);
    InvalidateRect(m_window, &rect, TRUE);
}

int ColorGrid::rows() const
{
    // Rounds up so that a last row only partly filled still counts: 10 cells in 4 columns give (10
    // + 3) / 4 = 3 rows.
    return (static_cast<int>(m_colors.size()) + m_columns - 1) / m_columns;
}

// Each cell owns an equal share of the client area; its colour fills the
// share less the gap.
RECT ColorGrid::itemRect(int index) const
{
    // Whole-number shares leave the remainder unused at the right and bottom: 100 pixels in 8
    // columns give 12 each and 4 left over. Index 10 then falls in column 2 of row 1 and spans 24
    // to 36 across. An empty grid has no rows, hence the test before dividing.
    RECT client = controls::clientRect(m_window);
    int width = client.right / m_columns;
    int height = rows() > 0 ? client.bottom / rows() : 0;
    int column = index % m_columns;
    int row = index / m_columns;
    return RECT { static_cast<int16_t>(column * width), static_cast<int16_t>(row * height),
        static_cast<int16_t>((column + 1) * width), static_cast<int16_t>((row + 1) * height) };
}

int ColorGrid::itemAt(POINT point) const
{
    // Asks itemRect for each cell in turn, so clicks and drawing cannot disagree. PtInRect leaves
    // out the right and bottom edges, so a point on a shared border belongs to one cell; leftover
    // pixels and the empty end of the last row give -1.
    for (int i = 0; contains(i); ++i) {
        RECT rect = itemRect(i);
        if (PtInRect(&rect, point))
            return i;
    }
    return -1;
}

void ColorGrid::select(int index)
{
    int old = m_selected;
    // An index outside the list clears the selection. The parent hears nothing from here, which
    // lets LB_SETCURSEL use this without causing a notification.
    m_selected = contains(index) ? index : -1;
    if (old == m_selected)
        return;
    // Only the cell that loses the mark and the one that gains it are redrawn; either may be -1,
    // when there is nothing to redraw.
    for (int changed : { old, m_selected }) {
        if (contains(changed)) {
            RECT rect = itemRect(changed);
            InvalidateRect(m_window, &rect, TRUE);
        }
    }
}

void ColorGrid::selectByUser(int index)
{
    // A click beside the cells keeps the present selection instead of clearing it.
    if (!contains(index))
        return;
    // The parent is told even when the same cell is chosen again, since select() returns early
    // without stopping this method. The repaint is asked for first, ahead of whatever the parent
    // does in reply.
    select(index);
    controls::repaintNow(m_window);
    controls::notifyParent(m_window, LBN_SELCHANGE);
}

void ColorGrid::moveSelection(UINT virtualKey)
{
    int count = static_cast<int>(m_colors.size());
    if (count == 0)
        return;
    // With nothing selected, an arrow key starts at cell 0 rather than moving from it.
    int index = m_selected < 0 ? 0 : m_selected;
    if (m_selected >= 0) {
        switch (virtualKey) {
        case VK_LEFT:
            // Adding the count first keeps the left side of % from going negative: from cell 0 of
            // 8, (0 + 8 - 1) % 8 is 7, the last cell.
            index = (index + count - 1) % count;
            break;
        case VK_RIGHT:
            index = (index + 1) % count;
            break;
        case VK_UP:
            index = (index + count - m_columns) % count;
            // Steps a whole row and wraps round: with 48 cells in 8 columns, cell 2 goes to 42,
            // the same column of the last row.
            break;
        case VK_DOWN:
            index = (index + m_columns) % count;
            break;
        default:
            return;
        }
    }
    selectByUser(index);
}

// As a list box looks for a whole text: from the item after `after`
// round to the end and on from the start, without regard to case.
int ColorGrid::findExact(int after, const char* text) const
{
    int count = static_cast<int>(m_colors.size());
    if (!text || count == 0)
        return LB_ERR;
    // The item `after` is itself tried last: with 4 cells and `after` 2 the order is 3, 0, 1, 2.
    // An invalid `after`, such as -1, starts at cell 0.
    int start = contains(after) ? after + 1 : 0;
    for (int n = 0; n < count; ++n) {
        int index = (start + n) % count;
        if (strcasecmp(colorText(m_colors[static_cast<size_t>(index)]).c_str(), text) == 0)
            return index;
    }
    return LB_ERR;
}

void ColorGrid::paint(HDC dc)
{
    HWND parent = GetParent(m_window);
    controls::ControlColors colors(parent ? parent : m_window, m_window, dc, controls::parentColorsMessage(CTLCOLOR_STATIC));
    RECT client = controls::clientRect(m_window);
    // The whole client area is filled here because WM_ERASEBKGND leaves the background untouched.
    FillRect(dc, &client, colors.brush());
    bool focused = GetFocus() == m_window;
    for (int i = 0; contains(i); ++i) {
        RECT share = itemRect(i);
        RECT cell = controls::insetRect(share, CellGap, CellGap);
        controls::fillSolid(dc, cell, m_colors[static_cast<size_t>(i)]);
        controls::frameSolid(dc, cell, Black);
        if (i == m_selected) {
            // The two frames start 1 and 2 pixels inside the share, in the gap of 3 around the
            // colour. The focus rectangle goes on the share's own edge, outside both.
            RECT mark = controls::insetRect(share, 1, 1);
            controls::frameSolid(dc, mark, Black);
            controls::frameSolid(dc, controls::insetRect(mark, 1, 1), Black);
            if (focused)
                DrawFocusRect(dc, &share);
        }
    }
}

LRESULT ColorGrid::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return controls::paintWindow(m_window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        // Claims the background is already erased, so that it is not cleared before paint() fills
        // it, which would flicker.
        return 1;
    case WM_GETDLGCODE:
        // Without this the dialog manager would keep the arrow keys for moving between controls,
        // and moveSelection would not see them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(m_window);
        // Mouse coordinates are signed 16-bit halves of lParam.
        int index = itemAt(POINT { static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)) });
        selectByUser(index);
        // The second press of a double click arrives as this message, so the parent gets
        // LBN_SELCHANGE before LBN_DBLCLK, and the latter only over a cell.
        if (message == WM_LBUTTONDBLCLK && contains(index))
            controls::notifyParent(m_window, LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN:
        moveSelection(static_cast<UINT>(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle is drawn only while the grid has the focus, so both changes need a
        // repaint.
        InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(m_colors.size());
    case LB_GETTEXTLEN:
        // The length leaves out the NUL, as list boxes report it; a buffer for LB_GETTEXT needs 7
        // bytes.
        return contains(indexOf(wParam)) ? 6 : LB_ERR;
    case LB_GETTEXT: {
        int index = indexOf(wParam);
        if (!contains(index) || !lParam)
            return LB_ERR;
        std::string text = colorText(m_colors[static_cast<size_t>(index)]);
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETCURSEL:
        return m_selected;
    case LB_SETCURSEL: {
        int index = indexOf(wParam);
        select(index);
        // Index -1 clears the selection and still answers LB_ERR, as a list box does.
        return contains(index) ? index : LB_ERR;
    }
    case LB_FINDSTRINGEXACT:
        return findExact(indexOf(wParam), reinterpret_cast<const char*>(lParam));
    case LB_GETITEMRECT: {
        int index = indexOf(wParam);
        if (!contains(index) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = itemRect(index);
        return LB_OKAY;
    }
    default:
        return DefWindowProc(m_window, message, wParam, lParam);
    }
}

}
