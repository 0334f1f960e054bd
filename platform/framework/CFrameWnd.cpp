/*
 * Runs a frame window from creation to the deletion of its object. Create supplies a default
 * window class when none is named, and size changes lead to RecalcLayout, which hands out the
 * client area to the control bars. Commands go to the frame's own map first and then to the
 * application. Closing destroys the window, after which PostNcDestroy deletes the object, unless
 * Create is still running.
 */
#include "platform/framework/CFrameWnd.h"

#include "platform/framework/CControlBar.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWinApp.h"

#include <string>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The program's icon: resource 2, the frame's icon in the program's
// resources.
constexpr UINT FrameIconId = 2;

}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

// Registers the class at first use and keeps its name in the task state. A remembered name counts
// only while GetClassInfo still finds the class; otherwise it is registered anew. The returned
// pointer leads into the task's string, so it lasts until that string changes. NULL means that
// registration failed.
LPCSTR PASCAL CFrameWnd::DefaultClassName()
{
    std::string& known = AfxGetTaskState().frameClassName;
    HINSTANCE instance = AfxGetInstanceHandle();
    if (!known.empty()) {
        WNDCLASS existing {};
        if (::GetClassInfo(instance, known.c_str(), &existing))
            return known.c_str();
    }
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(FrameIconId));
    if (!icon)
        icon = ::LoadIcon(nullptr, IDI_APPLICATION);
    // A class background may be a system colour index plus one in place of a brush; the added one
    // keeps index 0 apart from a null brush.
    LPCSTR name = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)), icon);
    if (!name)
        return nullptr;
    known = name;
    return known.c_str();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The bars and other children paint themselves, and may have done so
    // already: the background goes only where none of them stands.
    int saved = pDC->SaveDC();
    // Hidden children are passed over, so the background is painted where they would stand.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        // GetWindowRect answers in screen coordinates, while the clip region is cut in those of
        // the client area.
        ScreenToClient(&rect);
        pDC->ExcludeClipRect(&rect);
    }
    BOOL erased = CWnd::OnEraseBkgnd(pDC);
    // Restoring the saved state undoes the exclusions, so later drawing through this DC is not
    // clipped by them.
    pDC->RestoreDC(saved);
    return erased;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = DefaultClassName();
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
    LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // While this is set, PostNcDestroy leaves the object alone. Without it, a failed creation
    // could delete the frame and the lines below would write to freed memory.
    m_bInCreate = true;
    BOOL created = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, AfxHwndOf(pParentWnd), nullptr, pContext);
    m_bInCreate = false;
    return created;
}

// Each bar takes a strip off the area that the earlier ones left, so the children's z-order
// decides who gets the corners. In a client area of 640 by 480, a top bar 30 high takes rows 0 to
// 30, a bottom bar 20 high takes 460 to 480, and a left bar after them spans only 30 to 460.
void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    if (!m_hWnd)
        return;
    CRect area;
    GetClientRect(&area);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(child));
        // Children without a permanent wrapper, or that are not control bars, take no space;
        // neither do hidden bars.
        if (!bar || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        CRect place;
        if (align & CBRS_ALIGN_TOP) {
            place.SetRect(area.left, area.top, area.right, area.top + size.cy);
            area.top = place.bottom;
        } else if (align & CBRS_ALIGN_BOTTOM) {
            place.SetRect(area.left, area.bottom - size.cy, area.right, area.bottom);
            area.bottom = place.top;
        } else if (align & CBRS_ALIGN_LEFT) {
            place.SetRect(area.left, area.top, area.left + size.cx, area.bottom);
            area.left = place.right;
        } else if (align & CBRS_ALIGN_RIGHT) {
            place.SetRect(area.right - size.cx, area.top, area.right, area.bottom);
            area.right = place.left;
        } else {
            // A bar with no alignment keeps its place and leaves the area whole.
            continue;
        }
        CRect current;
        bar->GetWindowRect(&current);
        ScreenToClient(&current);
        // A bar already in place is not moved, which spares it needless window messages.
        if (current != place)
            bar->SetWindowPos(
                nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    BringWindowToTop();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The application is asked only after the frame's own handlers declined; with no application
    // the command stays unhandled.
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnUpdateControlBars(BOOL bDisableIfNoHndler)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(child));
        if (bar && (bar->GetStyle() & WS_VISIBLE))
            bar->OnUpdateCmdUI(this, bDisableIfNoHndler);
    }
}

// The object frees itself here, so a frame whose window outlives Create must come from new, and
// nothing may touch it after this call.
void CFrameWnd::PostNcDestroy()
{
    if (m_bInCreate)
        return;
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, so the bars keep their places until the next
    // size.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    CWnd::OnDestroy();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    return 0;
}
