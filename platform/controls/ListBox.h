// The LISTBOX class, single selection: items drawn one a line in the
// system font, the selection moved with the mouse (press and drag) and the
// keys (arrows, Page Up and Down, Home, End, and a letter for the next
// item starting with it), a vertical scroll bar when WS_VSCROLL asks for
// one and the items do not fit, and LBN_ notifications to the parent with
// LBS_NOTIFY.
//
// The same class, as "ComboLBox", is the list a combo box drops down: a
// pop-up window that holds the mouse while it is shown, follows the mouse
// with its selection and tells its combo box (not its owner) when an item
// was picked or the list was dismissed by a press outside it.
#pragma once

#include "platform/controls/ListItems.h"
#include "platform/user/User.h"

namespace controls {

inline constexpr const char* DropListClassName = "ComboLBox";

// What a drop-down list tells its combo box in WM_COMMAND, besides the
// LBN_ codes.
inline constexpr WORD DropListPicked = 0x0100;
inline constexpr WORD DropListDismissed = 0x0101;

class ListBox {
public:
    explicit ListBox(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LONG style() const;
    bool notifies() const;
    void notify(WORD code);
    int itemHeight() const { return m_itemHeight; }
    int visibleCount() const;
    int topLimit() const;
    RECT itemRect(int index) const;
    int itemAt(POINT point) const;

    void setTop(int top);
    void ensureVisible(int index);
    void updateScrollBar();
    // Selects `index` (-1: nothing); true when that changed the selection.
    bool select(int index);
    void selectByUser(int index);

    LRESULT addString(LPCSTR text);
    LRESULT insertString(int index, LPCSTR text);
    LRESULT deleteString(int index);
    void resetContent();
    LRESULT getText(int index, LPSTR buffer) const;
    LRESULT getItemRect(int index, RECT* rect) const;
    LRESULT selectString(int after, LPCSTR prefix);
    void itemsChanged();

    void onButtonDown(POINT point);
    void onMouseMove(POINT point);
    void onButtonUp(POINT point);
    void onDropListPress(POINT point);
    void onKeyDown(UINT key);
    void onChar(uint32_t codePoint);
    void onScroll(int request, int position);
    void stopTracking();
    void paint(HDC dc);

    HWND m_window;
    HWND m_comboBox = nullptr; // the combo box whose drop-down list this is
    ListItems m_items;
    int m_selected = -1;
    int m_top = 0;
    int m_itemHeight = 16;
    bool m_hasScrollBar = false;
    bool m_focused = false;
    bool m_tracking = false;
    HFONT m_font = nullptr;
};

}
