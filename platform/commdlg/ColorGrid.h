// The colour dialog's grids of colour cells (the window class
// "ColorGrid"). A grid answers the list box's query messages as a list
// box of its cells would: LB_GETCOUNT, LB_GETTEXT and LB_GETTEXTLEN (each
// cell's text is its colour as "RRGGBB"), LB_GETCURSEL, LB_SETCURSEL,
// LB_FINDSTRINGEXACT and LB_GETITEMRECT. A click or an arrow key selects
// a cell and tells the parent with LBN_SELCHANGE; a double click also
// with LBN_DBLCLK.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <vector>

namespace commdlg {

inline constexpr const char* ColorGridClassName = "ColorGrid";

// The window procedure of the class.
LRESULT colorGridProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The cells of a grid, row by row, `columns` to a row; no cell selected.
void setGridColors(HWND grid, const std::vector<COLORREF>& colors, int columns);
void setGridColor(HWND grid, int index, COLORREF color);
std::vector<COLORREF> gridColors(HWND grid);

std::string colorText(COLORREF color);

class ColorGrid {
public:
    explicit ColorGrid(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void setColors(const std::vector<COLORREF>& colors, int columns);
    void setColor(int index, COLORREF color);
    const std::vector<COLORREF>& colors() const { return m_colors; }

private:
    RECT itemRect(int index) const;
    int itemAt(POINT point) const;
    int rows() const;
    bool contains(int index) const { return index >= 0 && index < static_cast<int>(m_colors.size()); }
    void select(int index);
    void selectByUser(int index);
    void moveSelection(UINT virtualKey);
    int findExact(int after, const char* text) const;
    void paint(HDC dc);

    HWND m_window;
    std::vector<COLORREF> m_colors;
    int m_columns = 1;
    int m_selected = -1;
};

}
