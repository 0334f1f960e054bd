// Pen mode and the three tools (pen, marker, eraser): switching them, the
// cursor each shows, the right button, and getting the mouse and the
// cursor back from whoever took them.
#include "frame/MainFrame.h"
#include "platform/framework/CWinApp.h"
#include "res/resource.h"

void CMainFrame::OnPenMode()
{
    if (!m_bPenMode) {
        // Pen mode always starts with the pen.
        m_bPenMode = TRUE;
        m_bEraser = FALSE;
        m_nCursorId = IDC_PEN;
        SetCapture();
        SetToolCursor();
        m_bStripShown = m_bToolEraseMode ? FALSE : TRUE;
        LayoutPenStrip();
        InvalidateRect(NULL, TRUE);
    } else {
        m_bPenMode = FALSE;
        ::ReleaseCapture();
        if (m_bWhiteboard)
            ClearScreen();
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        LayoutNormalStrip();
        InvalidateRect(NULL, TRUE);
    }
    m_bDrawing = FALSE;
    m_pen.DeleteObject();
    m_bMarker = FALSE;
}

void CMainFrame::OnEraser()
{
    SetCapture();
    ToggleEraser();
    SetToolCursor();
}

void CMainFrame::OnMarker()
{
    if (m_bEraser)
        ToggleEraser();
    SetCapture();
    if (m_bMarker) {
        m_bMarker = FALSE;
        m_nCursorId = IDC_PEN;
    } else {
        m_bMarker = TRUE;
        m_nCursorId = IDC_MARKER;
    }
    SetToolCursor();
}

void CMainFrame::ToggleEraser()
{
    if (m_bEraser) {
        m_nCursorId = IDC_PEN;
        m_bEraser = FALSE;
    } else {
        m_nCursorId = IDC_ERASER;
        m_bEraser = TRUE;
        m_bMarker = FALSE;
    }
}

void CMainFrame::SetToolCursor()
{
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(m_nCursorId)));
}

// Presentation programs hide the cursor. Raise the show count until the
// cursor shows, and when it had been hidden, bring the strip back above
// whatever that program put over it.
void CMainFrame::RestoreCursor()
{
    int nCount = ::ShowCursor(TRUE);
    if (nCount <= 0) {
        InvalidateRect(NULL, TRUE);
        PlaceStrip();
    }
    while (::ShowCursor(TRUE) < 0) { }
}

// Dialogs and other programs take the capture away; commands that run in
// pen mode end by taking it back.
void CMainFrame::Recapture()
{
    SetCapture();
    SetToolCursor();
}

BOOL CMainFrame::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    RestoreCursor();
    if (!m_bPenMode)
        return CFrameWnd::OnSetCursor(pWnd, nHitTest, message);
    SetToolCursor();
    return FALSE;
}

void CMainFrame::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (m_bCutMode) {
        CancelCutOut();
        return;
    }
    if (m_bToolEraseMode && m_bPenMode) {
        // The stroke in progress, if any, goes on.
        m_bStripShown = m_bStripShown ? FALSE : TRUE;
        PlaceStrip();
        return;
    }
    if (m_bPenMode && m_bRButton) {
        if (m_bDrawing) {
            m_bDrawing = FALSE;
            m_pen.DeleteObject();
        }
        OnPenMode();
        return;
    }
    CFrameWnd::OnRButtonUp(nFlags, point);
}
