// Clearing the screen and the whiteboard. Ink is stored nowhere, so
// making every window repaint removes it all.
#include "frame/MainFrame.h"
#include "platform/framework/CDC.h"

void CMainFrame::ClearScreen()
{
    HWND hWndDesktop = ::GetDesktopWindow();
    ::RedrawWindow(hWndDesktop, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    // Each window, with its frame and children, repaints before the next
    // one down the Z order is taken.
    for (HWND hWnd = ::GetTopWindow(hWndDesktop); hWnd != NULL; hWnd = ::GetNextWindow(hWnd, GW_HWNDNEXT))
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);

    m_bWhiteboard = FALSE;
    m_wndWhiteboard.ShowWindow(SW_HIDE);

    if (m_bEraser)
        ToggleEraser();
}

void CMainFrame::ShowWhiteboard()
{
    ShowWindow(SW_HIDE);

    if (m_bWhiteboard) {
        // Already shown: wipe the whole screen white at once, over other
        // always-on-top windows too; the strip is out of the way.
        CDC dc;
        if (dc.CreateDC("DISPLAY", NULL, NULL, NULL))
            dc.BitBlt(0, 0, m_cxScreen, m_cyScreen, NULL, 0, 0, WHITENESS);
    } else {
        ClearScreen();
    }

    m_wndWhiteboard.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    m_bWhiteboard = TRUE;
    PlaceStrip();
}

void CMainFrame::OnWhiteboard()
{
    ShowWhiteboard();
    Recapture();
}
