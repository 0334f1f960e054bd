// The COMBOBOX class: a selection field with a button that drops down a
// list of the items (CBS_DROPDOWNLIST), or an edit field with that button
// (CBS_DROPDOWN; a CBS_SIMPLE box is shown as one too). The items live in
// the drop-down list, a "ComboLBox" pop-up made with the box and shown
// under it while it is dropped.
//
// Mouse: a press on the field (drop-down list) or on the button drops the
// list; a release over an item picks it; a press outside the list closes
// it and keeps the selection. Keys: F4 or Alt with an arrow drops and
// closes the list; with the list closed the arrows, Page Up and Down,
// Home and End (and a letter, in a drop-down list) change the selection at
// once; with the list dropped they move in the list, Enter picks and
// Escape closes it. The parent hears CBN_ notifications.
#pragma once

#include "platform/user/User.h"

#include <string>

namespace controls {

inline constexpr int ComboEditId = 1001; // the edit field of a CBS_DROPDOWN box

class ComboBox {
public:
    explicit ComboBox(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND list() const { return m_list; }
    // Messages of the edit field, which the box sees first for its keys;
    // false leaves the message to the edit alone.
    bool handleEdit(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, WNDPROC editProcedure);

private:
    enum class Closing { Pick, Cancel };

    LONG style() const;
    bool hasEdit() const;
    int fieldHeight() const;
    RECT buttonRect() const;
    // Sends a CBN_ code to the parent; false when that destroyed the box.
    bool notify(WORD code);
    LRESULT toList(UINT message, WPARAM wParam, LPARAM lParam) const;
    int selection() const;

    void create(const CREATESTRUCT& create);
    void destroy();
    void drop();
    void closeUp(Closing closing);
    // Moves the selection and shows its text; true when it changed.
    bool select(int index);
    void showSelectedText();
    void showText(const std::string& text);
    LRESULT setText(LPCSTR text);
    void selectByUser(int index);

    bool onKey(UINT key, bool alt);
    void onChar(uint32_t codePoint);
    void onButtonDown(POINT point);
    void onCommand(WPARAM wParam, LPARAM lParam);
    void onFocus(bool gained);
    void paint(HDC dc);
    void paintButton(HDC dc);

    HWND m_window;
    HWND m_list = nullptr;
    HWND m_edit = nullptr;
    int m_dropHeight = 0;
    int m_selectionAtDrop = -1;
    bool m_dropped = false;
    bool m_focused = false;
    bool m_showingText = false; // the box itself is setting the edit field's text
    bool m_extendedUi = false;
    HFONT m_font = nullptr;
};

// The drop-down list of a combo box, NULL for any other window.
HWND comboBoxList(HWND comboBox);

}
