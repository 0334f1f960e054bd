// One run of the colour dialog: the colour being defined, kept as red,
// green and blue and as hue, saturation and luminosity, the edits that
// show both, the two grids, the colour field and the luminosity bar, and
// the custom colours, which reach the caller's table only through OK.
#pragma once

#include "platform/commdlg/ColorDialog.h"
#include "platform/commdlg/ColorModel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace commdlg {

inline constexpr const char* ColorPaneClassName = "ColorPane";

class ColorChooser {
public:
    explicit ColorChooser(CHOOSECOLOR& record);

    // The dialog procedure: each message goes to the caller's hook first.
    static BOOL procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // The colour field (COLOR_RAINBOW), the luminosity bar
    // (COLOR_LUMSCROLL) and the sample (COLOR_CURRENT) are panes of the
    // dialog drawn and answered here.
    static LRESULT paneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static ColorChooser* of(HWND dialog);
    BOOL callHook(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL handle(UINT message, WPARAM wParam, LPARAM lParam);
    void initialise();
    // Selects the grid's first cell of this colour; false when it has none.
    bool selectCellOf(HWND grid, COLORREF color);
    void command(int id, int code);
    void openDefinition();
    void chooseFromGrid(int gridId);
    void addCustomColor();
    void editChanged(int id);
    void finish(BOOL chosen);

    // Every field shows the colour, but for the one being typed in.
    void setColor(COLORREF color, int typedId = 0);
    void setHls(const Hls& hls, int typedId = 0);
    void showFields(int typedId);
    void showPanes();
    void setField(int id, int value);

    LRESULT pane(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paintPane(HWND window, HDC dc);
    void paintRainbow(HWND window, HDC dc);
    void paintLuminosity(HWND window, HDC dc);
    void pickInPane(HWND window, POINT point);

    CHOOSECOLOR& m_record;
    HWND m_dialog = nullptr;
    COLORREF m_color = 0;
    Hls m_hls;
    std::array<COLORREF, 16> m_custom {};
    int m_nextCustom = 0;
    bool m_showingFields = false;
    bool m_hooked = false;
    std::vector<uint8_t> m_rainbow; // the colour field's pixels, made once
};

}
