/*
 * Gives the eraser window its runtime class information and passes its creation on to CWnd
 * unchanged.
 */
#include "ink/EraserWnd.h"

IMPLEMENT_DYNAMIC(CEraserWnd, CWnd)

CEraserWnd::~CEraserWnd() = default;

BOOL CEraserWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // Without the CWnd qualifier this override would call itself endlessly.
    return CWnd::CreateEx(
        dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, nIDorHMenu, lpParam);
}
