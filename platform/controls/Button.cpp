#include "platform/controls/Button.h"

#include "platform/controls/ControlGroups.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/Label.h"

#include <algorithm>

namespace controls {

namespace {

    constexpr int CheckSize = 12; // the box of a check box and the circle of a radio button
    constexpr int CaptionGap = 4; // between the box and the caption
    constexpr int GroupCaptionIndent = 8;

    POINT pointOf(LPARAM lParam)
    {
        return MAKEPOINT(lParam);
    }

    class SelectedObject {
    public:
        SelectedObject(HDC dc, HGDIOBJ object)
            : m_dc(dc)
            , m_previous(SelectObject(dc, object))
        {
        }
        ~SelectedObject() { SelectObject(m_dc, m_previous); }
        SelectedObject(const SelectedObject&) = delete;
        SelectedObject& operator=(const SelectedObject&) = delete;

    private:
        HDC m_dc;
        HGDIOBJ m_previous;
    };

}

Button::Button(HWND window)
    : m_window(window)
{
}

UINT Button::kind() const
{
    return static_cast<UINT>(GetWindowLong(m_window, GWL_STYLE) & 0x0F);
}

bool Button::isPushButton() const
{
    UINT k = kind();
    return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON || k == BS_OWNERDRAW;
}

bool Button::isRadioButton() const
{
    return kind() == BS_RADIOBUTTON || kind() == BS_AUTORADIOBUTTON;
}

bool Button::isGroupBox() const
{
    return kind() == BS_GROUPBOX;
}

UINT Button::dialogCode() const
{
    switch (kind()) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT Button::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return paintWindow(m_window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        // The paint draws every pixel of the button; a group box leaves
        // its inside to whatever lies below it.
        return TRUE;
    case WM_NCHITTEST:
        if (isGroupBox())
            return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        return dialogCode();
    case WM_SETTEXT: {
        LRESULT result = DefWindowProc(m_window, message, wParam, lParam);
        repaintNow(m_window);
        return result;
    }
    case WM_ENABLE:
        repaintNow(m_window);
        return 0;
    case WM_SETFONT:
        return setControlFont(m_window, m_font, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETFOCUS:
        m_focused = true;
        repaintNow(m_window);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        cancelPress();
        repaintNow(m_window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (isGroupBox() || m_press == Press::Key)
            return 0;
        if (GetFocus() != m_window)
            SetFocus(m_window);
        SetCapture(m_window);
        m_press = Press::Mouse;
        setPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_press == Press::Mouse) {
            RECT client = clientRect(m_window);
            setPushed(PtInRect(&client, pointOf(lParam)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_press == Press::Mouse) {
            m_press = Press::None;
            ReleaseCapture();
            RECT client = clientRect(m_window);
            bool inside = PtInRect(&client, pointOf(lParam));
            setPushed(false);
            if (inside)
                click();
        }
        return 0;
    case WM_CANCELMODE:
        cancelPress();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && m_press == Press::None && !isGroupBox()) {
            m_press = Press::Key;
            setPushed(true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && m_press == Press::Key) {
            m_press = Press::None;
            setPushed(false);
            click();
            return 0;
        }
        break;
    case WM_CHAR:
        return 0;
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        setCheck(static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        return m_check | (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        LONG style = GetWindowLong(m_window, GWL_STYLE);
        SetWindowLong(m_window, GWL_STYLE, (style & ~0x0FL) | static_cast<LONG>(wParam & 0x0F));
        if (lParam)
            repaintNow(m_window);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(m_window) && !isGroupBox())
            click();
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

void Button::setCheck(UINT check)
{
    if (isPushButton() || isGroupBox())
        return;
    UINT k = kind();
    bool threeState = k == BS_3STATE || k == BS_AUTO3STATE;
    check = check == BST_INDETERMINATE && threeState ? BST_INDETERMINATE : (check ? BST_CHECKED : BST_UNCHECKED);
    if (check == m_check)
        return;
    m_check = check;
    repaintNow(m_window);
}

void Button::setPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    repaintNow(m_window);
}

void Button::cancelPress()
{
    if (m_press == Press::Mouse && GetCapture() == m_window)
        ReleaseCapture();
    m_press = Press::None;
    setPushed(false);
}

void Button::click()
{
    switch (kind()) {
    case BS_AUTOCHECKBOX:
        setCheck(m_check ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        setCheck((m_check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        checkWithinGroup();
        break;
    default:
        break;
    }
    // The last thing done: the parent may destroy the button.
    notifyParent(m_window, BN_CLICKED);
}

void Button::checkWithinGroup()
{
    setCheck(BST_CHECKED);
    for (HWND member : groupMembers(m_window)) {
        if (member != m_window && (controls::dialogCode(member) & DLGC_RADIOBUTTON))
            SendMessage(member, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Button::paint(HDC dc)
{
    RECT client = clientRect(m_window);
    SelectedObject font(dc, fontOrSystem(m_font));
    SetBkMode(dc, TRANSPARENT);
    if (isPushButton())
        paintPushButton(dc, client);
    else if (isGroupBox())
        paintGroupBox(dc, client);
    else
        paintCheckable(dc, client);
}

void Button::paintPushButton(HDC dc, const RECT& client)
{
    {
        ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_BTN));
        FillRect(dc, &client, colors.brush());
    }
    const int w = client.right, h = client.bottom;
    const COLORREF frame = systemColor(COLOR_WINDOWFRAME);
    // The black outline leaves the four corner pixels out, which rounds it.
    fillSolid(dc, 1, 0, w - 1, 1, frame);
    fillSolid(dc, 1, h - 1, w - 1, h, frame);
    fillSolid(dc, 0, 1, 1, h - 1, frame);
    fillSolid(dc, w - 1, 1, w, h - 1, frame);
    int border = 1;
    if (kind() == BS_DEFPUSHBUTTON) {
        frameSolid(dc, insetRect(client, 1, 1), frame);
        border = 2;
    }
    RECT face = insetRect(client, border, border);
    int shift = 0;
    if (m_pushed) {
        drawPressedFace(dc, face);
        shift = 1;
    } else {
        drawRaisedFace(dc, face, w >= 16 && h >= 16 ? 2 : 1);
    }
    Label label(windowText(m_window), Prefixes::Interpret);
    int tw = label.width(dc), th = textHeight(dc);
    int x = face.left + (face.right - face.left - tw) / 2 + shift;
    int y = face.top + (face.bottom - face.top - th) / 2 + shift;
    SetTextColor(dc, systemColor(IsWindowEnabled(m_window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    paintCaption(dc, x, y, insetRect(face, 1, 1));
}

void Button::paintCheckable(HDC dc, const RECT& client)
{
    ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_BTN));
    FillRect(dc, &client, colors.brush());
    bool leftText = GetWindowLong(m_window, GWL_STYLE) & BS_LEFTTEXT;
    int size = std::min<int>(CheckSize, client.bottom);
    int boxX = leftText ? client.right - size : 0;
    int boxY = (client.bottom - size) / 2;
    RECT box { static_cast<int16_t>(boxX), static_cast<int16_t>(boxY), static_cast<int16_t>(boxX + size),
        static_cast<int16_t>(boxY + size) };
    if (isRadioButton())
        paintRadioButton(dc, box);
    else
        paintCheckBox(dc, box);

    Label label(windowText(m_window), Prefixes::Interpret);
    int th = textHeight(dc);
    int x = leftText ? client.right - size - CaptionGap - label.width(dc) : size + CaptionGap;
    int y = (client.bottom - th) / 2;
    if (!IsWindowEnabled(m_window))
        SetTextColor(dc, systemColor(COLOR_GRAYTEXT));
    paintCaption(dc, x, y, client);
}

void Button::paintCheckBox(HDC dc, const RECT& box)
{
    const COLORREF frame = systemColor(COLOR_WINDOWFRAME);
    fillSolid(dc, box, frame);
    RECT inside = insetRect(box, m_pushed ? 2 : 1, m_pushed ? 2 : 1);
    fillSolid(dc, inside, systemColor(COLOR_WINDOW));
    if (m_check == BST_INDETERMINATE) {
        fillSolid(dc, insetRect(box, 2, 2), systemColor(COLOR_BTNFACE));
    } else if (m_check == BST_CHECKED) {
        // The cross of the check box, corner to corner inside the frame.
        HPEN pen = CreatePen(PS_SOLID, 1, frame);
        SelectedObject selected(dc, pen);
        MoveTo(dc, box.left + 1, box.top + 1);
        LineTo(dc, box.right - 1, box.bottom - 1);
        MoveTo(dc, box.right - 2, box.top + 1);
        LineTo(dc, box.left, box.bottom - 1);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

void Button::paintRadioButton(HDC dc, const RECT& box)
{
    const COLORREF frame = systemColor(COLOR_WINDOWFRAME);
    HPEN pen = CreatePen(PS_SOLID, 1, frame);
    HBRUSH white = CreateSolidBrush(systemColor(COLOR_WINDOW));
    HBRUSH black = CreateSolidBrush(frame);
    {
        SelectedObject selectedPen(dc, pen);
        SelectedObject selectedBrush(dc, white);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (m_pushed) {
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Ellipse(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
        }
        if (m_check) {
            SelectObject(dc, black);
            Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
        }
        SelectObject(dc, white);
    }
    DeleteObject(pen);
    DeleteObject(white);
    DeleteObject(black);
}

void Button::paintGroupBox(HDC dc, const RECT& client)
{
    ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_BTN));
    int th = textHeight(dc);
    RECT frame = client;
    frame.top = static_cast<int16_t>(th / 2);
    frameSolid(dc, frame, systemColor(COLOR_WINDOWFRAME));
    Label label(windowText(m_window), Prefixes::Interpret);
    if (label.text().empty())
        return;
    int tw = label.width(dc);
    int right = std::min<int>(GroupCaptionIndent + tw + 1, client.right - 1);
    RECT behind { static_cast<int16_t>(GroupCaptionIndent - 1), 0, static_cast<int16_t>(right),
        static_cast<int16_t>(th) };
    FillRect(dc, &behind, colors.brush());
    if (!IsWindowEnabled(m_window))
        SetTextColor(dc, systemColor(COLOR_GRAYTEXT));
    label.draw(dc, GroupCaptionIndent, 0);
}

void Button::paintCaption(HDC dc, int x, int y, const RECT& clip)
{
    Label label(windowText(m_window), Prefixes::Interpret);
    if (label.text().empty())
        return;
    label.draw(dc, x, y);
    if (!m_focused)
        return;
    RECT focus { static_cast<int16_t>(x - 1), static_cast<int16_t>(y), static_cast<int16_t>(x + label.width(dc) + 1),
        static_cast<int16_t>(y + textHeight(dc)) };
    IntersectRect(&focus, &focus, &clip);
    DrawFocusRect(dc, &focus);
}

}
