// The STATIC class: text (left with word wrap, centred, right, left
// without wrap, simple), an icon from the resources of the instance that
// created it, and black, grey and white rectangles and frames. Statics
// take no focus and let the mouse through to what lies below.
#pragma once

#include "platform/user/User.h"

namespace controls {

class Static {
public:
    explicit Static(HWND window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    UINT kind() const;
    void loadIcon(LPCSTR text);
    void setIcon(HICON icon);

    void paint(HDC dc);
    void paintText(HDC dc, const RECT& client);

    HWND m_window;
    HINSTANCE m_instance = nullptr;
    HICON m_icon = nullptr;
    HFONT m_font = nullptr;
};

}
