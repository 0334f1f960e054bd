/*
 * Paints its whole client area white on each WM_PAINT and hands creation straight to CWnd with its
 * arguments unchanged.
 */
#include "ink/WBView.h"

#include "platform/framework/CPaintDC.h"

IMPLEMENT_DYNCREATE(CWBView, CWnd)

BEGIN_MESSAGE_MAP(CWBView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CWBView::~CWBView() = default;

BOOL CWBView::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    return CWnd::CreateEx(
        dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, nIDorHMenu, lpParam);
}

void CWBView::OnPaint()
{
    // The paint context also validates the window; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.BitBlt(0, 0, rcClient.right, rcClient.bottom, NULL, 0, 0, WHITENESS);
}
