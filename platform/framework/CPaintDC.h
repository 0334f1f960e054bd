// Painting of a window in its WM_PAINT handler: BeginPaint when
// constructed, EndPaint when destroyed.
#pragma once

#include "platform/framework/CDC.h"

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
