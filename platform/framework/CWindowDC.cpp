/*
 * Pairs GetWindowDC with ReleaseDC, keeping the window handle because the release needs it too.
 */
#include "platform/framework/CWindowDC.h"

#include "platform/framework/CWnd.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* pWnd)
    : m_hWnd(AfxHwndOf(pWnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
