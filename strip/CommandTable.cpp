// Where every message and command of the frame goes, the button states of
// the strip, and the hit test that turns a click on the strip into a
// command while pen mode holds the mouse.
#include "frame/MainFrame.h"
#include "res/resource.h"
#include "strip/StripGeometry.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_COMMAND(ID_PEN_MODE, OnPenMode)
ON_UPDATE_COMMAND_UI(ID_PEN_MODE, OnUpdatePenMode)
ON_COMMAND(ID_EDIT_CLEAR_ALL, ClearScreen)
ON_COMMAND(ID_PEN_COLOR, OnPenColor)
ON_COMMAND(ID_PEN_WIDTH, OnPenWidth)
ON_WM_CLOSE()
ON_WM_SETCURSOR()
ON_COMMAND(ID_OPERATION, OnOperation)
ON_UPDATE_COMMAND_UI(ID_OPERATION, OnUpdateOperation)
ON_WM_SIZE()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(ID_ERASER, OnEraser)
ON_UPDATE_COMMAND_UI(ID_ERASER, OnUpdateEraser)
ON_COMMAND(ID_SAVE_SCREEN, OnSaveScreen)
ON_COMMAND(ID_CUT_OUT, OnCutOut)
ON_COMMAND(ID_PAGE_FORWARD, OnPageForward)
ON_COMMAND(ID_PAGE_BACK, OnPageBack)
ON_COMMAND(ID_WHITEBOARD, OnWhiteboard)
ON_COMMAND(ID_PRINT_SCREEN, OnPrintScreen)
ON_COMMAND(ID_MARKER, OnMarker)
ON_UPDATE_COMMAND_UI(ID_MARKER, OnUpdateMarker)
END_MESSAGE_MAP()

void CMainFrame::OnUpdatePenMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bPenMode);
}

void CMainFrame::OnUpdateOperation(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bPenMode);
}

void CMainFrame::OnUpdateEraser(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bPenMode);
    pCmdUI->SetCheck(m_bEraser);
}

void CMainFrame::OnUpdateMarker(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bPenMode);
    pCmdUI->SetCheck(m_bMarker);
}

// The click zones of the pen-mode strip: x 0 to 39 is the pen-mode button
// and its separator; every 23 pixels after that are the next button's,
// starting two pixels into it. The command is posted, so that it runs
// once the mouse handler has returned.
void CMainFrame::PostStripCommand(int16_t x)
{
    int nIndex = x < strip::kLeadWidth ? 0 : (x - strip::kLeadWidth) / strip::kButtonStep + 1;
    if (nIndex >= m_awButtonIds.GetSize())
        return;
    PostMessage(WM_COMMAND, m_awButtonIds.GetAt(nIndex), 0);
}
