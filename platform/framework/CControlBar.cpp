/*
 * Paints a bar's face and border lines, measures the room they take and passes idle-time updates
 * on to the derived bar's OnUpdateCmdUI. Layout, inside area and painting all read m_dwStyle and
 * count each border line as one pixel, so a change to one of them must be made in the others.
 */
#include "platform/framework/CControlBar.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CPaintDC.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

int borderLines(DWORD style, DWORD first, DWORD second)
{
    return ((style & first) ? 1 : 0) + ((style & second) ? 1 : 0);
}

}

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() = default;

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle)
        return;
    m_dwStyle = dwStyle;
    // The style may be set before the window exists; there is nothing to repaint then.
    if (m_hWnd)
        Invalidate();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // With both lines and the default borders of 3, the height is 3 + 3 + 2 = 8. It has no room
    // for elements, which a derived bar must add itself.
    int lines = borderLines(m_dwStyle, CBRS_BORDER_TOP, CBRS_BORDER_BOTTOM);
    return CSize(bStretch ? 32767 : 0, m_cyTopBorder + m_cyBottomBorder + lines);
}

// Shrinks rect in place. With all four lines and the default borders, (0, 0, 100, 30) becomes (9,
// 4, 99, 26); the right side loses only its line, as it has no border width.
void CControlBar::CalcInsideRect(CRect& rect) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (m_dwStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
    rect.left = static_cast<int16_t>(rect.left + m_cxLeftBorder);
    rect.top = static_cast<int16_t>(rect.top + m_cyTopBorder);
    rect.bottom = static_cast<int16_t>(rect.bottom - m_cyBottomBorder);
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    // The face goes first because it covers the whole client area and would wipe out the lines.
    pDC->FillRect(&rect, &face);
    CBrush line(::GetSysColor(COLOR_WINDOWFRAME));
    if (m_dwStyle & CBRS_BORDER_TOP)
        pDC->FillRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), &line);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), &line);
    if (m_dwStyle & CBRS_BORDER_LEFT)
        pDC->FillRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), &line);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        pDC->FillRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), &line);
}

void CControlBar::PostNcDestroy()
{
    // Nothing may touch the object after this, so a derived class must do its own work before
    // calling here.
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    // The bar paints its whole area itself.
    return TRUE;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // A hidden bar is skipped, which saves routing updates for elements nobody sees.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The owner is preferred, so a bar can take its commands from a frame other than the one it
    // sits in.
    auto* target = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner());
    if (!target)
        target = GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}
