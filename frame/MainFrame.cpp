#include "frame/MainFrame.h"

#include "res/resource.h"

namespace {

// The tool bar's elements as they are created. The strip layouts later
// overwrite them in place; the bar keeps exactly this many elements.
const UINT kInitialElements[] = {
    ID_OPERATION,
    ID_SEPARATOR,
    ID_PEN_MODE,
    ID_APP_ABOUT,
    ID_ERASER,
    ID_PEN_WIDTH,
    ID_PEN_COLOR,
    ID_EDIT_CLEAR_ALL,
    ID_SEPARATOR,
    ID_SEPARATOR,
    ID_SEPARATOR,
    ID_SEPARATOR,
    ID_SEPARATOR,
};
constexpr int kElementCount = sizeof(kInitialElements) / sizeof(kInitialElements[0]);
static_assert(kElementCount == 13);

constexpr DWORD kStripStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP;
constexpr DWORD kHelperWindowStyle = WS_POPUP | WS_VISIBLE;
constexpr int kToolBarHeight = 24;
constexpr int kEraserWindowSize = 16;

}

CMainFrame::CMainFrame()
{
    CRect rcDesktop;
    GetDesktopWindow()->GetWindowRect(&rcDesktop);
    m_cxScreen = rcDesktop.right;
    m_cyScreen = rcDesktop.bottom;

    m_cyStrip = 24;

    m_bPenMode = FALSE;
    m_bMarker = FALSE;
    m_bDrawing = FALSE;
    m_bCutMode = FALSE;
    m_bEraser = FALSE;
    m_bBandShown = FALSE;
    m_nCursorId = IDC_PEN;

    LoadSettings();

    m_bWhiteboard = FALSE;

    // The strip layout run by the first WM_SIZE gives the window its real
    // place and size, so the rectangle passed here does not matter. A
    // failed creation leaves the object without a window, for the
    // application to delete.
    Create(NULL, "ORVEN", kStripStyle, m_rcStrip, NULL, NULL, WS_EX_TOPMOST);
}

CMainFrame::~CMainFrame()
{
    m_wndEraser.DestroyWindow();
    m_wndWhiteboard.DestroyWindow();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    if (!m_wndToolBar.Create(this, kToolBarStyle, AFX_IDW_TOOLBAR))
        return -1;
    if (!m_wndToolBar.LoadBitmap(IDR_MAINFRAME))
        return -1;
    if (!m_wndToolBar.SetButtons(kInitialElements, kElementCount))
        return -1;
    m_wndToolBar.SetHeight(kToolBarHeight);

    // No background brush: showing these windows erases nothing. No
    // cursor: the cursor stays as it is over them.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_CLASSDC | CS_GLOBALCLASS);

    m_wndEraser.CreateEx(
        0, lpszClass, "Orven Eraser", kHelperWindowStyle, 0, 0, kEraserWindowSize, kEraserWindowSize, NULL, NULL, NULL);
    m_wndEraser.ShowWindow(SW_HIDE);

    m_wndWhiteboard.CreateEx(
        0, lpszClass, "Orven WB", kHelperWindowStyle, 0, 0, m_cxScreen, m_cyScreen, NULL, NULL, NULL);
    m_wndWhiteboard.ShowWindow(SW_HIDE);

    m_bStripShown = TRUE;
    return 0;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);

    if (nType == SIZE_MINIMIZED)
        SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    else if (nType == SIZE_RESTORED && !m_bPenMode)
        LayoutNormalStrip();
}

void CMainFrame::OnClose()
{
    // Ink lies on the screen, not in a window: leave none behind.
    if (m_bWhiteboard)
        ClearScreen();
    CFrameWnd::OnClose();
}
