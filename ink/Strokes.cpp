// Strokes in pen mode: lines drawn straight onto the display over every
// window, marker lines that let the picture show through, and erasing.
// Nothing is kept: a line exists only as pixels on the screen and is gone
// wherever a window repaints.
#include "frame/MainFrame.h"
#include "platform/framework/CDC.h"

#include <cstdlib>

namespace {

constexpr int kEraserPenWidth = 20;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The eraser moves its window only after more than this many pixels on an
// axis, which bounds the repaints that erasing causes.
constexpr int kEraserStep = 10;
constexpr int kEraserHalf = 10;
constexpr int kEraserSquare = 20;

}

void CMainFrame::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bPenMode && !m_bCutMode) {
        CFrameWnd::OnLButtonDown(nFlags, point);
        return;
    }

    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_bStripShown && ::PtInRect(&rcClient, point)) {
        PostStripCommand(point.x);
        SetCapture();
        return;
    }

    ClientToScreen(&point);
    m_bDrawing = TRUE;
    m_ptLast = point;

    if (m_bCutMode) {
        // The rubber band of the cut-out selection starts here.
        m_ptCutAnchor = point;
        return;
    }

    if (m_bEraser) {
        if (m_bWhiteboard)
            MakeStrokePen(kEraserPenWidth, kWhite);
        else
            EraseSquare(point);
        return;
    }

    MakeStrokePen(m_bMarker ? m_nMarkerWidth : m_nPenWidth, m_crPenColor);
}

void CMainFrame::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bPenMode && !m_bCutMode) {
        CFrameWnd::OnMouseMove(nFlags, point);
        return;
    }

    if (!m_bDrawing) {
        // Under the capture no WM_SETCURSOR comes: choose the cursor here.
        if (m_bPenMode && !m_bCutMode) {
            CPoint ptScreen = point;
            ClientToScreen(&ptScreen);
            if (::PtInRect(&m_rcStrip, ptScreen))
                ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
            else
                SetToolCursor();
        }
        return;
    }

    ClientToScreen(&point);

    if (m_bCutMode) {
        MoveCutBand(point);
        return;
    }

    if (m_bEraser && !m_bWhiteboard) {
        if (std::abs(m_ptLast.x - point.x) > kEraserStep || std::abs(m_ptLast.y - point.y) > kEraserStep) {
            EraseSquare(point);
            m_ptLast = point;
        }
        return;
    }

    DrawSegment(point);
}

void CMainFrame::OnLButtonUp(UINT nFlags, CPoint point)
{
    if ((!m_bPenMode && !m_bCutMode) || !m_bDrawing) {
        CFrameWnd::OnLButtonUp(nFlags, point);
        return;
    }

    if (m_bCutMode) {
        ClientToScreen(&point);
        RunCutoutDialog(point);
    }

    m_bDrawing = FALSE;
    m_pen.DeleteObject();
}

// The second press of a double click starts a stroke with the pen's width
// and colour, whatever the tool.
void CMainFrame::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_bPenMode && !m_bDrawing) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        m_bDrawing = TRUE;
        m_ptLast = ptScreen;
        MakeStrokePen(m_nPenWidth, m_crPenColor);
    }
    CFrameWnd::OnLButtonDblClk(nFlags, point);
}

void CMainFrame::MakeStrokePen(int16_t nWidth, COLORREF crColor)
{
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_INSIDEFRAME, nWidth, crColor);
}

// Shows the eraser window over the square and hides it at once: the
// windows it covered repaint the square without the ink. It stands below
// the always-on-top windows, so their ink stays.
void CMainFrame::EraseSquare(POINT ptScreen)
{
    m_wndEraser.SetWindowPos(&wndNoTopMost, ptScreen.x - kEraserHalf, ptScreen.y - kEraserHalf, kEraserSquare,
        kEraserSquare, SWP_SHOWWINDOW);
    m_wndEraser.ShowWindow(SW_HIDE);
}

// One line segment from the last point, on a context of its own for the
// whole display, leaving the strip's place alone.
void CMainFrame::DrawSegment(POINT ptScreen)
{
    CDC dc;
    if (dc.CreateDC("DISPLAY", NULL, NULL, NULL)) {
        CPen* pOldPen = dc.SelectObject(&m_pen);
        dc.ExcludeClipRect(&m_rcStrip);
        if (!m_bWhiteboard && m_bMarker)
            dc.SetROP2(R2_MASKPEN);
        dc.MoveTo(m_ptLast);
        dc.LineTo(ptScreen);
        if (pOldPen != NULL)
            dc.SelectObject(pOldPen);
    }
    m_ptLast = ptScreen;
}
