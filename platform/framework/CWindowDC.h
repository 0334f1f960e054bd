// The whole-window context of a window (GetWindowDC), released when destroyed.
#pragma once

#include "platform/framework/CDC.h"

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
