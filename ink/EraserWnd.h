// The eraser window: a small popup that never paints. Shown under the
// pointer and hidden again at once, it leaves the square it covered for
// the windows below to repaint, which takes the ink there away.
#pragma once

#include "platform/framework/CWnd.h"

class CEraserWnd : public CWnd {
    DECLARE_DYNAMIC(CEraserWnd)
public:
    CEraserWnd() = default;
    ~CEraserWnd() override;

    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
};
