// The standard scroll bars of windows with WS_HSCROLL or WS_VSCROLL: kept
// beside the window, drawn in its non-client area, and tracked while the
// mouse holds them as a scroll bar control is, with the reports sent to
// the window itself.
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ScrollBarPainter.h"
#include "platform/controls/WindowScrollValues.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace controls {

namespace {

    // One pair of ranges per window, indexed by SB_HORZ (0) and SB_VERT (1). Adding windows to an
    // unordered_map does not move its elements, so pointers handed out by windowScrollRange
    // survive later additions.
    std::unordered_map<HWND, std::array<ScrollRange, 2>>& ranges()
    {
        static std::unordered_map<HWND, std::array<ScrollRange, 2>> values;
        return values;
    }

    LONG styleBit(int bar)
    {
        return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    }

    struct BarPlace {
        RECT rect; // in window coordinates
        Orientation orientation;
    };

    // Where the bar lies: along the right or bottom edge of the client area.
    std::optional<BarPlace> placeOf(HWND window, int bar)
    {
        if (!(GetWindowLong(window, GWL_STYLE) & styleBit(bar)))
            return std::nullopt;
        RECT frame, client;
        GetWindowRect(window, &frame);
        GetClientRect(window, &client);
        POINT origin { 0, 0 };
        ClientToScreen(window, &origin);
        // Subtracting the window's screen corner turns the client origin into window coordinates.
        // With a window at 100, 50, a client origin at 104, 74 and a client area of 200 by 150,
        // the edges are 4, 24, 204 and 174; a 16 pixel vertical bar then spans 204 to 220 across
        // and 24 to 174 down.
        int left = origin.x - frame.left, top = origin.y - frame.top;
        int right = left + client.right, bottom = top + client.bottom;
        if (bar == SB_VERT) {
            int width = GetSystemMetrics(SM_CXVSCROLL);
            return BarPlace { { static_cast<int16_t>(right), static_cast<int16_t>(top),
                                  static_cast<int16_t>(right + width), static_cast<int16_t>(bottom) },
                Orientation::Vertical };
        }
        int height = GetSystemMetrics(SM_CYHSCROLL);
        return BarPlace { { static_cast<int16_t>(left), static_cast<int16_t>(bottom), static_cast<int16_t>(right),
                              static_cast<int16_t>(bottom + height) },
            Orientation::Horizontal };
    }

    // Needs a live window and a standard bar, because the range pointer is used unchecked. A
    // disabled window gets no thumb, so presses on its track hit nothing.
    ScrollBarLayout layoutOf(HWND window, int bar, const BarPlace& place)
    {
        const RECT& r = place.rect;
        bool vertical = place.orientation == Orientation::Vertical;
        return ScrollBarLayout(vertical ? r.bottom - r.top : r.right - r.left,
            vertical ? r.right - r.left : r.bottom - r.top, *windowScrollRange(window, bar),
            IsWindowEnabled(window) ? ThumbShown::Yes : ThumbShown::No);
    }

    // The bar that the mouse holds, while it does.
    struct Tracking {
        HWND window = nullptr;
        int bar = SB_HORZ;
        ScrollTracker tracker;
    };
    // Points at a local of track() and is set only while its loop runs. paintBars reads it to show
    // the press, and a second track() call returns at once when it is set.
    Tracking* g_tracking = nullptr;

    void paintBars(HWND window, HDC dc)
    {
        HBRUSH track = CreateSolidBrush(systemColor(COLOR_SCROLLBAR));
        for (int bar : { SB_HORZ, SB_VERT }) {
            std::optional<BarPlace> place = placeOf(window, bar);
            if (!place)
                continue;
            ScrollBarLook look;
            if (g_tracking && g_tracking->window == window && g_tracking->bar == bar)
                look = g_tracking->tracker.look();
            paintScrollBar(dc, place->rect, place->orientation, layoutOf(window, bar, *place), look, track,
                IsWindowEnabled(window));
        }
        DeleteObject(track);
        // With both bars shown, neither covers the corner where they would meet, so it is filled
        // separately.
        std::optional<BarPlace> vertical = placeOf(window, SB_VERT), horizontal = placeOf(window, SB_HORZ);
        if (vertical && horizontal) {
            fillSolid(dc, vertical->rect.left, horizontal->rect.top, vertical->rect.right, horizontal->rect.bottom,
                systemColor(COLOR_BTNFACE));
        }
    }

    void repaintBars(HWND window)
    {
        if (!IsWindowVisible(window) || !(GetWindowLong(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)))
            return;
        HDC dc = GetWindowDC(window);
        if (!dc)
            return;
        paintBars(window, dc);
        ReleaseDC(window, dc);
    }

    void report(HWND window, int bar, const ScrollReport& r)
    {
        // The code travels in the low word and the position in the high word. The zero lParam
        // tells the window that its own bar is speaking, where a scroll bar control would pass its
        // handle.
        SendMessage(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
            static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(r.first, r.second))), 0);
    }

    // How far along the bar a point of the screen lies.
    std::optional<int> alongOf(HWND window, int bar, POINT screen, BarPlace& place)
    {
        // The place is worked out afresh each time, because the window may move, change size or
        // lose the bar while the mouse is held. Null means that the bar is gone.
        std::optional<BarPlace> now = placeOf(window, bar);
        if (!now)
            return std::nullopt;
        place = *now;
        RECT frame;
        GetWindowRect(window, &frame);
        if (place.orientation == Orientation::Vertical)
            return screen.y - frame.top - place.rect.top;
        return screen.x - frame.left - place.rect.left;
    }

    // Runs a whole press in a message loop of its own and returns when it ends. The tracker
    // decides what each mouse move means; this function feeds it distances along the bar and sends
    // its reports to the window.
    void track(HWND window, int hitTest, POINT screen)
    {
        if (g_tracking)
            return;
        Tracking tracking;
        tracking.window = window;
        tracking.bar = hitTest == HTVSCROLL ? SB_VERT : SB_HORZ;
        BarPlace place {};
        std::optional<int> along = alongOf(window, tracking.bar, screen, place);
        if (!along)
            return;
        std::optional<ScrollReport> first = tracking.tracker.press(
            *along, layoutOf(window, tracking.bar, place), windowScrollRange(window, tracking.bar)->position);
        // A press that hits no part leaves the tracker idle, so the mouse is not captured and
        // nothing is sent.
        if (!tracking.tracker.active())
            return;
        // Set before the repaint, so the bar is drawn pressed. Capture is taken before the first
        // report, because the window's handler may take it away or destroy the window, and the
        // loop condition then sees that.
        g_tracking = &tracking;
        SetCapture(window);
        repaintBars(window);
        if (first)
            report(window, tracking.bar, *first);

        // The bar keeps the mouse until the button is let go; everything else
        // that comes meanwhile is handled as usual.
        while (IsWindow(window) && GetCapture() == window) {
            MSG msg;
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                // GetMessage has taken the quit message off the queue, so it is posted again with
                // its exit code for the outer message loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (msg.hwnd == window && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
                if (msg.message == WM_LBUTTONUP)
                    break;
                POINT point = MAKEPOINT(msg.lParam);
                // Mouse messages carry client coordinates, while alongOf expects a screen point.
                ClientToScreen(window, &point);
                along = alongOf(window, tracking.bar, point, place);
                if (!along)
                    break;
                ScrollTracker::Move move = tracking.tracker.move(*along, layoutOf(window, tracking.bar, place));
                if (move.changedLook)
                    repaintBars(window);
                if (move.report)
                    report(window, tracking.bar, *move.report);
                continue;
            }
            // Other mouse messages are dropped while the bar is held; keys, timers, paints and the
            // rest are dispatched.
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::vector<ScrollReport> reports = tracking.tracker.release();
        // Cleared before the repaint, so the bar shows released, and before the early return, so
        // that it never points at a dead local.
        g_tracking = nullptr;
        if (!IsWindow(window))
            return;
        // The loop may have ended because another window took the capture, which must then be left
        // alone.
        if (GetCapture() == window)
            ReleaseCapture();
        repaintBars(window);
        for (const ScrollReport& r : reports) {
            // Each report runs the window's own code, which may destroy the window before the next
            // one is sent.
            if (!IsWindow(window))
                break;
            report(window, tracking.bar, r);
        }
    }

}

ScrollRange* windowScrollRange(HWND window, int bar)
{
    if ((bar != SB_HORZ && bar != SB_VERT) || !IsWindow(window))
        return nullptr;
    // The entry is made at first use, and the style bits at that moment decide which bars get the
    // starting range. Later calls return the stored values untouched.
    auto [it, added] = ranges().try_emplace(window);
    if (added) {
        // A window made with a standard bar starts with the range 0 to 100.
        LONG style = GetWindowLong(window, GWL_STYLE);
        if (style & WS_HSCROLL)
            it->second[SB_HORZ].maximum = 100;
        if (style & WS_VSCROLL)
            it->second[SB_VERT].maximum = 100;
    }
    return &it->second[static_cast<size_t>(bar)];
}

void windowScrollRangeChanged(HWND window, int bar, ScrollChange change, BOOL redraw)
{
    LONG style = GetWindowLong(window, GWL_STYLE);
    if (change == ScrollChange::Range) {
        // An empty range takes the bar away; a range brings it back.
        const ScrollRange& range = *windowScrollRange(window, bar);
        bool wanted = range.maximum > range.minimum;
        // A range of 0 to 0 clears the style bit and 0 to 10 sets it again. Since the bar takes
        // space from the client area, SWP_FRAMECHANGED makes the window recompute its frame; this
        // path ignores `redraw`.
        if (wanted != ((style & styleBit(bar)) != 0)) {
            SetWindowLong(window, GWL_STYLE, wanted ? style | styleBit(bar) : style & ~styleBit(bar));
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    if (redraw)
        repaintBars(window);
}

void forgetWindowScrollRanges()
{
    // Pointers obtained earlier from windowScrollRange are invalid after this.
    ranges().clear();
}

void installWindowScrollBars()
{
    // These hooks lead into the painting and tracking above: paintBars draws both bars into the DC
    // it is given, and track takes any hit test other than HTVSCROLL as the horizontal bar.
    user::WindowScrollBarHooks hooks;
    hooks.paint = paintBars;
    hooks.press = track;
    user::setWindowScrollBarHooks(std::move(hooks));
}

}
