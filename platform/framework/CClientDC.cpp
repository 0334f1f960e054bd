/*
 * Borrows a context with GetDC and detaches it before release, so CDC's destructor finds none.
 */
#include "platform/framework/CClientDC.h"

#include "platform/framework/CWnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd)
    : m_hWnd(AfxHwndOf(pWnd))
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
