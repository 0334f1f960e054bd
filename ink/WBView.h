// The whiteboard: a plain white popup the size of the screen, shown in
// pen mode above every ordinary window and below the strip. It keeps no
// ink: whatever is drawn on it lasts until it next repaints.
#pragma once

#include "platform/framework/CWnd.h"

class CWBView : public CWnd {
    DECLARE_DYNCREATE(CWBView)
public:
    CWBView() = default;
    ~CWBView() override;

    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);

protected:
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};
