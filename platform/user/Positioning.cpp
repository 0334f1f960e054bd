/*
 * Moves, sizes, stacks, shows and hides windows, and takes them between their normal, minimised
 * and maximised states. Both setWindowPos and showWindow lead to placeKept, which asks the window
 * by message, works out and stores the new rectangles, restacks, settles the activation, repaints
 * and reports the result. The state changes set the window's flags first and then come through the
 * same path, marked with SWP_SYSTEMPLACEMENT. Messages sent on the way run window code that may
 * destroy the window, so a WindowPtr keeps it alive and `destroyed` is tested along the way. The
 * tree's visible regions are invalidated whenever a rectangle, the visible style or the iconic
 * state is changed here.
 */
#include "platform/user/Positioning.h"

#include "platform/user/Activation.h"
#include "platform/user/Dispatch.h"
#include "platform/user/NonClient.h"
#include "platform/user/Repaint.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace user {

namespace {

    // Apart from the four special values, the window to insert after must be a sibling: same
    // parent, and not the window itself. HWND_TOP is the null handle, so a null insertAfter
    // passes.
    bool validInsertAfter(const Window& window, HWND insertAfter)
    {
        if (insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST
            || insertAfter == HWND_NOTOPMOST)
            return true;
        Window* after = windowFromHandle(insertAfter);
        return after && after != &window && after->parent == window.parent;
    }

    // The client rectangle for a proposed window rectangle. A minimised window is not asked; its
    // client area is the fixed one within the icon slot. Otherwise the message may destroy the
    // window, which the caller has to test.
    gdi::IntRect computeClient(Window& window, const gdi::IntRect& newRect)
    {
        if (window.iconic) {
            gdi::IntRect icon = NonClient::iconClientRect();
            return { newRect.left + icon.left, newRect.top + icon.top, newRect.left + icon.right,
                newRect.top + icon.bottom };
        }
        // The window gets the proposed rectangle in the first entry, its present window and client
        // rectangles in the others, and leaves the new client rectangle in the first. This needs
        // window.rect and window.client to hold the old values still.
        NCCALCSIZE_PARAMS params {};
        params.rgrc[0] = newRect.toRect();
        params.rgrc[1] = window.rect.toRect();
        params.rgrc[2] = window.client.toRect();
        callWindow(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        gdi::IntRect client = gdi::IntRect::fromRect(params.rgrc[0]);
        // A window smaller than its frame could come back with its sides crossed. Left 13 and
        // right 7 become 13 and 13, a width of 0 and not of -6.
        client.right = std::max(client.left, client.right);
        client.bottom = std::max(client.top, client.bottom);
        return client;
    }

    void applyZOrder(Window& window, HWND insertAfter)
    {
        WindowTree& tree = WindowTree::the();
        if (!window.isTopLevel()) {
            // Windows that are not top-level have no topmost band, so both band values mean just
            // the top among the siblings.
            tree.restack(window, insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST ? HWND_TOP : insertAfter);
            return;
        }
        if (insertAfter == HWND_TOPMOST) {
            tree.setTopmost(window, true);
        } else if (insertAfter == HWND_NOTOPMOST) {
            // A window outside the topmost band keeps its place.
            if (!window.isTopmost())
                return;
            tree.setTopmost(window, false);
        } else if (insertAfter == HWND_BOTTOM) {
            // Going to the bottom also takes a window out of the topmost band. The band is settled
            // before the restack in each case.
            tree.setTopmost(window, false);
        }
        tree.restack(window, insertAfter);
    }

}

namespace {

    // Where a SetWindowPos takes a window.
    struct Placement {
        gdi::IntRect rect;
        gdi::IntRect client;
        bool moved = false;
        bool resized = false;
        bool clientResized = false; // the client area changes its size
    };

    // Leaves out what would change nothing, as the system reports it.
    UINT effectiveFlags(const Window& window, UINT flags)
    {
        // Showing what has the visible style already, or hiding what lacks it, is dropped here, so
        // neither position message reports a change that does not happen.
        if ((flags & SWP_SHOWWINDOW) && window.isVisibleFlag())
            flags &= ~SWP_SHOWWINDOW;
        if ((flags & SWP_HIDEWINDOW) && !window.isVisibleFlag())
            flags &= ~SWP_HIDEWINDOW;
        // Only top-level windows are activated by being placed.
        if (!window.isTopLevel())
            flags |= SWP_NOACTIVATE;
        return flags;
    }

    WINDOWPOS requestedPosition(const Window& window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
    {
        // Coordinates are cut to 16 bits, so an x of 40000 turns into -25536. SWP_SYSTEMPLACEMENT
        // is for use between the functions here and is taken out before the window sees the flags.
        WINDOWPOS position { window.handle, insertAfter, static_cast<int16_t>(x), static_cast<int16_t>(y),
            static_cast<int16_t>(width), static_cast<int16_t>(height),
            static_cast<UINT>(flags & ~SWP_SYSTEMPLACEMENT) };
        // Compared before WM_WINDOWPOSCHANGING is sent, so that the window is told at once when
        // its place or size would stay the same.
        if (!(flags & SWP_NOMOVE) && position.x == window.rect.left && position.y == window.rect.top)
            position.flags |= SWP_NOMOVE;
        if (!(flags & SWP_NOSIZE) && position.cx == window.rect.right - window.rect.left
            && position.cy == window.rect.bottom - window.rect.top)
            position.flags |= SWP_NOSIZE;
        return position;
    }

    // The new rectangles; asks the window for its client area when the size
    // or the frame changes. Adds SWP_NOMOVE and SWP_NOSIZE where nothing
    // moves or changes size.
    Placement placementFor(Window& window, const WINDOWPOS& position, UINT& flags)
    {
        // Moves first and sizes second, so the new right and bottom count from the new corner. A
        // window at (10, 20)-(110, 70) sent to x 30, y 20 with size 200 by 50 is first shifted to
        // (30, 20)-(130, 70) and then widened to (30, 20)-(230, 70).
        Placement placement;
        gdi::IntRect rect = window.rect;
        if (!(flags & SWP_NOMOVE)) {
            int dx = position.x - rect.left;
            int dy = position.y - rect.top;
            rect = { rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy };
        }
        if (!(flags & SWP_NOSIZE)) {
            // A negative size counts as 0, so the right side never lies left of the left side.
            rect.right = rect.left + std::max<int>(0, position.cx);
            rect.bottom = rect.top + std::max<int>(0, position.cy);
        }
        placement.rect = rect;
        placement.moved = rect.left != window.rect.left || rect.top != window.rect.top;
        placement.resized = rect.right - rect.left != window.rect.right - window.rect.left
            || rect.bottom - rect.top != window.rect.bottom - window.rect.top;
        if (!placement.moved)
            flags |= SWP_NOMOVE;
        if (!placement.resized && !(flags & SWP_SYSTEMPLACEMENT))
            flags |= SWP_NOSIZE;
        // The window is asked for its client area only when the answer can differ. In a plain move
        // the client rectangle is shifted by the same distance as the window, without a message.
        if (placement.resized || (flags & (SWP_FRAMECHANGED | SWP_SYSTEMPLACEMENT))) {
            placement.client = computeClient(window, rect);
            placement.clientResized = placement.client.width() != window.client.width()
                || placement.client.height() != window.client.height();
        } else {
            int dx = rect.left - window.rect.left;
            int dy = rect.top - window.rect.top;
            placement.client = { window.client.left + dx, window.client.top + dy, window.client.right + dx,
                window.client.bottom + dy };
        }
        return placement;
    }

    // Changes the order and the visible style only; messages about activation follow in
    // settleActivation, once the device contexts have been refreshed.
    void restackAndShow(Window& window, HWND insertAfter, UINT flags, bool activating)
    {
        if (!(flags & SWP_NOZORDER))
            applyZOrder(window, insertAfter);
        // An activated window goes to the top of its band, whatever the
        // insert-after window said.
        if (activating && window.isTopLevel())
            WindowTree::the().restack(window, HWND_TOP);
        if (flags & SWP_SHOWWINDOW) {
            window.style |= WS_VISIBLE;
            WindowTree::the().invalidateVisibleRegions();
        }
        if (flags & SWP_HIDEWINDOW) {
            window.style &= ~WS_VISIBLE;
            WindowTree::the().invalidateVisibleRegions();
            // Updates still waiting are dropped, since a hidden window has nothing on the screen
            // to paint.
            discardUpdates(window);
        }
    }

    // The caller keeps the window across the messages, on `kept`.
    void settleActivation(const WindowPtr& kept, bool activating, bool wasShown, bool wasActive)
    {
        // Runs after restackAndShow, so isShown tells the new state, while `wasShown` and
        // `wasActive` were taken before it.
        Window& window = *kept;
        Activation& activation = Activation::the();
        bool shown = window.isShown();
        if (activating && shown && window.isTopLevel())
            activation.activateKept(kept, WA_ACTIVE);
        // What follows is for a window that has just gone from shown to not shown: a child gives
        // up the focus held within it, and a window that was active hands the activation on.
        if (shown || !wasShown)
            return;
        // A hidden window keeps the capture, as the system leaves it.
        if (window.isChild())
            activation.loseFocusWithin(window, true);
        if (wasActive)
            activation.activateNextKept(kept);
    }

    // Whether a window shown afterwards repaints all of itself: when it
    // moved or changed, was not shown before or had its frame changed.
    bool repaintsWhole(bool changed, bool wasShown, UINT flags)
    {
        return changed || !wasShown || (flags & SWP_FRAMECHANGED);
    }

    // What the window uncovered repaints below it; what it shows anew, or
    // all of it when it moved or changed, repaints in it. The area it took
    // before is the caller's to give up: what it uncovered is cut from it
    // in place, once what it shows anew has been worked out.
    void repaintChanges(
        Window& window, gdi::Region&& before, const gdi::Region& after, bool wasShown, bool changed, UINT flags)
    {
        // For a window moved from (0, 0)-(100, 100) to (50, 0)-(150, 100), the strip (0, 0)-(50,
        // 100) is uncovered and goes to what lies below, and the window itself repaints whole.
        // When it only rises in the order, `revealed` holds just the parts it did not take before.
        TouchedWindows touched;
        bool shown = window.isShown();
        bool whole = repaintsWhole(changed, wasShown, flags);
        gdi::Region revealed;
        if (shown && !whole) {
            revealed = after;
            revealed.subtract(before);
        }
        // A window that took nothing before uncovers nothing.
        gdi::Region& uncovered = before;
        if (!uncovered.isEmpty() && !after.isEmpty())
            uncovered.subtract(after);
        if (!uncovered.isEmpty())
            exposeScreenArea(uncovered, touched);
        if (shown && whole)
            invalidateWholeTree(window, touched);
        else if (shown)
            exposeScreenArea(revealed, touched);
        // The windows touched by both steps are gathered and erased together at the end;
        // SWP_DEFERERASE leaves that erasing undone here.
        if (!(flags & SWP_DEFERERASE))
            eraseTouched(touched);
    }

    // Moves, sizes, shows or hides a window that the caller keeps, on
    // `keep`, across the messages; neither the desktop nor a destroyed one.
    BOOL placeKept(const WindowPtr& keep, HWND insertAfter, int x, int y, int width, int height, UINT flags)
    {
        Window& window = *keep;
        if (!(flags & SWP_NOZORDER) && !validInsertAfter(window, insertAfter))
            return FALSE;
        flags = effectiveFlags(window, flags);
        WINDOWPOS position = requestedPosition(window, insertAfter, x, y, width, height, flags);
        // The window may rewrite the place, size and flags in `position`, so from here on those
        // are read back from it and not from the arguments.
        callWindow(keep, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
        if (window.destroyed)
            return FALSE;
        // The window was not shown SWP_SYSTEMPLACEMENT, so it has to be carried over from the
        // earlier flags.
        flags = position.flags | (flags & SWP_SYSTEMPLACEMENT);
        // A minimised window can be moved, but only a system placement gives it another size.
        if (window.iconic && !(flags & SWP_SYSTEMPLACEMENT))
            flags |= SWP_NOSIZE;
        // May send WM_NCCALCSIZE, hence the second test for a destroyed window. Nothing has been
        // stored up to here, so returning leaves the rectangles as they were.
        Placement placement = placementFor(window, position, flags);
        if (window.destroyed)
            return FALSE;

        WindowTree& tree = WindowTree::the();
        // The old region and state have to be taken before the new rectangles are stored below;
        // afterwards they can no longer be worked out.
        gdi::Region before = tree.occupiedRegion(window);
        bool wasShown = window.isShown();
        bool wasActive = Activation::the().isActive(window);
        bool changed = placement.moved || placement.resized || placement.clientResized;
        // What the window takes afterwards is cut from what it took before, or
        // tells what it shows anew when it repaints only that: a window that
        // took nothing and repaints all of itself does without it.
        bool afterNeeded = !(flags & SWP_NOREDRAW) && (!before.isEmpty() || !repaintsWhole(changed, wasShown, flags));
        if (window.rect != placement.rect || window.client != placement.client) {
            window.rect = placement.rect;
            window.client = placement.client;
            tree.invalidateVisibleRegions();
        }
        bool activating = !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && window.isEnabled()
            && (window.isVisibleFlag() || (flags & SWP_SHOWWINDOW));
        restackAndShow(window, insertAfter, flags, activating);
        gdi::Region after = afterNeeded ? tree.occupiedRegion(window) : gdi::Region();
        // Open device contexts must follow the new place and visible regions before
        // settleActivation sends messages in which windows may draw.
        WindowDCs::the().refreshAll();

        settleActivation(keep, activating, wasShown, wasActive);
        if (!window.destroyed && !(flags & SWP_NOREDRAW))
            repaintChanges(window, std::move(before), after, wasShown, changed, flags);
        // The placement itself was carried out, so the answer is TRUE although the window is gone.
        if (window.destroyed)
            return TRUE;

        // Filled again from the window, because code run during the activation or the repainting
        // may have placed it anew. The message thus reports where the window stands now.
        position.x = static_cast<int16_t>(window.rect.left);
        position.y = static_cast<int16_t>(window.rect.top);
        position.cx = static_cast<int16_t>(window.rect.right - window.rect.left);
        position.cy = static_cast<int16_t>(window.rect.bottom - window.rect.top);
        position.flags = flags & ~SWP_SYSTEMPLACEMENT;
        callWindow(keep, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
        return TRUE;
    }

}

BOOL setWindowPos(Window& window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (window.isDesktop() || window.destroyed)
        return FALSE;
    return placeKept(window.keptAlive(), insertAfter, x, y, width, height, flags);
}

void sendSizeAndMove(Window& window)
{
    // The iconic state is tested first, since a window minimised while maximised has both flags
    // set.
    WPARAM kind = window.iconic ? SIZE_MINIMIZED : window.zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    gdi::IntRect area = window.clientArea();
    // Set before the message goes out, so code that runs within WM_SIZE already finds it set.
    window.sizeSent = true;
    // The width goes into the low word and the height into the high word: 300 by 200 gives
    // 0x00C8012C.
    callWindow(window, WM_SIZE, kind, MAKELPARAM(area.right, area.bottom));
    if (window.destroyed)
        return;
    callWindow(window, WM_MOVE, 0, MAKELPARAM(window.client.left, window.client.top));
}

namespace {

    void hideOwnedPopups(Window& owner)
    {
        // The list is copied to shared pointers first, because placing each window sends messages
        // that can destroy others or change who is owned.
        std::vector<WindowPtr> family;
        for (Window* owned : WindowTree::the().ownedWindows(owner))
            family.push_back(sharedWindow(owned->handle));
        for (const auto& owned : family) {
            // A window hidden already is not marked, so showOwnedPopups will not bring up one that
            // was hidden for another reason.
            if (owned->destroyed || !owned->isVisibleFlag())
                continue;
            owned->hiddenWithOwner = true;
            setWindowPos(
                *owned, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void showOwnedPopups(Window& owner)
    {
        std::vector<WindowPtr> family;
        for (Window* owned : WindowTree::the().ownedWindows(owner))
            family.push_back(sharedWindow(owned->handle));
        for (const auto& owned : family) {
            if (owned->destroyed || !owned->hiddenWithOwner)
                continue;
            owned->hiddenWithOwner = false;
            setWindowPos(
                *owned, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // SWP_FRAMECHANGED makes placementFor work out the client area anew even when the size stays
    // the same, as the frame can differ between the states.
    void place(Window& window, const gdi::IntRect& rect, UINT flags)
    {
        setWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
            flags | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SYSTEMPLACEMENT);
    }

    gdi::IntRect maximizedRect(Window& window)
    {
        // Only the frame's width is used, so the size passed in does not matter.
        FrameLayout frame = NonClient::layout(window.style, window.exStyle, 0, 0);
        gdi::IntRect area = window.isTopLevel() ? WindowTree::the().screen() : window.parent->clientArea();
        MINMAXINFO info {};
        // The maximised window reaches past the area by its frame on each side, which leaves the
        // frame out of sight. With an area of 640 by 480 and a frame of 4, the place is (-4, -4)
        // and the size 648 by 488, giving (-4, -4)-(644, 484).
        int f = frame.frame;
        info.ptMaxSize = { static_cast<int16_t>(area.right - area.left + 2 * f),
            static_cast<int16_t>(area.bottom - area.top + 2 * f) };
        info.ptMaxPosition = { static_cast<int16_t>(area.left - f), static_cast<int16_t>(area.top - f) };
        info.ptMinTrackSize
            = { static_cast<int16_t>(systemMetric(SM_CXMINTRACK)), static_cast<int16_t>(systemMetric(SM_CYMINTRACK)) };
        info.ptMaxTrackSize = { static_cast<int16_t>(area.right - area.left + 2 * f),
            static_cast<int16_t>(area.bottom - area.top + 2 * f) };
        // The window may change these values; only ptMaxSize and ptMaxPosition are read back. It
        // may also be destroyed here, which callers test before they use the result.
        callWindow(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return { info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
            info.ptMaxPosition.y + info.ptMaxSize.y };
    }

}

// The caller has to keep the window alive, as `destroyed` is read after messages have been sent;
// showWindow does so. `zoomed` is left as it is, so that restore can lead back to the maximised
// state.
void minimize(Window& window, UINT extraFlags)
{
    if (window.iconic)
        return;
    // A maximised window keeps the normal rectangle saved earlier; its present one would make a
    // later restore stop at the maximised size.
    if (!window.zoomed)
        window.restoreRect = window.rect;
    Activation::the().loseCaptureWithin(window);
    window.iconic = true;
    WindowTree::the().invalidateVisibleRegions();
    window.iconSlot = window.isTopLevel() ? NonClient::freeIconSlot() : 0;
    gdi::IntRect slot = window.isTopLevel() ? NonClient::iconSlotRect(window.iconSlot)
                                            : gdi::IntRect { 0, 0, IconSlotWidth, IconSlotHeight };
    // A child gives up the focus altogether. For other windows, focus held by a descendant moves
    // up to the window itself, as the descendants are not seen while it is an icon.
    if (window.isChild())
        Activation::the().loseFocusWithin(window, true);
    else if (Window* focused = Activation::the().focus(); focused && focused->isDescendantOf(&window))
        Activation::the().setFocus(&window);
    hideOwnedPopups(window);
    if (window.destroyed)
        return;
    place(window, slot, extraFlags);
}

void maximize(Window& window, UINT extraFlags)
{
    if (window.zoomed && !window.iconic)
        return;
    // For a minimised window `rect` is the icon slot, so the rectangle saved when it was minimised
    // has to stay.
    if (!window.iconic)
        window.restoreRect = window.rect;
    // Asked before any flag changes, so the window answers in its old state, and if it is
    // destroyed nothing has to be undone.
    gdi::IntRect target = maximizedRect(window);
    if (window.destroyed)
        return;
    bool wasIconic = window.iconic;
    window.iconic = false;
    WindowTree::the().invalidateVisibleRegions();
    window.iconSlot = -1;
    window.zoomed = true;
    place(window, target, extraFlags);
    if (wasIconic && !window.destroyed)
        showOwnedPopups(window);
}

void restore(Window& window, UINT extraFlags)
{
    if (!window.iconic && !window.zoomed)
        return;
    bool wasIconic = window.iconic;
    // Cleared before the window is placed, or computeClient would give it the client area of an
    // icon.
    window.iconic = false;
    WindowTree::the().invalidateVisibleRegions();
    window.iconSlot = -1;
    // A window minimised while maximised goes back to maximised and stays `zoomed`; a second
    // restore then takes it to restoreRect.
    if (wasIconic && window.zoomed) {
        gdi::IntRect target = maximizedRect(window);
        if (!window.destroyed)
            place(window, target, extraFlags);
    } else {
        window.zoomed = false;
        place(window, window.restoreRect, extraFlags);
    }
    if (wasIconic && !window.destroyed)
        showOwnedPopups(window);
}

// Returns whether the window had the visible style before the call, not whether the command
// succeeded.
BOOL showWindow(Window& window, int command)
{
    if (window.isDesktop() || window.destroyed)
        return FALSE;
    WindowPtr keep = window.keptAlive();
    BOOL wasVisible = window.isVisibleFlag() ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        callWindow(keep, WM_SHOWWINDOW, FALSE, 0);
        if (!window.destroyed)
            placeKept(
                keep, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    }
    bool activate = command == SW_SHOWNORMAL || command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED
        || command == SW_SHOW || command == SW_RESTORE;
    UINT flags = activate ? 0 : SWP_NOACTIVATE;
    if (!wasVisible) {
        callWindow(keep, WM_SHOWWINDOW, TRUE, 0);
        if (window.destroyed)
            return FALSE;
        flags |= SWP_SHOWWINDOW;
    }
    // Taken before the switch, because minimising can already move the activation elsewhere.
    bool wasActive = Activation::the().isActive(window);
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (!window.iconic) {
            minimize(window, flags);
            // The flags were spent in the placement made by minimize. Clearing them keeps the end
            // of the function from showing the window a second time; the other state changes below
            // do the same.
            flags = 0;
        }
        if (command == SW_MINIMIZE && wasActive && !window.destroyed) {
            // SW_MINIMIZE alone hands over to another window: the first of the desktop's children
            // that is shown, enabled and not minimised. If there is none, nothing is raised.
            Window* next = nullptr;
            for (const auto& candidate : WindowTree::the().desktop()->children) {
                if (candidate.get() != &window && candidate->isShown() && candidate->isEnabled()
                    && !candidate->iconic) {
                    next = candidate.get();
                    break;
                }
            }
            if (next)
                setWindowPos(*next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        break;
    case SW_SHOWMAXIMIZED:
        // A window that is maximised underneath but minimised now still has to be brought back.
        if (!window.zoomed || window.iconic) {
            maximize(window, flags);
            flags = 0;
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        if (window.iconic || window.zoomed) {
            restore(window, flags);
            flags = 0;
        }
        break;
    default:
        break;
    }
    // SWP_SHOWWINDOW is left over only when no state change used it up, so the window is shown
    // here as it stands. Otherwise a top-level window that the command should activate, and that
    // is not active yet, is raised and activated without a change of place or size.
    if (!window.destroyed && (flags & (SWP_SHOWWINDOW)) == SWP_SHOWWINDOW)
        placeKept(keep, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    else if (!window.destroyed && activate && window.isTopLevel() && !Activation::the().isActive(window))
        placeKept(keep, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return wasVisible;
}

}
