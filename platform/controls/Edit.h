// The EDIT class, single line: typing, a caret shown while the control
// has the focus, selection with the mouse and with Shift and the arrow
// keys, a text limit, and horizontal scrolling that keeps the caret in
// view (ES_AUTOHSCROLL; without it, input that would not fit is refused).
#pragma once

#include "platform/controls/EditBuffer.h"
#include "platform/user/User.h"

#include <string>

namespace controls {

class Edit {
public:
    explicit Edit(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LONG style() const;
    RECT textArea(HDC dc) const;
    std::string shownText() const;
    size_t shownPosition(size_t position) const;
    int offsetOf(HDC dc, size_t position) const;
    size_t positionAt(int x);
    void keepCaretVisible();

    void onChar(uint32_t codePoint);
    void insertTyped(const std::string& text);
    void onKeyDown(UINT key);
    void onButtonDown(POINT point, bool wordSelect);
    void onMouseMove(POINT point);
    void stopDragging();
    void setText(LPCSTR text);
    LRESULT getText(LPSTR buffer, size_t size) const;
    void setSelection(LPARAM positions, bool scroll);
    void replaceSelection(LPCSTR text);

    // A change of the text: shows it, mirrors it as the window text and
    // tells the parent. The parent may destroy the control, so callers do
    // nothing after it.
    void changed();
    void refuse();
    void paint(HDC dc);
    void paintRun(HDC dc, const RECT& area, size_t start, size_t end, bool selected);

    HWND m_window;
    EditBuffer m_buffer;
    int m_scroll = 0; // pixels of text left of the visible area
    bool m_focused = false;
    bool m_dragging = false;
    bool m_modified = false;
    char m_passwordChar = '*';
    HFONT m_font = nullptr;
};

}
