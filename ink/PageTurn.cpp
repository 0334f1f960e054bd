// Paging a full-screen presentation of another program from the pen-mode
// strip: every window of exactly the screen's size, from the active window
// down, gets a synthetic click.
#include "frame/MainFrame.h"

void CMainFrame::OnPageForward()
{
    TurnPage(TRUE);
    Recapture();
}

void CMainFrame::OnPageBack()
{
    TurnPage(FALSE);
    Recapture();
}

void CMainFrame::TurnPage(BOOL bForward)
{
    UINT nDown = bForward ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    UINT nUp = bForward ? WM_LBUTTONUP : WM_RBUTTONUP;
    WPARAM wParamDown = bForward ? MK_LBUTTON : MK_RBUTTON;

    for (HWND hWnd = ::GetActiveWindow(); hWnd != NULL; hWnd = ::GetNextWindow(hWnd, GW_HWNDNEXT)) {
        if (::IsIconic(hWnd) || !::IsWindowVisible(hWnd))
            continue;
        RECT rcWindow;
        ::GetWindowRect(hWnd, &rcWindow);
        // Only the size counts: a window of the screen's size placed
        // partly off the screen is paged as well.
        if (rcWindow.right - rcWindow.left == m_cxScreen && rcWindow.bottom - rcWindow.top == m_cyScreen) {
            ::SendMessage(hWnd, nDown, wParamDown, 0);
            ::SendMessage(hWnd, nUp, 0, 0);
        }
    }

    // Presentation programs often hide the cursor.
    RestoreCursor();
}
