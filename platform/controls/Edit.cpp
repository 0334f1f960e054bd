/*
 * Turns window messages into edits of a single-line text and draws the result. handle() is the
 * entry: keys, mouse and control messages move the caret or change m_buffer, and then either
 * changed(), for new text, or keepCaretVisible() and a repaint bring the screen up to date.
 * Positions are byte offsets in the real text; shownPosition() and offsetOf() turn them into
 * places in the displayed string and into pixels. m_scroll links the two directions, as painting
 * subtracts it and positionAt() adds it back.
 */
#include "platform/controls/Edit.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/Utf8Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace controls {

namespace {

    constexpr int Margin = 1; // pixels between the client edge and the text

    bool shiftDown()
    {
        return GetKeyState(VK_SHIFT) < 0;
    }
    bool controlDown()
    {
        return GetKeyState(VK_CONTROL) < 0;
    }

}

Edit::Edit(HWND window)
    : m_window(window)
{
}

// Read anew at each use, since EM_SETREADONLY and EM_SETPASSWORDCHAR keep their state in the style
// bits.
LONG Edit::style() const
{
    return GetWindowLong(m_window, GWL_STYLE);
}

LRESULT Edit::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The text goes straight into the buffer, not through setText(), so creation sends the
        // parent no EN_UPDATE or EN_CHANGE.
        m_buffer.setText(create->lpszName ? create->lpszName : "");
        return 0;
    }
    case WM_PAINT:
        return paintWindow(m_window, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        // Characters and arrows stay here; without DLGC_WANTTAB or DLGC_WANTALLKEYS, Tab, Return
        // and Escape remain the dialog's.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        m_focused = true;
        repaintNow(m_window);
        notifyParent(m_window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        stopDragging();
        repaintNow(m_window);
        notifyParent(m_window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        repaintNow(m_window);
        return 0;
    case WM_SIZE:
        keepCaretVisible();
        return 0;
    case WM_SETFONT:
        return setControlFont(m_window, m_font, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_CHAR:
        onChar(static_cast<uint32_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        onKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        onButtonDown(MAKEPOINT(lParam), false);
        return 0;
    case WM_LBUTTONDBLCLK:
        onButtonDown(MAKEPOINT(lParam), true);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(MAKEPOINT(lParam));
        return 0;
    case WM_LBUTTONUP:
        stopDragging();
        return 0;
    case WM_CANCELMODE:
        stopDragging();
        return 0;
    case WM_SETTEXT:
        setText(reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return getText(reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_buffer.text().size());
    case EM_GETSEL:
        // Each position gets 16 bits of the result, so 70000 is reported as 65535 and does not
        // wrap.
        return MAKELONG(
            std::min<size_t>(m_buffer.selectionStart(), 0xFFFF), std::min<size_t>(m_buffer.selectionEnd(), 0xFFFF));
    case EM_SETSEL:
        setSelection(lParam, wParam == 0);
        return 0;
    case EM_REPLACESEL:
        replaceSelection(reinterpret_cast<LPCSTR>(lParam));
        return 0;
    case EM_LIMITTEXT:
        m_buffer.setLimit(static_cast<UINT>(wParam));
        return 0;
    case EM_GETMODIFY:
        return m_modified;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        LONG s = style();
        SetWindowLong(m_window, GWL_STYLE, wParam ? s | ES_READONLY : s & ~ES_READONLY);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        m_passwordChar = static_cast<char>(wParam);
        LONG s = style();
        SetWindowLong(m_window, GWL_STYLE, wParam ? s | ES_PASSWORD : s & ~ES_PASSWORD);
        keepCaretVisible();
        repaintNow(m_window);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(m_window, message, wParam, lParam);
}

RECT Edit::textArea(HDC dc) const
{
    RECT client = clientRect(m_window);
    int height = textHeight(dc);
    // The line is centred: a client of 100 by 20 with text 14 high gives top 3, bottom 17, left 1
    // and right 99. The limits keep the rectangle from turning inside out in a tiny window.
    int top = std::max(0, (client.bottom - height) / 2);
    RECT area = client;
    area.left = static_cast<int16_t>(std::min<int>(Margin, area.right));
    area.right = static_cast<int16_t>(std::max<int>(area.left, area.right - Margin));
    area.top = static_cast<int16_t>(top);
    area.bottom = static_cast<int16_t>(std::min<int>(client.bottom, top + height));
    return area;
}

std::string Edit::shownText() const
{
    if (!(style() & ES_PASSWORD) || !m_passwordChar)
        return m_buffer.text();
    return std::string(shownPosition(m_buffer.text().size()), m_passwordChar);
}

size_t Edit::shownPosition(size_t position) const
{
    if (!(style() & ES_PASSWORD) || !m_passwordChar)
        return position;
    // One password character stands for each character of the text.
    const std::string& text = m_buffer.text();
    // Counting every byte that is no continuation counts characters: for a one-byte character
    // followed by a two-byte one, position 3 becomes 2.
    size_t count = 0;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        if (!utf8::isContinuation(text[i]))
            ++count;
    }
    return count;
}

int Edit::offsetOf(HDC dc, size_t position) const
{
    std::string shown = shownText();
    return textWidth(dc, std::string_view(shown).substr(0, shownPosition(position)));
}

size_t Edit::positionAt(int x)
{
    WindowContext context(m_window, m_font);
    RECT area = textArea(context.dc());
    int target = x - area.left + m_scroll;
    size_t best = 0;
    int bestDistance = std::abs(target);
    const std::string& text = m_buffer.text();
    for (size_t p = m_buffer.nextPosition(0); p <= text.size(); p = m_buffer.nextPosition(p)) {
        int distance = std::abs(offsetOf(context.dc(), p) - target);
        // Strictly less, so a tie stays with the earlier position. With character edges at 0 and
        // 8, pixel 4 gives the first and pixel 5 the second.
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
        if (p == text.size())
            break;
    }
    return best;
}

void Edit::keepCaretVisible()
{
    WindowContext context(m_window, m_font);
    RECT area = textArea(context.dc());
    int width = area.right - area.left;
    if (!(style() & ES_AUTOHSCROLL) || width <= 0) {
        m_scroll = 0;
        return;
    }
    int caret = offsetOf(context.dc(), m_buffer.caret());
    int total = offsetOf(context.dc(), m_buffer.text().size());
    // The caret takes one pixel, so a caret at offset `width - 1` still shows.
    if (caret < m_scroll)
        m_scroll = caret;
    else if (caret > m_scroll + width - 1)
        m_scroll = caret - width + 1;
    // With width 100 and the caret at the end at 150, the scroll becomes 51. If deletion then
    // shortens the text to 120, the clamp brings it down to 21, so no gap opens on the right.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, total - width + 1));
}

void Edit::onChar(uint32_t codePoint)
{
    // VK_BACK has the value of the backspace character, so it must be caught before control
    // characters are dropped below.
    if (codePoint == VK_BACK) {
        if (style() & ES_READONLY)
            return refuse();
        if (m_buffer.deleteBackward())
            changed();
        return;
    }
    if (codePoint < 0x20 || codePoint == 0x7F || codePoint > 0x10FFFF)
        return;
    LONG s = style();
    if (s & ES_READONLY)
        return refuse();
    if ((s & ES_NUMBER) && (codePoint < '0' || codePoint > '9'))
        return refuse();
    // Only the 26 ASCII letters change case, by the fixed distance of 32; other letters go in as
    // typed.
    if ((s & ES_UPPERCASE) && codePoint >= 'a' && codePoint <= 'z')
        codePoint -= 'a' - 'A';
    else if ((s & ES_LOWERCASE) && codePoint >= 'A' && codePoint <= 'Z')
        codePoint += 'a' - 'A';
    insertTyped(utf8::encode(codePoint));
}

void Edit::insertTyped(const std::string& text)
{
    // Whether the text fits can be measured only once it is in the buffer, so a copy is kept to
    // bring back text and selection together if it is too wide.
    EditBuffer before = m_buffer;
    EditBuffer::Insertion insertion = m_buffer.replaceSelection(text);
    if (insertion.changed && !(style() & ES_AUTOHSCROLL)) {
        WindowContext context(m_window, m_font);
        RECT area = textArea(context.dc());
        if (offsetOf(context.dc(), m_buffer.text().size()) > area.right - area.left) {
            m_buffer = before;
            insertion = {};
            insertion.truncated = true;
        }
    }
    if (insertion.truncated) {
        MessageBeep(0);
        if (!insertion.changed) {
            notifyParent(m_window, EN_MAXTEXT);
            return;
        }
    }
    changed();
}

void Edit::onKeyDown(UINT key)
{
    Extend extend = shiftDown() ? Extend::Yes : Extend::No;
    size_t caret = m_buffer.caret();
    switch (key) {
    case VK_LEFT:
        // An arrow without Shift or Ctrl first collapses a selection to its edge on that side and
        // goes no further.
        if (extend == Extend::No && m_buffer.hasSelection() && !controlDown())
            m_buffer.moveCaret(m_buffer.selectionStart(), Extend::No);
        else
            m_buffer.moveCaret(controlDown() ? m_buffer.wordStart(caret) : m_buffer.previousPosition(caret), extend);
        break;
    case VK_RIGHT:
        if (extend == Extend::No && m_buffer.hasSelection() && !controlDown())
            m_buffer.moveCaret(m_buffer.selectionEnd(), Extend::No);
        else
            m_buffer.moveCaret(controlDown() ? m_buffer.wordEnd(caret) : m_buffer.nextPosition(caret), extend);
        break;
    case VK_HOME:
        m_buffer.moveCaret(0, extend);
        break;
    case VK_END:
        m_buffer.moveCaret(m_buffer.text().size(), extend);
        break;
    case VK_DELETE:
        if (style() & ES_READONLY)
            return refuse();
        if (m_buffer.deleteForward())
            changed();
        return;
    default:
        return;
    }
    keepCaretVisible();
    repaintNow(m_window);
}

void Edit::onButtonDown(POINT point, bool wordSelect)
{
    if (GetFocus() != m_window)
        SetFocus(m_window);
    // SetFocus sends notifications during which the focus may move elsewhere; no drag starts then.
    if (GetFocus() != m_window)
        return;
    size_t position = positionAt(point.x);
    // The anchor is set at the start of the word, so dragging on after a double click extends from
    // there.
    if (wordSelect)
        m_buffer.select(m_buffer.wordStart(position), m_buffer.wordEnd(position));
    else
        m_buffer.moveCaret(position, shiftDown() ? Extend::Yes : Extend::No);
    m_dragging = true;
    // With the capture, moves outside the window keep extending the selection until the button is
    // released.
    SetCapture(m_window);
    keepCaretVisible();
    repaintNow(m_window);
}

void Edit::onMouseMove(POINT point)
{
    if (!m_dragging)
        return;
    size_t position = positionAt(point.x);
    if (position == m_buffer.caret())
        return;
    m_buffer.moveCaret(position, Extend::Yes);
    keepCaretVisible();
    repaintNow(m_window);
}

void Edit::stopDragging()
{
    if (!m_dragging)
        return;
    // Cleared before the release, so that messages the release causes find no drag in progress.
    m_dragging = false;
    releaseCaptureOf(m_window);
}

void Edit::setText(LPCSTR text)
{
    m_buffer.setText(text ? text : "");
    m_scroll = 0;
    changed();
    m_modified = false;
}

LRESULT Edit::getText(LPSTR buffer, size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // One byte is kept for the terminator: size 4 copies three bytes of "hello" and returns 3.
    std::string_view copied = utf8::prefixWithin(m_buffer.text(), size - 1);
    std::memcpy(buffer, copied.data(), copied.size());
    buffer[copied.size()] = '\0';
    return static_cast<LRESULT>(copied.size());
}

void Edit::setSelection(LPARAM positions, bool scroll)
{
    size_t length = m_buffer.text().size();
    // A half of 0xFFFF is clamped to the end of a shorter text: 0 and 0xFFFF in a 10-byte text
    // select 0 to 10.
    size_t anchor = std::min<size_t>(LOWORD(positions), length);
    size_t caret = std::min<size_t>(HIWORD(positions), length);
    m_buffer.select(anchor, caret);
    if (scroll)
        keepCaretVisible();
    repaintNow(m_window);
}

void Edit::replaceSelection(LPCSTR text)
{
    // A program's insertion skips the read-only, digit, case and width rules of typing; the byte
    // limit still holds, and a cut is reported without a beep.
    EditBuffer::Insertion insertion = m_buffer.replaceSelection(text ? text : "");
    if (insertion.truncated)
        notifyParent(m_window, EN_MAXTEXT);
    if (insertion.changed)
        changed();
}

void Edit::changed()
{
    m_modified = true;
    keepCaretVisible();
    // Passed to DefWindowProc directly, because a WM_SETTEXT message would come back through
    // handle() to setText() and so here again without end.
    DefWindowProc(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_buffer.text().c_str()));
    // Copied because the parent may destroy the control during EN_UPDATE, after which m_window can
    // no longer be read.
    HWND window = m_window;
    notifyParent(window, EN_UPDATE);
    if (!IsWindow(window))
        return;
    repaintNow(m_window);
    notifyParent(window, EN_CHANGE);
}

void Edit::refuse()
{
    MessageBeep(0);
}

void Edit::paint(HDC dc)
{
    HGDIOBJ previousFont = SelectObject(dc, fontOrSystem(m_font));
    RECT client = clientRect(m_window);
    {
        ControlColors colors(GetParent(m_window), m_window, dc, parentColorsMessage(CTLCOLOR_EDIT));
        FillRect(dc, &client, colors.brush());
    }
    // Set after the parent's colors, so that gray wins for a disabled control.
    if (!IsWindowEnabled(m_window))
        SetTextColor(dc, systemColor(COLOR_GRAYTEXT));
    RECT area = textArea(dc);
    // The clip keeps scrolled text out of the margins. It ends with RestoreDC, before the caret is
    // drawn.
    SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    bool showSelection = m_buffer.hasSelection() && (m_focused || (style() & ES_NOHIDESEL));
    size_t start = m_buffer.selectionStart(), end = m_buffer.selectionEnd();
    if (showSelection) {
        // A selection of 1 to 3 in "hello" draws "h", "el" and "lo"; empty runs draw nothing.
        paintRun(dc, area, 0, start, false);
        paintRun(dc, area, start, end, true);
        paintRun(dc, area, end, m_buffer.text().size(), false);
    } else {
        paintRun(dc, area, 0, m_buffer.text().size(), false);
    }
    RestoreDC(dc, -1);
    if (m_focused && IsWindowEnabled(m_window)) {
        // With area.left 1, scroll 51 and offset 150 the caret is at 100, the last column of an
        // area ending at 101.
        int x = area.left - m_scroll + offsetOf(dc, m_buffer.caret());
        if (x >= area.left && x < std::max<int>(area.right, area.left + 1)) {
            RECT caret { static_cast<int16_t>(x), area.top, static_cast<int16_t>(x + 1), area.bottom };
            InvertRect(dc, &caret);
        }
    }
    SelectObject(dc, previousFont);
}

void Edit::paintRun(HDC dc, const RECT& area, size_t start, size_t end, bool selected)
{
    if (start >= end)
        return;
    std::string shown = shownText();
    size_t from = shownPosition(start), to = shownPosition(end);
    // Each run starts where the width of all shown text before it ends, so separate runs line up.
    int x = area.left - m_scroll + textWidth(dc, std::string_view(shown).substr(0, from));
    std::string_view run = std::string_view(shown).substr(from, to - from);
    COLORREF previous = 0;
    if (selected) {
        int width = textWidth(dc, run);
        fillSolid(dc, x, area.top, x + width, area.bottom, systemColor(COLOR_HIGHLIGHT));
        previous = SetTextColor(dc, systemColor(COLOR_HIGHLIGHTTEXT));
    }
    TextOut(dc, x, area.top, run.data(), static_cast<int>(run.size()));
    if (selected)
        SetTextColor(dc, previous);
}

}
