// The BUTTON class: push buttons (the default one with a thick border),
// check boxes, three-state boxes, radio buttons and group boxes, each in
// its plain and automatic kind. A click by the mouse (press, hold under
// capture, release inside) or by the space bar changes an automatic
// button's check and tells the parent with BN_CLICKED.
#pragma once

#include "platform/user/User.h"

namespace controls {

class Button {
public:
    explicit Button(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    UINT kind() const;
    bool isPushButton() const;
    bool isRadioButton() const;
    bool isGroupBox() const;
    UINT dialogCode() const;

    void setCheck(UINT check);
    void setPushed(bool pushed);
    void cancelPress();
    void click();
    void checkWithinGroup();

    void paint(HDC dc);
    void paintPushButton(HDC dc, const RECT& client);
    void paintCheckable(HDC dc, const RECT& client);
    void paintCheckBox(HDC dc, const RECT& box);
    void paintRadioButton(HDC dc, const RECT& box);
    void paintGroupBox(HDC dc, const RECT& client);
    void paintCaption(HDC dc, int x, int y, const RECT& clip);

    enum class Press { None, Mouse, Key };

    HWND m_window;
    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_focused = false;
    Press m_press = Press::None;
    HFONT m_font = nullptr;
};

}
