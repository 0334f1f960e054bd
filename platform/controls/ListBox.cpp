/*
 * Drives a single-selection list from its window messages, which handle() turns into calls that
 * change the items, the selection and the first shown row. WM_CREATE has to come first: it tells a
 * plain list from a combo box's drop-down list, and m_comboBox then switches the mouse,
 * notification and colour paths. Selection by message goes through select(), which tells nobody,
 * while the keys and a plain list's mouse go through selectByUser(), which scrolls and may notify.
 * Adding or removing items ends in itemsChanged(), which brings the first row, the scroll bar and
 * the picture back into line.
 */
#include "platform/controls/ListBox.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace controls {

namespace {

    constexpr int TextIndent = 2; // pixels between the client edge and an item's text

    std::string textOf(LPCSTR text)
    {
        return text ? std::string(text) : std::string();
    }

    // The right and bottom edges lie outside, so adjoining rectangles share no point.
    bool inside(const RECT& rect, POINT point)
    {
        return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
    }

}

ListBox::ListBox(HWND window)
    : m_window(window)
{
}

LONG ListBox::style() const
{
    return GetWindowLong(m_window, GWL_STYLE);
}

bool ListBox::notifies() const
{
    return m_comboBox || (style() & LBS_NOTIFY);
}

// A combo box, when there is one, hears in place of the parent. wParam carries the control ID in
// its low word and the code in its high word; lParam is the list's window.
void ListBox::notify(WORD code)
{
    HWND target = m_comboBox ? m_comboBox : GetParent(m_window);
    if (target)
        SendMessage(target, WM_COMMAND, static_cast<WPARAM>(MAKELONG(GetDlgCtrlID(m_window), code)),
            reinterpret_cast<LPARAM>(m_window));
}

LRESULT ListBox::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        char name[16] = {};
        GetClassName(m_window, name, sizeof name);
        // Only the drop-down class takes its creation parameter as the combo box's window; for a
        // plain list the parameter is ignored. Class names compare without regard to case.
        if (strcasecmp(name, DropListClassName) == 0)
            m_comboBox = static_cast<HWND>(create->lpCreateParams);
        m_hasScrollBar = (style() & WS_VSCROLL) != 0;
        {
            WindowContext context(m_window, m_font);
            // At least 1, because rows are found by dividing by this height.
            m_itemHeight = std::max(1, textHeight(context.dc()));
        }
        updateScrollBar();
        return 0;
    }
    case WM_PAINT:
        return paintWindow(m_window, [this](HDC dc) { paint(dc); });
    // paint() fills the whole client area itself, so nothing needs erasing first.
    case WM_ERASEBKGND:
        return TRUE;
    // Keeps a dialog from using the arrow keys and typed characters for its own navigation.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        m_focused = true;
        repaintNow(m_window);
        notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        stopTracking();
        repaintNow(m_window);
        notify(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        repaintNow(m_window);
        return 0;
    case WM_SIZE:
        // A taller list may have room for more rows than remain below m_top: with 10 items,
        // growing from 4 to 7 visible rows pulls a top of 6 back to 3.
        setTop(m_top);
        updateScrollBar();
        return 0;
    case WM_SETFONT:
        return setControlFont(m_window, m_font, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (m_comboBox)
            onDropListPress(MAKEPOINT(lParam));
        else
            onButtonDown(MAKEPOINT(lParam));
        if (message == WM_LBUTTONDBLCLK && !m_comboBox && notifies() && IsWindow(m_window))
            notify(LBN_DBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(MAKEPOINT(lParam));
        return 0;
    case WM_LBUTTONUP:
        onButtonUp(MAKEPOINT(lParam));
        return 0;
    case WM_CANCELMODE:
        stopTracking();
        return 0;
    case WM_KEYDOWN:
        onKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        onChar(static_cast<uint32_t>(wParam));
        return 0;
    case WM_VSCROLL:
        onScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case LB_ADDSTRING:
        return addString(reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING:
        // The index is the low 16 bits of wParam read as signed, so 0xFFFF arrives as -1, which
        // inserts at the end.
        return insertString(static_cast<int16_t>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING:
        return deleteString(static_cast<int16_t>(wParam));
    case LB_RESETCONTENT:
        resetContent();
        return 0;
    case LB_GETCOUNT:
        return m_items.count();
    // With nothing selected this is -1, the same value as LB_ERR.
    case LB_GETCURSEL:
        return m_selected;
    case LB_SETCURSEL: {
        int index = static_cast<int16_t>(wParam);
        // An index outside the list, -1 included, clears the selection and answers LB_ERR. The
        // parent is not notified of a selection made by message.
        if (!m_items.contains(index))
            index = -1;
        select(index);
        if (index >= 0)
            ensureVisible(index);
        return index >= 0 ? index : LB_ERR;
    }
    case LB_GETSEL: {
        int index = static_cast<int16_t>(wParam);
        return m_items.contains(index) ? (index == m_selected ? 1 : 0) : LB_ERR;
    }
    case LB_GETTEXT:
        return getText(static_cast<int16_t>(wParam), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN: {
        int index = static_cast<int16_t>(wParam);
        return m_items.contains(index) ? static_cast<LRESULT>(m_items.at(index).text.size()) : LB_ERR;
    }
    case LB_FINDSTRING:
        return m_items.findPrefix(static_cast<int16_t>(wParam), textOf(reinterpret_cast<LPCSTR>(lParam)));
    case LB_FINDSTRINGEXACT:
        return m_items.findExact(static_cast<int16_t>(wParam), textOf(reinterpret_cast<LPCSTR>(lParam)));
    case LB_SELECTSTRING:
        return selectString(static_cast<int16_t>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        if (!m_items.contains(static_cast<int16_t>(wParam)))
            return LB_ERR;
        setTop(static_cast<int16_t>(wParam));
        return 0;
    case LB_GETITEMRECT:
        return getItemRect(static_cast<int16_t>(wParam), reinterpret_cast<RECT*>(lParam));
    case LB_GETITEMDATA: {
        int index = static_cast<int16_t>(wParam);
        return m_items.contains(index) ? static_cast<LRESULT>(m_items.at(index).data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int index = static_cast<int16_t>(wParam);
        if (!m_items.contains(index))
            return LB_ERR;
        m_items.setData(index, static_cast<DWORD>(lParam));
        return 0;
    }
    // No caret is kept apart from the selection; with nothing selected it reads as item 0.
    case LB_GETCARETINDEX:
        return std::max(m_selected, 0);
    case LB_SETCARETINDEX:
        return m_items.contains(static_cast<int16_t>(wParam)) ? 0 : LB_ERR;
    case LB_GETITEMHEIGHT:
        return m_itemHeight;
    case LB_SETITEMHEIGHT:
        // A height of 0 would make visibleCount() and itemAt() divide by zero.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        m_itemHeight = LOWORD(lParam);
        // Another height changes how many rows fit, so the first row and the scroll range have to
        // be worked out again.
        itemsChanged();
        return 0;
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
        return LB_ERR; // only lists with several selections answer these
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

// Counts whole rows, but at least one: a client height of 100 with rows of 16 gives 6, and the 4
// pixels left over show part of a seventh.
int ListBox::visibleCount() const
{
    return std::max(1, clientRect(m_window).bottom / m_itemHeight);
}

// The furthest first row that still fills the list: 10 items with 6 visible give 4. It is 0 when
// all items fit.
int ListBox::topLimit() const
{
    return std::max(0, m_items.count() - visibleCount());
}

// Relative to the client area and the current scroll position, so an item scrolled off the top
// gets a negative top.
RECT ListBox::itemRect(int index) const
{
    RECT client = clientRect(m_window);
    int top = (index - m_top) * m_itemHeight;
    return { 0, static_cast<int16_t>(top), client.right, static_cast<int16_t>(top + m_itemHeight) };
}

int ListBox::itemAt(POINT point) const
{
    RECT client = clientRect(m_window);
    // This has to come before the division, which rounds towards zero: y = -5 would otherwise
    // count as the first shown row.
    if (!inside(client, point))
        return -1;
    int index = m_top + point.y / m_itemHeight;
    return m_items.contains(index) ? index : -1;
}

// Callers may pass a row out of range, as it is clamped here. When the top stays the same there is
// no repaint, so a change of the rows themselves needs itemsChanged().
void ListBox::setTop(int top)
{
    top = std::clamp(top, 0, topLimit());
    if (top == m_top)
        return;
    m_top = top;
    if (m_hasScrollBar)
        SetScrollPos(m_window, SB_VERT, m_top, TRUE);
    repaintNow(m_window);
}

// Scrolls no further than needed: with 6 rows visible from row 0, item 9 asks for a top of 9 - 6 +
// 1 = 4.
void ListBox::ensureVisible(int index)
{
    if (index < m_top)
        setTop(index);
    else if (index >= m_top + visibleCount())
        setTop(index - visibleCount() + 1);
}

void ListBox::updateScrollBar()
{
    if (!m_hasScrollBar)
        return;
    // The range ends at topLimit(), so a thumb position is a first row and onScroll() can hand it
    // to setTop() as it is.
    SetScrollRange(m_window, SB_VERT, 0, topLimit(), TRUE);
    SetScrollPos(m_window, SB_VERT, m_top, TRUE);
}

bool ListBox::select(int index)
{
    if (index == m_selected)
        return false;
    m_selected = index;
    repaintNow(m_window);
    return true;
}

// Accepts the -1 of itemAt() or of a failed search and does nothing with it. The notification goes
// last, once selection and scroll position are settled. A drop-down list sends none here, because
// it reports the finished pick with DropListPicked.
void ListBox::selectByUser(int index)
{
    if (!m_items.contains(index))
        return;
    ensureVisible(index);
    if (select(index) && notifies() && !m_comboBox)
        notify(LBN_SELCHANGE);
}

LRESULT ListBox::addString(LPCSTR text)
{
    int index = m_items.add(textOf(text), (style() & LBS_SORT) ? Sorting::Sorted : Sorting::Unsorted);
    // A new item at or before the selected one pushes that one down a row, so the index follows
    // it. With nothing selected, -1 is below every index and stays.
    if (m_selected >= index)
        ++m_selected;
    itemsChanged();
    return index;
}

// The item lands where the caller asks, whatever LBS_SORT says.
LRESULT ListBox::insertString(int index, LPCSTR text)
{
    int inserted = m_items.insert(index, textOf(text));
    if (inserted < 0)
        return LB_ERR;
    if (m_selected >= inserted)
        ++m_selected;
    itemsChanged();
    return inserted;
}

LRESULT ListBox::deleteString(int index)
{
    if (!m_items.contains(index))
        return LB_ERR;
    m_items.remove(index);
    // Deleting the selected item leaves nothing selected. Deleting one above it shifts the index:
    // with 4 selected, removing item 2 makes it 3.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    itemsChanged();
    return m_items.count();
}

void ListBox::resetContent()
{
    m_items.clear();
    m_selected = -1;
    m_top = 0;
    itemsChanged();
}

// Clamps m_top directly because setTop() returns early when the top is unchanged, and here the
// rows and the scroll range need refreshing even then.
void ListBox::itemsChanged()
{
    m_top = std::clamp(m_top, 0, topLimit());
    updateScrollBar();
    repaintNow(m_window);
}

LRESULT ListBox::getText(int index, LPSTR buffer) const
{
    if (!m_items.contains(index) || !buffer)
        return LB_ERR;
    const std::string& text = m_items.at(index).text;
    // The terminating null is copied too, so the buffer needs one byte more than LB_GETTEXTLEN
    // answers; the returned length leaves it out.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT ListBox::getItemRect(int index, RECT* rect) const
{
    if (!rect || !m_items.contains(index))
        return LB_ERR;
    *rect = itemRect(index);
    return LB_OKAY;
}

LRESULT ListBox::selectString(int after, LPCSTR prefix)
{
    int index = m_items.findPrefix(after, textOf(prefix));
    // A failed search leaves the selection as it was.
    if (index < 0)
        return LB_ERR;
    select(index);
    ensureVisible(index);
    return index;
}

void ListBox::onButtonDown(POINT point)
{
    if (GetFocus() != m_window)
        SetFocus(m_window);
    // Handlers that run during SetFocus() may send the focus elsewhere; the press then starts no
    // drag.
    if (GetFocus() != m_window)
        return;
    m_tracking = true;
    SetCapture(m_window);
    selectByUser(itemAt(point));
}

// Sorts a press into three cases: on the rows, outside the window, or on the window's frame. The
// rows are tested in client coordinates and the window in screen coordinates, so both forms of the
// point are needed. A press on the rows only highlights; onButtonUp() reports the pick.
void ListBox::onDropListPress(POINT point)
{
    RECT window;
    GetWindowRect(m_window, &window);
    POINT screen = point;
    ClientToScreen(m_window, &screen);
    if (inside(clientRect(m_window), point)) {
        m_tracking = true;
        select(itemAt(point));
        return;
    }
    if (!inside(window, screen)) {
        notify(DropListDismissed);
        return;
    }
    // The press is on the list's own scroll bar: let the bar track it,
    // then hold the mouse again while the list is still shown.
    LPARAM where = MAKELPARAM(screen.x, screen.y);
    // Non-client messages carry screen coordinates. The capture is given up before the bar gets
    // the press, and the list may be hidden or destroyed by the time that call returns, hence the
    // test before taking the mouse back.
    auto hit = static_cast<WPARAM>(SendMessage(m_window, WM_NCHITTEST, 0, where));
    ReleaseCapture();
    SendMessage(m_window, WM_NCLBUTTONDOWN, hit, where);
    if (IsWindow(m_window) && IsWindowVisible(m_window))
        SetCapture(m_window);
}

void ListBox::onMouseMove(POINT point)
{
    if (m_comboBox) {
        // A shown drop-down list follows the mouse over it.
        if (int index = itemAt(point); index >= 0)
            select(index);
        return;
    }
    if (!m_tracking)
        return;
    RECT client = clientRect(m_window);
    // Above the list counts as one row before the top, spelled out because a small negative y
    // divided by the height gives 0. Below it counts as the row after the last whole one, so a
    // move there scrolls by one: top 3 with 6 visible asks for item 9, which makes the top 4.
    int index = m_top + (point.y < 0 ? -1 : point.y / m_itemHeight);
    if (point.y >= client.bottom)
        index = m_top + visibleCount();
    selectByUser(std::clamp(index, 0, m_items.count() - 1));
}

void ListBox::onButtonUp(POINT point)
{
    if (!m_comboBox) {
        stopTracking();
        return;
    }
    // The capture is not released here, since a drop-down list holds the mouse for as long as it
    // is shown.
    m_tracking = false;
    // A release over an item picks it, whether the press was on the list
    // or on the combo box that dropped it.
    if (itemAt(point) >= 0)
        notify(DropListPicked);
}

// A button release, a lost focus and WM_CANCELMODE can each end a drag, so a second call does
// nothing.
void ListBox::stopTracking()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    releaseCaptureOf(m_window);
}

void ListBox::onKeyDown(UINT key)
{
    int last = m_items.count() - 1;
    if (last < 0)
        return;
    // A page is one row less than fits, which keeps one row in common between pages: 8 visible
    // rows move by 7.
    int page = std::max(1, visibleCount() - 1);
    // This is -1 with nothing selected: the arrows then pick the first item, and Page Down counts
    // from it.
    int from = m_selected;
    switch (key) {
    case VK_UP:
        selectByUser(from < 0 ? 0 : std::max(0, from - 1));
        break;
    case VK_DOWN:
        selectByUser(from < 0 ? 0 : std::min(last, from + 1));
        break;
    case VK_PRIOR:
        selectByUser(std::max(0, from - page));
        break;
    case VK_NEXT:
        selectByUser(std::min(last, std::max(from, 0) + page));
        break;
    case VK_HOME:
        selectByUser(0);
        break;
    case VK_END:
        selectByUser(last);
        break;
    default:
        break;
    }
}

void ListBox::onChar(uint32_t codePoint)
{
    if (codePoint <= 0x20 || codePoint == 0x7F || codePoint > 0x10FFFF)
        return;
    // The search begins after the selected item and wraps round, so typing one letter repeatedly
    // steps through the items that start with it.
    selectByUser(m_items.findPrefix(m_selected, utf8::encode(codePoint)));
}

// setTop() clamps, so no request needs its own bounds check. The position matters only for the two
// thumb requests.
void ListBox::onScroll(int request, int position)
{
    switch (request) {
    case SB_LINEUP:
        setTop(m_top - 1);
        break;
    case SB_LINEDOWN:
        setTop(m_top + 1);
        break;
    case SB_PAGEUP:
        setTop(m_top - std::max(1, visibleCount() - 1));
        break;
    case SB_PAGEDOWN:
        setTop(m_top + std::max(1, visibleCount() - 1));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        setTop(position);
        break;
    case SB_TOP:
        setTop(0);
        break;
    case SB_BOTTOM:
        setTop(topLimit());
        break;
    default:
        break;
    }
}

void ListBox::paint(HDC dc)
{
    HGDIOBJ previousFont = SelectObject(dc, fontOrSystem(m_font));
    RECT client = clientRect(m_window);
    // For a drop-down list the colours are asked of the combo box's parent, not of the combo box.
    HWND colorsTarget = m_comboBox ? GetParent(m_comboBox) : GetParent(m_window);
    ControlColors colors(colorsTarget, m_window, dc, parentColorsMessage(CTLCOLOR_LISTBOX));
    FillRect(dc, &client, colors.brush());
    // Read before the loop, which overwrites the DC's text colour row by row.
    COLORREF normal = IsWindowEnabled(m_window) ? GetTextColor(dc) : systemColor(COLOR_GRAYTEXT);
    SetBkMode(dc, TRANSPARENT);
    // One row beyond the whole ones, so that a partly visible last row is drawn too.
    int end = std::min(m_items.count(), m_top + visibleCount() + 1);
    for (int index = m_top; index < end; ++index) {
        RECT rect = itemRect(index);
        bool selected = index == m_selected;
        if (selected)
            fillSolid(dc, rect, systemColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, selected ? systemColor(COLOR_HIGHLIGHTTEXT) : normal);
        const std::string& text = m_items.at(index).text;
        TextOut(dc, rect.left + TextIndent, rect.top, text.c_str(), static_cast<int>(text.size()));
    }
    if (m_focused && !m_comboBox) {
        // With nothing selected the focus rectangle goes round the first row.
        RECT focus = itemRect(std::max(m_selected, 0));
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, previousFont);
}

}
