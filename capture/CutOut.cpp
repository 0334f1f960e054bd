// The cut-out selection: the strip steps aside, the frame takes the mouse,
// and a drag with the left button draws an exclusive-or rubber band over
// the whole screen until the release opens the cut-out dialog on the
// rectangle; the right button cancels. The mouse handlers of ink/ branch
// off to the members here while a selection runs.
#include "capture/CutoutDlg.h"
#include "frame/MainFrame.h"
#include "platform/framework/CDC.h"

void CMainFrame::OnCutOut()
{
    m_bCutMode = TRUE;
    m_bStripShown = FALSE;
    PlaceStrip();
    SetCapture();
    ::SetCursor(::LoadCursor(NULL, IDC_CROSS));
}

// Every pixel of the outline is inverted exactly once (each segment leaves
// out its end point), so drawing the same band again restores the screen.
void CMainFrame::DrawCutBand()
{
    CDC dc;
    if (!dc.CreateDC("DISPLAY", NULL, NULL, NULL))
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    int nOldRop = dc.SetROP2(R2_XORPEN);
    dc.MoveTo(m_ptCutAnchor);
    dc.LineTo(m_ptCutAnchor.x, m_ptLast.y);
    dc.LineTo(m_ptLast);
    dc.LineTo(m_ptLast.x, m_ptCutAnchor.y);
    dc.LineTo(m_ptCutAnchor);
    dc.SetROP2(nOldRop);
    if (pOldPen != NULL)
        dc.SelectObject(pOldPen);
}

void CMainFrame::MoveCutBand(CPoint ptScreen)
{
    if (m_bBandShown)
        DrawCutBand();
    m_ptLast = ptScreen;
    DrawCutBand();
    m_bBandShown = TRUE;
}

// The strip is back before the dialog reads the screen, so a region over
// the strip's place shows the strip.
void CMainFrame::RunCutoutDialog(CPoint ptScreen)
{
    DrawCutBand();
    m_ptLast = ptScreen;
    m_bBandShown = FALSE;
    m_bStripShown = TRUE;
    PlaceStrip();

    CCutoutDlg dlg;
    dlg.m_ptCutStart = m_ptCutAnchor;
    dlg.m_ptCutEnd = m_ptLast;
    dlg.m_bAutoCopy = m_bClipboardCopy;
    dlg.DoModal();

    if (m_bPenMode)
        SetCapture();
    m_bCutMode = FALSE;
    SetToolCursor();
}

// The right button ends the selection at any moment; in pen mode the frame
// keeps the mouse for the pen.
void CMainFrame::CancelCutOut()
{
    if (m_bBandShown) {
        DrawCutBand();
        m_bBandShown = FALSE;
    }
    m_bStripShown = TRUE;
    if (!m_bPenMode) {
        ::ReleaseCapture();
        SetToolCursor();
    }
    PlaceStrip();
    m_bDrawing = FALSE;
    m_bCutMode = FALSE;
}
