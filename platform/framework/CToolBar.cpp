/*
 * Lays out, draws and tracks a row of buttons, each with a command id, a style and an image. A
 * press captures the mouse, and a release over the same button sends its command to the owner. On
 * update rounds, command handlers set the button states through CToolCmdUI. A change counter ties
 * these together: edits from outside and mouse tracking raise it, updates do not, and while it
 * stands still an update round can skip buttons without an update handler.
 */
#include "platform/framework/CToolBar.h"

#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowCreation.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

// In pixels. A separator has no image and keeps its width in iImage instead.
constexpr int SeparatorWidth = 8;

// A button's style once enabled or disabled: a disabled button is never
// shown pressed.
UINT enabledStyle(UINT style, BOOL bOn)
{
    // Other bits survive: a checked and pressed button that is disabled becomes checked and
    // disabled.
    style &= ~TBBS_DISABLED;
    return bOn ? style : (style | TBBS_DISABLED) & ~TBBS_PRESSED;
}

}

// The state of one tool bar element as its command update sets it. Every
// idle round sets each element's state again, mostly to what it shows:
// the element is found once, and an unchanged style costs the compare.
class CToolCmdUI final : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        if (CToolBar::Element* element = bar().elementAt(m_nIndex))
            bar().showUpdate(m_nIndex, *element, enabledStyle(element->nStyle, bOn));
    }
    void SetCheck(int nCheck) override
    {
        CToolBar::Element* element = bar().elementAt(m_nIndex);
        if (!element)
            return;
        // Checked and indeterminate exclude each other, so both are cleared first; a check value
        // other than 1 or 2 leaves neither.
        UINT style = element->nStyle & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        bar().showUpdate(m_nIndex, *element, style);
    }

private:
    // The cast relies on OnUpdateCmdUI having stored the bar in m_pOther before a handler runs.
    CToolBar& bar() const { return *static_cast<CToolBar*>(m_pOther); }
};

CToolBar::CToolBar()
{
    m_cyTopBorder = 3;
    m_cyBottomBorder = 3;
}

CToolBar::~CToolBar() = default;

LPCSTR PASCAL CToolBar::ClassName()
{
    static const char name[] = "AfxControlBar";
    return afx::registerFrameworkClass(name, 0, ::LoadCursor(nullptr, IDC_ARROW)) ? name : nullptr;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    constexpr DWORD BarStyles = CBRS_ALIGN_ANY | CBRS_BORDER_ANY;
    // The bar's own alignment and border bits are kept here and removed from the window style.
    // They must be stored before CalcFixedLayout, which counts the border lines from them.
    m_dwStyle = dwStyle & BarStyles;
    SetOwner(pParentWnd);
    LPCSTR className = ClassName();
    if (!className)
        return FALSE;
    CRect rect;
    pParentWnd->GetClientRect(&rect);
    // Supplies the height alone; the width comes from the parent's client area.
    CSize size = CalcFixedLayout(FALSE, TRUE);
    return CreateEx(0, className, nullptr, dwStyle & ~BarStyles, 0, 0, rect.Width(), size.cy, pParentWnd->m_hWnd,
        reinterpret_cast<HMENU>(static_cast<uintptr_t>(nID)));
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Images lie side by side in one bitmap: 160 pixels at 16 each make 10. A width of zero would
    // divide by zero, so it counts as no images.
    m_nImages = m_sizeImage.cx > 0 ? m_images.Width() / m_sizeImage.cx : 0;
    if (m_images.IsLoaded())
        m_images.SetButtonSize(m_sizeButton);
    // With a fixed height the borders depend on the button height, so they are worked out again.
    if (m_cyHeight)
        SetHeight(m_cyHeight);
    if (m_hWnd)
        Invalidate();
}

void CToolBar::SetHeight(int cyHeight)
{
    m_cyHeight = cyHeight;
    int inside = cyHeight - ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0) - ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    // What the button leaves over is split between the borders, the odd pixel going to the top:
    // height 32 with two border lines and a 23-pixel button leaves 7, so 4 above and 3 below. A
    // button taller than the bar gets no borders.
    int spare = std::max(inside - m_sizeButton.cy, 0);
    m_cyBottomBorder = spare / 2;
    m_cyTopBorder = spare - m_cyBottomBorder;
    if (m_hWnd)
        Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // A height given to SetHeight wins. Otherwise the parts are added up: 3 + 22 + 3 and two
    // border lines make 30.
    if (m_cyHeight)
        return CSize(bStretch ? 32767 : 0, m_cyHeight);
    int lines = ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0) + ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    return CSize(bStretch ? 32767 : 0, m_cyTopBorder + m_sizeButton.cy + m_cyBottomBorder + lines);
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName)
{
    // Resources are found by number here, so a name given as text is refused.
    if (!IS_INTRESOURCE(lpszResourceName))
        return FALSE;
    return LoadBitmap(static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszResourceName)));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    if (!m_images.Load(nIDResource))
        return FALSE;
    m_images.SetButtonSize(m_sizeButton);
    m_nImages = m_sizeImage.cx > 0 ? m_images.Width() / m_sizeImage.cx : 0;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    // With a null id array the elements stay in their default state, to be filled in by
    // SetButtonInfo.
    m_elements.assign(static_cast<size_t>(nIDCount), Element {});
    // Makes the remembered update routes out of date, so the next update visits all the elements.
    ++m_nElementChanges;
    int image = 0;
    for (int i = 0; lpIDArray && i < nIDCount; ++i) {
        Element& element = m_elements[static_cast<size_t>(i)];
        element.nID = lpIDArray[i];
        if (element.nID == ID_SEPARATOR) {
            element.nStyle = TBBS_SEPARATOR;
            element.iImage = SeparatorWidth;
        } else {
            element.nStyle = TBBS_BUTTON;
            // Separators use up no image: a button, a separator and a button get image 0, width 8
            // and image 1.
            element.iImage = image++;
        }
    }
    m_nCount = nIDCount;
    // A tracked index would refer to the old elements.
    m_iButtonCapture = -1;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

// Returns the first match when several elements share an id.
int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].nID == nIDFind)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_elements[static_cast<size_t>(nIndex)].nID;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        *lpRect = CRect();
        return;
    }
    CRect inside;
    if (m_hWnd)
        GetClientRect(&inside);
    CalcInsideRect(inside);
    int x = inside.left;
    // Needs no end test, because the index was checked above and is reached.
    for (int i = 0;; ++i) {
        const Element& element = m_elements[static_cast<size_t>(i)];
        int width = (element.nStyle & TBBS_SEPARATOR) ? element.iImage : m_sizeButton.cx;
        if (i == nIndex) {
            *lpRect = CRect(x, inside.top, x + width, inside.top + m_sizeButton.cy);
            return;
        }
        // Neighbours share a one-pixel edge: buttons 24 wide starting at 6 stand at 6, 29 and 52.
        x += width - 1;
    }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    const Element& element = m_elements[static_cast<size_t>(nIndex)];
    nID = element.nID;
    nStyle = element.nStyle;
    iImage = element.iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Element& element = m_elements[static_cast<size_t>(nIndex)];
    // Later elements shift if a separator's width changes or if the element turns into or out of a
    // separator. A new image on a plain button moves nothing.
    bool moves = ((element.nStyle | nStyle) & TBBS_SEPARATOR) && element.iImage != iImage;
    moves = moves || ((element.nStyle ^ nStyle) & TBBS_SEPARATOR);
    CRect before;
    // Taken before the edit, though the left edge depends on earlier elements alone and stays
    // valid afterwards.
    GetItemRect(nIndex, &before);
    element.nID = nID;
    element.nStyle = nStyle;
    element.iImage = iImage;
    ++m_nElementChanges;
    // The press being tracked belonged to the old button, so its release must not send the new
    // command.
    if (m_iButtonCapture == nIndex)
        m_iButtonCapture = -1;
    if (!m_hWnd)
        return;
    if (moves) {
        // The elements to the right move with a new width.
        CRect rest;
        GetClientRect(&rest);
        rest.left = before.left;
        InvalidateRect(&rest, FALSE);
    } else {
        InvalidateElement(nIndex);
    }
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_elements[static_cast<size_t>(nIndex)].nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    setStyle(nIndex, nStyle);
}

void CToolBar::setStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_elements[static_cast<size_t>(nIndex)].nStyle == nStyle)
        return;
    // Raised for changes made outside the update pass, such as a press, so that the next round
    // checks the buttons again. Updates call showUpdate directly and leave the counter alone.
    ++m_nElementChanges;
    showUpdate(nIndex, nStyle);
}

void CToolBar::showUpdate(int nIndex, UINT nStyle)
{
    if (Element* element = elementAt(nIndex))
        showUpdate(nIndex, *element, nStyle);
}

void CToolBar::InvalidateElement(int nIndex)
{
    if (!m_hWnd)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect, FALSE);
}

// The first match wins, so the pixel column two buttons share belongs to the left one. Separators
// are not hit.
int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_elements[static_cast<size_t>(i)].nStyle & TBBS_SEPARATOR)
            continue;
        CRect rect;
        GetItemRect(i, &rect);
        if (rect.PtInRect(point))
            return i;
    }
    return -1;
}

// Every idle round runs it for each element with an update handler. The
// route was asked for the element's command, and the elements stand as
// they were when it was: its id is the element's.
inline void CToolBar::updateElement(
    CToolCmdUI& state, CFrameWnd* pTarget, BOOL bDisableIfNoHndler, size_t index, const afx::CommandRoute& route)
{
    state.m_nIndex = static_cast<UINT>(index);
    state.m_nID = route.nID;
    if (route.hasUpdateHandler) {
        // When the handler did not run, the button falls back to being enabled exactly if its
        // command has a handler. Enable looks the element up again, as a handler may have replaced
        // the elements.
        if (!afx::CommandRoutes::runUpdateHandler(route, pTarget, state) && bDisableIfNoHndler)
            state.Enable(route.hasHandler);
    } else if (bDisableIfNoHndler) {
        const Element& element = m_elements[index];
        // Skips the call when the button already shows the right state.
        if (enabledStyle(element.nStyle, route.hasHandler) != element.nStyle)
            state.Enable(route.hasHandler);
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // Settled means that a full pass was completed for this target, this disabling mode and this
    // counter value.
    if (!m_routes.isSettled(pTarget, bDisableIfNoHndler, m_nElementChanges)) {
        updateElements(state, pTarget, bDisableIfNoHndler, 0);
        return;
    }
    // Without an update handler a button's state is only whether its
    // command has a handler, which the maps fix for the whole run: since
    // the last full pass left every button showing that, and nothing but
    // the updates changed a button, only the update handlers run.
    const unsigned changes = m_nElementChanges;
    for (size_t i : m_routes.updated()) {
        updateElement(state, pTarget, bDisableIfNoHndler, i, m_routes.routeAt(i));
        // Compared after each handler, since the stored routes describe the elements as they were
        // before the change. The pass that follows starts past 0 and therefore does not settle, so
        // the next round begins with a complete one.
        if (m_nElementChanges != changes) {
            // A handler changed the buttons: the rest get a full pass.
            updateElements(state, pTarget, bDisableIfNoHndler, i + 1);
            return;
        }
    }
}

void CToolBar::updateElements(CToolCmdUI& state, CFrameWnd* pTarget, BOOL bDisableIfNoHndler, size_t first)
{
    const unsigned changes = m_nElementChanges;
    std::vector<size_t> updated;
    for (size_t i = first; i < static_cast<size_t>(GetCount()); ++i) {
        // Not used after updateElement, since a handler may call SetButtons and replace the
        // elements; the loop asks for the count again for the same reason.
        const Element& element = m_elements[i];
        if (element.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = element.nID;
        const afx::CommandRoute& route = m_routes.routeOf(pTarget, i, state);
        if (route.hasUpdateHandler)
            updated.push_back(i);
        updateElement(state, pTarget, bDisableIfNoHndler, i, route);
    }
    // Settles after a pass that covered the bar from the start and saw no change. Otherwise
    // elements already visited could keep an outdated state that later rounds would skip.
    if (first == 0 && m_nElementChanges == changes)
        m_routes.settle(pTarget, bDisableIfNoHndler, m_nElementChanges, std::move(updated));
}

void CToolBar::DrawElement(CDC* pDC, int nIndex)
{
    const Element& element = m_elements[static_cast<size_t>(nIndex)];
    // A separator is just a gap, and its iImage is a width that must not be used as an image
    // number.
    if (element.nStyle & TBBS_SEPARATOR)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    m_images.DrawButton(pDC, rect, element.nStyle, element.iImage, m_sizeImage);
}

void CToolBar::DoPaint(CDC* pDC)
{
    // The base class paints first so that the buttons lie on top.
    CControlBar::DoPaint(pDC);
    for (int i = 0; i < GetCount(); ++i)
        DrawElement(pDC, i);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    int index = HitTest(point);
    if (index < 0 || (GetButtonStyle(index) & TBBS_DISABLED)) {
        Default();
        return;
    }
    m_iButtonCapture = index;
    // With the mouse captured, moves and the release arrive even outside the bar.
    SetCapture();
    setStyle(index, GetButtonStyle(index) | TBBS_PRESSED);
    // Paints the pressed look at once instead of when the message queue runs empty.
    UpdateWindow();
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0) {
        Default();
        return;
    }
    CRect rect;
    GetItemRect(m_iButtonCapture, &rect);
    UINT style = GetButtonStyle(m_iButtonCapture);
    // Dragging off the button shows it released, and dragging back shows it pressed again; the
    // tracking goes on either way.
    UINT wanted = rect.PtInRect(point) ? (style | TBBS_PRESSED) : (style & ~TBBS_PRESSED);
    if (wanted != style) {
        setStyle(m_iButtonCapture, wanted);
        UpdateWindow();
    }
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0) {
        Default();
        return;
    }
    int index = m_iButtonCapture;
    // Cleared before the capture is released, so that messages caused by the release find no press
    // in progress.
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The release point decides, whether or not a move reported it first.
    CRect rect;
    GetItemRect(index, &rect);
    UINT style = GetButtonStyle(index) & ~TBBS_PRESSED;
    // A release elsewhere, or on a button disabled during the press, restores the look and sends
    // no command.
    if (!rect.PtInRect(point) || (style & TBBS_DISABLED)) {
        setStyle(index, style);
        return;
    }
    // The check is flipped before the command goes out, so its handler sees the new state.
    if (style & TBBS_CHECKBOX)
        style ^= TBBS_CHECKED;
    setStyle(index, style);
    UpdateWindow();

    UINT id = GetItemID(index);
    CWnd* owner = GetOwner();
    if (!owner)
        return;
    // Handles and the frame pointer are saved before the command runs, because its handler may
    // destroy this bar or the owner. Afterwards they are looked up and compared before a member is
    // touched.
    HWND self = m_hWnd;
    HWND ownerWnd = owner->m_hWnd;
    // Null for an owner that is not a frame; the command is still sent, but no update follows.
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, owner);
    if (id != 0)
        ::SendMessage(ownerWnd, WM_COMMAND, id, 0);
    // The command may have changed what the elements show; it may also have
    // destroyed the bar or its frame.
    if (frame && AfxFindAttachedWindow(self) == this && AfxFindAttachedWindow(ownerWnd) == frame)
        OnUpdateCmdUI(frame, TRUE);
}

// Ends a press without sending its command and shows the button released. Does nothing when no
// button is tracked.
void CToolBar::cancelTracking()
{
    if (m_iButtonCapture < 0)
        return;
    int index = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    setStyle(index, GetButtonStyle(index) & ~TBBS_PRESSED);
}

void CToolBar::OnCancelMode()
{
    cancelTracking();
    Default();
}

void CToolBar::OnSysColorChange()
{
    // The images are reloaded before the repaint, so that it draws them in the new colours.
    m_images.Reload();
    Invalidate();
    Default();
}
