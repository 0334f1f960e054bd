// Creating and destroying windows, minimising them to icons, and what
// stale or foreign handles do.
#include "UserTestSupport.h"
#include "platform/kernel/HandleTable.h"

#include <cstring>
#include <utility>

using namespace usertest;

namespace {

class WindowLifetime : public UserSession { };

// Serves both as the filter for the log and as the full sequence expected of a visible overlapped
// window. A message missing here is ignored in each case, so adding one may change what the
// shorter sequences must hold.
const std::vector<UINT> CreationMessages
    = { WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE,
          WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_PAINT };

TEST_F(WindowLifetime, CreationSendsItsMessagesInOrder)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        { "shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CreationMessages },
        { "hidden", WS_OVERLAPPEDWINDOW,
            { WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE } },
        { "popup", WS_POPUP, { WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the window is made, so its log starts with its first message even if its
        // handle value was used before.
        clearLog();
        HWND window = create({ .x = 2, .y = 3, .width = 40, .height = 30, .style = c.style, .title = "Made" });
        // WM_PAINT comes only from the message loop; without this run the last message of the
        // shown case would be missing.
        user::runUntilIdle();
        EXPECT_EQ(messagesOf(window, CreationMessages), c.expected);
        std::vector<Logged> size = entriesOf(window, WM_SIZE);
        ASSERT_EQ(size.size(), 1u);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(size[0].wParam, SIZE_RESTORED);
        // WM_SIZE carries the client width in the low word. A client rectangle starts at 0, so its
        // right edge is that width.
        EXPECT_EQ(LOWORD(size[0].lParam), client.right);
        char title[16];
        EXPECT_EQ(GetWindowText(window, title, sizeof title), 4);
        EXPECT_STREQ(title, "Made");
        DestroyWindow(window);
    }
}

// A class of windows with their own procedure.
bool registerClassOf(const char* name, WNDPROC proc)
{
    WNDCLASS wndClass {};
    wndClass.lpfnWndProc = proc;
    wndClass.lpszClassName = name;
    return RegisterClass(&wndClass) != 0;
}

// Kept apart from plain WM_USER, which the tests send to see whether a destroyed window still
// answers.
constexpr UINT DestroySelf = WM_USER + 5;

LRESULT selfDestroyingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    log().push_back({ window, message, wParam, lParam });
    if (message == DestroySelf) {
        DestroyWindow(window);
        // The window is gone but its procedure still runs.
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(GetWindowLong(window, GWL_STYLE), 0);
        EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
        // Returning here keeps the default handling away from the dead window, and the 1 tells the
        // sender that the procedure ran to its end.
        return 1;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The default handling of a change of place reports what changed, and that
// of an activation gives the focus only to a window that is not minimised.
TEST_F(WindowLifetime, DefaultHandlingOfPlaceChangesAndActivationsGoesByTheirParameters)
{
    HWND window = create({ .x = 2, .y = 3, .width = 10, .height = 8 });
    HWND other = create({ .x = 20, .y = 20 });
    struct PlaceCase {
        UINT flags;
        std::vector<UINT> sent;
    };
    for (const PlaceCase& placeCase : std::vector<PlaceCase> { { SWP_NOMOVE | SWP_NOSIZE, {} },
             { SWP_NOSIZE, { WM_MOVE } }, { SWP_NOMOVE, { WM_SIZE } }, { 0, { WM_SIZE, WM_MOVE } } }) {
        // The place given is the one the window already has, so the flags alone decide which
        // messages are sent; the default does not compare old and new.
        WINDOWPOS position { window, nullptr, 2, 3, 10, 8, placeCase.flags };
        clearLog();
        DefWindowProc(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
        EXPECT_EQ(messagesOf(window), placeCase.sent) << "flags " << placeCase.flags;
    }
    clearLog();
    // With lParam 0 there is no WINDOWPOS to read, and the message is answered without sending
    // anything on.
    EXPECT_EQ(DefWindowProc(window, WM_WINDOWPOSCHANGED, 0, 0), 0);
    EXPECT_TRUE(messagesOf(window).empty()) << "no place given";

    struct ActivationCase {
        WPARAM wParam;
        bool focuses;
    };
    // The low word says how the window is activated, the high word whether it is minimised.
    // MAKELONG(WA_ACTIVE, 1) is therefore an activation that must leave the focus alone.
    for (const ActivationCase& activation :
        std::vector<ActivationCase> { { MAKELONG(WA_INACTIVE, 0), false }, { MAKELONG(WA_ACTIVE, 1), false },
            { MAKELONG(WA_CLICKACTIVE, 0), true }, { MAKELONG(WA_ACTIVE, 0), true } }) {
        // Puts the focus back on the other window, so that each case starts alike and a focus
        // gained earlier cannot pass for a new one.
        SetFocus(other);
        ASSERT_EQ(GetFocus(), other);
        DefWindowProc(window, WM_ACTIVATE, activation.wParam, 0);
        EXPECT_EQ(GetFocus(), activation.focuses ? window : other) << "wParam " << activation.wParam;
    }
}

TEST_F(WindowLifetime, DestroyingDuringItsOwnMessageAndChildrenOrder)
{
    ASSERT_TRUE(registerClassOf("SelfDestroying", selfDestroyingProc));
    HWND parent
        = CreateWindow("SelfDestroying", "", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);
    HWND child
        = CreateWindow("SelfDestroying", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    // The child holds the capture and the focus, to show that both are given up when its parent is
    // destroyed.
    SetCapture(child);
    SetFocus(child);
    clearLog();
    EXPECT_EQ(SendMessage(parent, DestroySelf, 0, 0), 1);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& entry : log()) {
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY)
            order.emplace_back(entry.window, entry.message);
    }
    // WM_DESTROY goes from the parent down, while WM_NCDESTROY comes back from the child up, so
    // the parent is the last to finish.
    EXPECT_EQ(order,
        (std::vector<std::pair<HWND, UINT>> {
            { parent, WM_DESTROY }, { child, WM_DESTROY }, { child, WM_NCDESTROY }, { parent, WM_NCDESTROY } }));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Both windows must have left the handle table; the one entry remaining is the desktop's.
    EXPECT_EQ(kernel::HandleTable::the().liveCount(kernel::HandleKind::Window), 1u) << "only the desktop";

    // The same from a posted message dispatched by a loop.
    HWND again = CreateWindow("SelfDestroying", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // The first message destroys the window while the second is still waiting behind it in the
    // queue.
    PostMessage(again, DestroySelf, 0, 0);
    PostMessage(again, WM_USER, 0, 0);
    user::runUntilIdle();
    EXPECT_FALSE(IsWindow(again));
    EXPECT_TRUE(entriesOf(again, WM_USER).empty()) << "what was posted to it is dropped";
}

// WM_KILLFOCUS arrives while SetFocus is still at work, so the window vanishes in the middle of
// the change. The default handling that follows is then given a dead handle and has to put up with
// it.
LRESULT destroyedOnLosingFocusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    log().push_back({ window, message, wParam, lParam });
    if (message == WM_KILLFOCUS)
        DestroyWindow(window);
    return DefWindowProc(window, message, wParam, lParam);
}

// A window that goes away when told it lost the focus is gone by the time
// the window taking it is told: that one still hears whose it was.
TEST_F(WindowLifetime, FocusMovesOnPastAWindowDestroyedOnLosingIt)
{
    ASSERT_TRUE(registerClassOf("GoesOnLosingFocus", destroyedOnLosingFocusProc));
    HWND parent = create({ .width = 30, .height = 30 });
    HWND leaving
        = CreateWindow("GoesOnLosingFocus", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    // Both children share one parent, so the focus moves between them without a change of active
    // window.
    HWND taking = create({ .x = 10, .width = 10, .height = 10, .style = WS_CHILD | WS_VISIBLE, .parent = parent });
    SetFocus(leaving);
    ASSERT_EQ(GetFocus(), leaving);
    clearLog();
    // The handle returned is of the window that had the focus, although it is dead by now. It may
    // be compared but no longer used as a window.
    EXPECT_EQ(SetFocus(taking), leaving);
    EXPECT_FALSE(IsWindow(leaving));
    EXPECT_EQ(GetFocus(), taking);
    std::vector<Logged> told = entriesOf(taking, WM_SETFOCUS);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, reinterpret_cast<WPARAM>(leaving));
}

// What a window being activated does in its WM_NCACTIVATE, by the test.
struct ToldActivation {
    HWND child = nullptr; // given the default of an activation meanwhile
    HWND focusAfterChild = nullptr;
    bool destroy = false;
    // Starts at -1, a value the test does not expect, so that a 0 found later proves the default
    // was called and answered.
    LRESULT defaultAfterDestroy = -1;
    HWND destroyFirst = nullptr; // destroyed before anything else
};
// Read by toldOfActivationProc whenever one of its windows is activated, at creation as well. A
// test fills it just before the activation it is meant for and must empty it afterwards, since it
// outlives the test.
ToldActivation told;

LRESULT toldOfActivationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    log().push_back({ window, message, wParam, lParam });
    // wParam is zero when the window is being deactivated, and then none of the steps below apply.
    if (message == WM_NCACTIVATE && wParam) {
        // The field is emptied before DestroyWindow runs, so an activation that the destruction
        // itself causes cannot destroy the same window again.
        if (told.destroyFirst)
            DestroyWindow(std::exchange(told.destroyFirst, nullptr));
        if (told.child) {
            DefWindowProc(told.child, WM_ACTIVATE, WA_ACTIVE, 0);
            // Read at once, because the activated window's own default handling moves the focus
            // again later.
            told.focusAfterChild = GetFocus();
        }
        if (told.destroy) {
            DestroyWindow(window);
            // The handle is dead at this point; the result is kept so the test can see that the
            // default did nothing with it.
            told.defaultAfterDestroy = DefWindowProc(window, message, wParam, lParam);
            return TRUE;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// While a window is told it is activated, the default handling of an
// activation works on the window it is given, and on none once the window
// told is gone; the focus it takes is taken from whichever window holds
// it then, the one deactivated or none once that one is gone.
TEST_F(WindowLifetime, TheDefaultsOfAnActivationWorkOnTheWindowTheyAreGiven)
{
    ASSERT_TRUE(registerClassOf("ToldOfActivation", toldOfActivationProc));
    auto make = [] {
        return CreateWindow("ToldOfActivation", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr,
            nullptr, nullptr);
    };
    HWND first = make();
    HWND child = create({ .width = 10, .height = 10, .style = WS_CHILD | WS_VISIBLE, .parent = first });
    HWND other = create({ .x = 40 });
    // Another window must be active first, or activating `first` would be no change and its
    // WM_NCACTIVATE would not come.
    SetActiveWindow(other);
    told = { .child = child };
    SetActiveWindow(first);
    EXPECT_EQ(told.focusAfterChild, child) << "the child given, not the window told";
    EXPECT_EQ(GetFocus(), first) << "then the window told takes it by its own default";

    HWND second = make();
    SetActiveWindow(other);
    told = { .destroy = true };
    // The new window was already activated when it was created; clearing leaves only the messages
    // of the activation under test.
    clearLog();
    SetActiveWindow(second);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(told.defaultAfterDestroy, 0) << "no default for a window gone";
    // The loop also passes with no entries: the window may hear that it lost the activation, but
    // not that it gained it.
    for (const Logged& entry : entriesOf(second, WM_ACTIVATE))
        EXPECT_EQ(LOWORD(entry.wParam), WA_INACTIVE) << "only told it lost the activation as it went";

    // Emptied before the next window is made, as that one is activated on creation and would
    // destroy itself with `destroy` still set.
    told = {};
    HWND third = make();
    HWND leaving = create({ .x = 40 });
    SetActiveWindow(leaving);
    ASSERT_EQ(GetFocus(), leaving);
    // The window that holds the focus is destroyed while the third is being told of its
    // activation, before the focus has moved.
    told = { .destroyFirst = leaving };
    clearLog();
    SetActiveWindow(third);
    EXPECT_FALSE(IsWindow(leaving));
    EXPECT_EQ(entriesOf(leaving, WM_KILLFOCUS).size(), 1u) << "told once, as it went";
    EXPECT_EQ(GetFocus(), third);
    std::vector<Logged> focused = entriesOf(third, WM_SETFOCUS);
    ASSERT_EQ(focused.size(), 1u);
    // The former holder had already gone when the focus moved, so no window is named. In the test
    // of a window destroyed on losing the focus, the move itself made it go, and its handle is
    // still passed on.
    EXPECT_EQ(focused[0].wParam, 0u) << "the focus was nowhere when it came";
    told = {};
}

TEST_F(WindowLifetime, StaleAndForeignHandlesFailQuietly)
{
    HWND window = create({});
    DestroyWindow(window);
    // Three kinds of bad handle: one whose window is destroyed, one that belongs to a GDI brush,
    // and a number made up here.
    HWND foreign = reinterpret_cast<HWND>(GetStockObject(WHITE_BRUSH));
    HWND forged = reinterpret_cast<HWND>(uintptr_t { 0x12345 });
    for (HWND bad : { window, foreign, forged }) {
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(bad, HWND_TOP, 0, 0, 1, 1, 0));
        EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
        EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetWindowLong(bad, GWL_STYLE), 0);
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(SetFocus(bad), nullptr);
        EXPECT_EQ(SetCapture(bad), nullptr);
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_EQ(GetWindow(bad, GW_HWNDNEXT), nullptr);
        EXPECT_FALSE(IsWindowVisible(bad));
        // GetWindowRect must leave the rectangle untouched for a bad handle, so the 3 put in
        // beforehand is still there.
        RECT rect { 1, 2, 3, 4 };
        GetWindowRect(bad, &rect);
        EXPECT_EQ(rect.right, 3);
        // No result is looked at; the call only has to return.
        InvalidateRect(bad, nullptr, TRUE);
        EXPECT_FALSE(RedrawWindow(bad, nullptr, nullptr, RDW_UPDATENOW));
        PAINTSTRUCT paint;
        EXPECT_EQ(BeginPaint(bad, &paint), nullptr);
        char text[4] = "x";
        EXPECT_EQ(GetWindowText(bad, text, 4), 0);
    }
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // The class named is the desktop's and exists, so the failure comes from the parent, which was
    // destroyed at the start.
    EXPECT_EQ(CreateWindow("#32769", "", WS_CHILD, 0, 0, 1, 1, window, nullptr, nullptr, nullptr), nullptr)
        << "a child needs a live parent";
}

TEST_F(WindowLifetime, MinimisedWindowsAreIconsAlongTheBottomRestoredByDoubleClick)
{
    // The usual 64 by 48 screen is too small for this window. This ends the session SetUp began,
    // so it has to come before any window is created.
    startScreen(160, 120, 24);
    HICON icon = LoadIcon(nullptr, IDI_HAND);
    HWND window = create({ .x = 10,
        .y = 10,
        .width = 80,
        .height = 60,
        .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        .brush = White,
        .paint = White,
        .icon = icon,
        .title = "Ic" });
    user::runUntilIdle();
    clearLog();
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    // Read before the message loop runs: WM_SIZE is sent from within ShowWindow, not posted.
    std::vector<Logged> size = entriesOf(window, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wParam, SIZE_MINIMIZED);
    RECT rect;
    GetWindowRect(window, &rect);
    // The icon window sits 2 pixels in from the left and bottom edges of the screen: 120 - 2 =
    // 118.
    EXPECT_EQ(rect.bottom, 118);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(pixel(40, 40), Desktop) << "the place it left";
    // The place left is desktop again at once, but the icon is looked for only after the loop has
    // run and pending painting is done.
    user::runUntilIdle();
    // The icon is 32 pixels wide and centred in its window; a window 36 wide at left 2 would put
    // it at 2 + (36 - 32) / 2 = 4.
    int iconLeft = rect.left + (rect.right - rect.left - 32) / 2;
    EXPECT_EQ(pixel(iconLeft + 16, rect.top + 6), Red) << "the class icon";
    EXPECT_EQ(pixel(iconLeft - 1, rect.top + 6), Desktop);
    EXPECT_TRUE(entriesOf(window, WM_PAINT).empty()) << "the system draws the icon";

    clearLog();
    // Both clicks fall on the same point with no clock step between them, so they count as a
    // double click.
    int x = iconLeft + 16, y = rect.top + 16;
    click(x, y);
    click(x, y);
    user::runUntilIdle();
    EXPECT_FALSE(IsIconic(window));
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 10);
    // The place from before minimising is back: top 10 plus height 60.
    EXPECT_EQ(rect.bottom, 70);
    size = entriesOf(window, WM_SIZE);
    // More than one WM_SIZE may come while restoring, so only the last has to report the restored
    // state.
    ASSERT_FALSE(size.empty());
    EXPECT_EQ(size.back().wParam, SIZE_RESTORED);
    EXPECT_EQ(pixel(40, 40), White);
}

}

namespace {

TEST_F(WindowLifetime, MaximisedSizingFrameReachesPastTheScreenEdges)
{
    HWND window = create({ .x = 5, .y = 5, .width = 30, .height = 20, .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE });
    clearLog();
    ShowWindow(window, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & WS_MAXIMIZE, 0);
    RECT rect;
    GetWindowRect(window, &rect);
    // The sizing frame, 4 pixels wide, is pushed past each edge. On the 64-pixel screen the window
    // runs from -4 to 68, which is 72 wide.
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, -4);
    EXPECT_EQ(rect.right - rect.left, 64 + 8) << "one pixel wider than the screen is not a full-screen window";
    // The limits are asked for before the size is set, and each of the two messages comes once.
    EXPECT_EQ(messagesOf(window, { WM_GETMINMAXINFO, WM_SIZE }), (std::vector<UINT> { WM_GETMINMAXINFO, WM_SIZE }));
    EXPECT_EQ(entriesOf(window, WM_SIZE).back().wParam, SIZE_MAXIMIZED);

    user::runUntilIdle();
    user::advanceClock(1000);
    // The top edge is at -4 and the frame takes 4 pixels, so the caption starts at row 0 and this
    // point lies on it.
    click(20, 5);
    click(20, 5);
    user::runUntilIdle();
    EXPECT_FALSE(IsZoomed(window)) << "a double click on the caption restores";
    GetWindowRect(window, &rect);
    // Left 5 and width 30 from before maximising are back, which puts the right edge at 35.
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right, 35);
}

}
