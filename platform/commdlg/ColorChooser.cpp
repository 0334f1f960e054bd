/*
 * Runs the colour dialog from its messages and paints its three panes. procedure finds the
 * ColorChooser for a window and passes commands on; a grid choice, a typed number or a drag in a
 * pane ends in setColor or setHls. These two keep m_color and m_hls in step and call showFields,
 * which rewrites the edits and has the panes repainted. WM_INITDIALOG must come first, as it ties
 * the window to its chooser, and WM_NCDESTROY undoes the tie.
 */
#include "platform/commdlg/ColorChooser.h"

#include "platform/commdlg/ColorDialogTemplate.h"
#include "platform/commdlg/ColorGrid.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/Dialog.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

namespace commdlg {

namespace {

    // The 48 basic colours, row by row, eight to a row.
    const COLORREF BasicColors[48] = {
        RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128), //
        RGB(128, 255, 255), RGB(0, 128, 255), RGB(255, 128, 192), RGB(255, 128, 255), //
        RGB(255, 0, 0), RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 64), //
        RGB(0, 255, 255), RGB(0, 128, 192), RGB(128, 128, 192), RGB(255, 0, 255), //
        RGB(128, 64, 64), RGB(255, 128, 64), RGB(0, 255, 0), RGB(0, 128, 128), //
        RGB(0, 64, 128), RGB(128, 128, 255), RGB(128, 0, 64), RGB(255, 0, 128), //
        RGB(128, 0, 0), RGB(255, 128, 0), RGB(0, 128, 0), RGB(0, 128, 64), //
        RGB(0, 0, 255), RGB(0, 0, 160), RGB(128, 0, 128), RGB(128, 0, 255), //
        RGB(64, 0, 0), RGB(128, 64, 0), RGB(0, 64, 0), RGB(0, 64, 64), //
        RGB(0, 0, 128), RGB(0, 0, 64), RGB(64, 0, 64), RGB(64, 0, 128), //
        RGB(0, 0, 0), RGB(128, 128, 0), RGB(128, 128, 64), RGB(128, 128, 128), //
        RGB(64, 128, 128), RGB(192, 192, 192), RGB(64, 0, 64), RGB(255, 255, 255), //
    };
    constexpr int GridColumns = 8;
    constexpr int RainbowLuminosity = HlsMax / 2;
    constexpr int MarkerArm = 3;
    constexpr COLORREF Black = RGB(0, 0, 0);
    constexpr COLORREF White = RGB(255, 255, 255);

    // Open dialogs by window, since the procedures are static and get only a handle. The pointers
    // do not own: an entry is made at WM_INITDIALOG and erased at WM_NCDESTROY, and the chooser
    // must live at least that long.
    std::unordered_map<HWND, ColorChooser*>& choosers()
    {
        static std::unordered_map<HWND, ColorChooser*> open;
        return open;
    }

    int fieldMaximum(int id)
    {
        switch (id) {
        case COLOR_HUE:
            return HueMax;
        case COLOR_SAT:
        case COLOR_LUM:
            return HlsMax;
        default:
            return 255;
        }
    }

    // A whole number with blanks around it; nothing for anything else.
    std::optional<int> numberIn(const std::string& text)
    {
        // Only spaces are trimmed, so " 42 " gives 42, while "-1", "4 2" and an empty or blank
        // text give nothing.
        size_t start = text.find_first_not_of(' ');
        size_t end = text.find_last_not_of(' ');
        if (start == std::string::npos)
            return std::nullopt;
        std::string digits = text.substr(start, end - start + 1);
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::atoi(digits.c_str());
    }

    // Positions in a pane and the values they stand for, both ways.
    int valueAt(int offset, int length, int maximum)
    {
        // Rounds to the nearest value and clamps offsets outside the pane, as a captured drag can
        // give. With length 4 and maximum 10, offsets 0 to 3 give 0, 3, 7 and 10, and offset 9
        // gives 10. A length of 1 or less gives 0 instead of dividing by zero.
        return length > 1 ? (std::clamp(offset, 0, length - 1) * maximum + (length - 1) / 2) / (length - 1) : 0;
    }

    int offsetOf(int value, int length, int maximum)
    {
        // The inverse, also rounded: with length 4 and maximum 10, value 7 gives (21 + 5) / 10 =
        // 2, the offset it came from.
        return maximum > 0 ? (value * (length - 1) + maximum / 2) / maximum : 0;
    }

    void drawMarker(HDC dc, int x, int y, COLORREF color)
    {
        controls::fillSolid(dc, x - MarkerArm, y, x + MarkerArm + 1, y + 1, color);
        controls::fillSolid(dc, x, y - MarkerArm, x + 1, y + MarkerArm + 1, color);
    }

}

ColorChooser::ColorChooser(CHOOSECOLOR& record)
    : m_record(record)
{
    // Reads as many colours as m_custom holds, 16, so lpCustColors must not be null; ChooseColor
    // refuses a record without it.
    std::copy(record.lpCustColors, record.lpCustColors + m_custom.size(), m_custom.begin());
}

ColorChooser* ColorChooser::of(HWND dialog)
{
    // Null for a window before its WM_INITDIALOG or after its WM_NCDESTROY; both procedures have
    // to allow for that.
    auto it = choosers().find(dialog);
    return it == choosers().end() ? nullptr : it->second;
}

BOOL ColorChooser::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // lParam carries the chooser that ChooseColor passed as the request's parameter. It is
        // entered in the map before initialise, because filling the controls already sends
        // messages back to this procedure.
        auto* chooser = reinterpret_cast<ColorChooser*>(lParam);
        choosers()[dialog] = chooser;
        chooser->m_dialog = dialog;
        chooser->initialise();
        if (!(chooser->m_record.Flags & CC_ENABLEHOOK))
            return TRUE;
        // The hook hears nothing of the set-up before its WM_INITDIALOG.
        chooser->m_hooked = true;
        return chooser->callHook(message, wParam, reinterpret_cast<LPARAM>(&chooser->m_record));
    }
    ColorChooser* chooser = of(dialog);
    if (!chooser)
        return FALSE;
    if (message == WM_NCDESTROY) {
        choosers().erase(dialog);
        return FALSE;
    }
    if (chooser->m_hooked && chooser->callHook(message, wParam, lParam))
        return TRUE;
    return chooser->handle(message, wParam, lParam);
}

BOOL ColorChooser::callHook(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_record.lpfnHook && m_record.lpfnHook(m_dialog, message, wParam, lParam) != 0;
}

BOOL ColorChooser::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return FALSE;
    command(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

void ColorChooser::initialise()
{
    HWND basic = GetDlgItem(m_dialog, COLOR_BOX1);
    setGridColors(basic, std::vector<COLORREF>(std::begin(BasicColors), std::end(BasicColors)), GridColumns);
    setGridColors(GetDlgItem(m_dialog, COLOR_CUSTOM1), std::vector<COLORREF>(m_custom.begin(), m_custom.end()),
        GridColumns);
    // Relies on the six edit ids being consecutive, 703 to 708; an edit with an id outside that
    // run would miss the limit.
    for (int id = COLOR_HUE; id <= COLOR_BLUE; ++id)
        SendDlgItemMessage(m_dialog, id, EM_LIMITTEXT, 3, 0);
    if (m_record.Flags & CC_PREVENTFULLOPEN)
        EnableWindow(GetDlgItem(m_dialog, COLOR_MIX), FALSE);
    if (m_record.Flags & CC_FULLOPEN)
        EnableWindow(GetDlgItem(m_dialog, COLOR_MIX), FALSE);

    COLORREF initial = (m_record.Flags & CC_RGBINIT) ? m_record.rgbResult & 0x00FFFFFF : Black;
    setColor(initial);
    if (!selectCellOf(basic, initial))
        selectCellOf(GetDlgItem(m_dialog, COLOR_CUSTOM1), initial);
}

bool ColorChooser::selectCellOf(HWND grid, COLORREF color)
{
    std::string text = colorText(color);
    LRESULT index = SendMessage(grid, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    return index != LB_ERR && SendMessage(grid, LB_SETCURSEL, static_cast<WPARAM>(index), 0) != LB_ERR;
}

void ColorChooser::command(int id, int code)
{
    switch (id) {
    case COLOR_BOX1:
    case COLOR_CUSTOM1:
        if (code == LBN_SELCHANGE)
            chooseFromGrid(id);
        break;
    case COLOR_MIX:
        openDefinition();
        break;
    case COLOR_ADD:
        addCustomColor();
        break;
    case COLOR_HUE:
    case COLOR_SAT:
    case COLOR_LUM:
    case COLOR_RED:
    case COLOR_GREEN:
    case COLOR_BLUE:
        // setField's own writes must not come back as typing: editChanged would recompute the
        // colour from a number just derived from it, and rounding could shift it.
        if (code == EN_CHANGE && !m_showingFields)
            editChanged(id);
        break;
    case IDOK:
        finish(TRUE);
        break;
    case IDCANCEL:
        finish(FALSE);
        break;
    default:
        break;
    }
}

// Widens the dialog to the defining part, keeping it on the screen.
void ColorChooser::openDefinition()
{
    HWND mix = GetDlgItem(m_dialog, COLOR_MIX);
    // The button is disabled when the defining part is barred or already open, so a repeated
    // command cannot widen the dialog twice.
    if (!IsWindowEnabled(mix))
        return;
    RECT window;
    GetWindowRect(m_dialog, &window);
    RECT extra = controls::dialogUnitsToPixels(0, 0, ColorDialogFullWidth - ColorDialogNarrowWidth, 0);
    int width = window.right - window.left + extra.right;
    // Shifts the dialog left when the wider one would pass the screen's right edge: on a
    // 1024-pixel screen, a width of 500 moves a left edge of 700 to 524. The outer max keeps the
    // left edge visible when the dialog is wider than the screen.
    int left = std::max(0, std::min<int>(window.left, GetSystemMetrics(SM_CXSCREEN) - width));
    SetWindowPos(m_dialog, nullptr, left, window.top, width, window.bottom - window.top, SWP_NOZORDER);
    for (HWND child = GetWindow(m_dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ShowWindow(child, SW_SHOW);
    // Focus leaves the button before it is disabled; otherwise the keyboard would be left on a
    // control that cannot answer.
    SendMessage(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_dialog, COLOR_HUE)), TRUE);
    EnableWindow(mix, FALSE);
}

void ColorChooser::chooseFromGrid(int gridId)
{
    HWND grid = GetDlgItem(m_dialog, gridId);
    int index = static_cast<int>(SendMessage(grid, LB_GETCURSEL, 0, 0));
    std::vector<COLORREF> colors = gridColors(grid);
    if (index < 0 || index >= static_cast<int>(colors.size()))
        return;
    int other = gridId == COLOR_BOX1 ? COLOR_CUSTOM1 : COLOR_BOX1;
    SendDlgItemMessage(m_dialog, other, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Adding a colour next will overwrite this cell.
    if (gridId == COLOR_CUSTOM1)
        m_nextCustom = index;
    setColor(colors[static_cast<size_t>(index)]);
}

// The colour being defined goes into the chosen custom cell, or the next
// one after the last added.
void ColorChooser::addCustomColor()
{
    int slot = m_nextCustom;
    m_custom[static_cast<size_t>(slot)] = m_color;
    HWND custom = GetDlgItem(m_dialog, COLOR_CUSTOM1);
    // m_custom and the grid hold separate copies and must change together: the grid supplies later
    // picks, m_custom what OK writes back.
    setGridColor(custom, slot, m_color);
    SendDlgItemMessage(m_dialog, COLOR_BOX1, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessage(custom, LB_SETCURSEL, static_cast<WPARAM>(slot), 0);
    // Wraps after the last cell: slot 15 gives 16 % 16 = 0, so the first cell is next.
    m_nextCustom = (slot + 1) % static_cast<int>(m_custom.size());
}

void ColorChooser::editChanged(int id)
{
    std::string text = controls::windowText(GetDlgItem(m_dialog, id));
    std::optional<int> typed = numberIn(text);
    if (!typed)
        return; // nothing to go by until the entry is a number again
    // 300 typed for red becomes 255. The edit is rewritten here because showFields later skips the
    // entry being typed in.
    int value = std::min(*typed, fieldMaximum(id));
    if (value != *typed)
        setField(id, value);
    for (int grid : { COLOR_BOX1, COLOR_CUSTOM1 })
        SendDlgItemMessage(m_dialog, grid, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);

    if (id == COLOR_HUE || id == COLOR_SAT || id == COLOR_LUM) {
        // Starts from the stored values, not from m_color, so the two fields not typed in keep
        // their exact numbers.
        Hls hls = m_hls;
        (id == COLOR_HUE ? hls.hue : id == COLOR_SAT ? hls.saturation : hls.luminosity) = value;
        setHls(hls, id);
        return;
    }
    int red = GetRValue(m_color);
    int green = GetGValue(m_color);
    int blue = GetBValue(m_color);
    (id == COLOR_RED ? red : id == COLOR_GREEN ? green : blue) = value;
    setColor(RGB(red, green, blue), id);
}

void ColorChooser::finish(BOOL chosen)
{
    if (chosen) {
        m_record.rgbResult = m_color;
        std::copy(m_custom.begin(), m_custom.end(), m_record.lpCustColors);
    }
    EndDialog(m_dialog, chosen);
}

void ColorChooser::setColor(COLORREF color, int typedId)
{
    m_color = color;
    m_hls = hlsFromRgb(color);
    showFields(typedId);
}

// Hue, saturation and luminosity stay as given; the colour follows them.
void ColorChooser::setHls(const Hls& hls, int typedId)
{
    // Converting back from m_color would lose the hue at black, white and grey, which have none;
    // kept here, it survives a drag to the end of the bar and back.
    m_hls = hls;
    m_color = rgbFromHls(hls);
    showFields(typedId);
}

void ColorChooser::showFields(int typedId)
{
    const std::pair<int, int> fields[] = { { COLOR_HUE, m_hls.hue }, { COLOR_SAT, m_hls.saturation },
        { COLOR_LUM, m_hls.luminosity }, { COLOR_RED, GetRValue(m_color) }, { COLOR_GREEN, GetGValue(m_color) },
        { COLOR_BLUE, GetBValue(m_color) } };
    for (auto [id, value] : fields) {
        // The entry being typed in keeps its text.
        if (id != typedId)
            setField(id, value);
    }
    showPanes();
}

void ColorChooser::setField(int id, int value)
{
    HWND edit = GetDlgItem(m_dialog, id);
    std::string text = std::to_string(value);
    if (controls::windowText(edit) == text)
        return;
    // SetWindowText sends EN_CHANGE before it returns, so the flag needs to stand only around the
    // call.
    m_showingFields = true;
    SetWindowText(edit, text.c_str());
    m_showingFields = false;
}

void ColorChooser::showPanes()
{
    for (int id : { COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT })
        InvalidateRect(GetDlgItem(m_dialog, id), nullptr, FALSE);
}

LRESULT ColorChooser::paneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pane is a child of the dialog, so its parent is the key. Messages sent while the dialog
    // is still being created find no chooser and get the default.
    ColorChooser* chooser = of(GetParent(pane));
    if (!chooser)
        return DefWindowProc(pane, message, wParam, lParam);
    return chooser->pane(pane, message, wParam, lParam);
}

LRESULT ColorChooser::pane(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool picks = GetDlgCtrlID(window) != COLOR_CURRENT;
    switch (message) {
    case WM_PAINT:
        return controls::paintWindow(window, [&](HDC dc) { paintPane(window, dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (picks) {
            // The capture keeps a drag coming when the mouse leaves the pane. Its coordinates are
            // then negative or too large, so the halves of lParam are read as signed: 0xFFFB is
            // -5, which valueAt clamps to 0.
            SetCapture(window);
            pickInPane(window, POINT { static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)) });
        }
        return 0;
    case WM_MOUSEMOVE:
        if (picks && GetCapture() == window)
            pickInPane(window, POINT { static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)) });
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Hue across the colour field and saturation up it; luminosity up its bar.
void ColorChooser::pickInPane(HWND window, POINT point)
{
    RECT client = controls::clientRect(window);
    Hls hls = m_hls;
    if (GetDlgCtrlID(window) == COLOR_RAINBOW) {
        hls.hue = valueAt(point.x, client.right, HueMax);
        // y grows downwards and saturation upwards, hence the subtraction: the top row gives
        // HlsMax, the bottom row 0.
        hls.saturation = HlsMax - valueAt(point.y, client.bottom, HlsMax);
    } else {
        hls.luminosity = HlsMax - valueAt(point.y, client.bottom, HlsMax);
    }
    for (int grid : { COLOR_BOX1, COLOR_CUSTOM1 })
        SendDlgItemMessage(m_dialog, grid, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    setHls(hls);
}

void ColorChooser::paintPane(HWND window, HDC dc)
{
    switch (GetDlgCtrlID(window)) {
    case COLOR_RAINBOW:
        paintRainbow(window, dc);
        break;
    case COLOR_LUMSCROLL:
        paintLuminosity(window, dc);
        break;
    default: {
        RECT client = controls::clientRect(window);
        controls::fillSolid(dc, client, m_color);
        controls::frameSolid(dc, client, Black);
        break;
    }
    }
}

void ColorChooser::paintRainbow(HWND window, HDC dc)
{
    RECT client = controls::clientRect(window);
    int width = client.right;
    int height = client.bottom;
    // Rows of a DIB are padded to 4 bytes: 50 pixels take 150 bytes and a stride of 152.
    int stride = (width * 3 + 3) & ~3;
    // The luminosity is fixed, so the pixels do not depend on the current colour and are reused
    // from one paint to the next. The marker is drawn on the context afterwards and never enters
    // them.
    if (m_rainbow.size() != static_cast<size_t>(stride * height)) {
        m_rainbow.assign(static_cast<size_t>(stride * height), 0);
        for (int y = 0; y < height; ++y) {
            // Rows go bottom-up.
            uint8_t* row = m_rainbow.data() + static_cast<size_t>((height - 1 - y) * stride);
            int saturation = HlsMax - valueAt(y, height, HlsMax);
            for (int x = 0; x < width; ++x) {
                COLORREF color = rgbFromHls(Hls { valueAt(x, width, HueMax), saturation, RainbowLuminosity });
                // 24-bit DIB pixels are stored blue, green, red.
                row[3 * x] = GetBValue(color);
                row[3 * x + 1] = GetGValue(color);
                row[3 * x + 2] = GetRValue(color);
            }
        }
    }
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, static_cast<UINT>(height), m_rainbow.data(), &info,
        DIB_RGB_COLORS);
    // Turned over like the picking: in a pane 60 high, saturation 0 is marked on row 59.
    drawMarker(dc, offsetOf(m_hls.hue, width, HueMax), height - 1 - offsetOf(m_hls.saturation, height, HlsMax), Black);
}

void ColorChooser::paintLuminosity(HWND window, HDC dc)
{
    RECT client = controls::clientRect(window);
    for (int y = 0; y < client.bottom; ++y) {
        Hls shade { m_hls.hue, m_hls.saturation, HlsMax - valueAt(y, client.bottom, HlsMax) };
        controls::fillSolid(dc, 0, y, client.right, y + 1, rgbFromHls(shade));
    }
    int y = client.bottom - 1 - offsetOf(m_hls.luminosity, client.bottom, HlsMax);
    // Three rows thick around the value, black over the light half and white over the dark, so
    // that it stays visible.
    controls::fillSolid(dc, 0, y - 1, client.right, y + 2, m_hls.luminosity > HlsMax / 2 ? Black : White);
}

}
