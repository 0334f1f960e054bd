// Mouse and keyboard input: routing by capture and hit testing at the
// time a message is taken, double clicks, activation by clicks, keys.
#include "UserTestSupport.h"

#include <functional>

using namespace usertest;

namespace {

// Injects mouse and keyboard input, runs the queue until it is idle and then reads the session's
// message log. Injecting queues the input; which window gets it, and as what message, is settled
// when it is taken, so a test can change the capture in between. Most tests drain the queue and
// clear the log first, so that messages from creating windows do not mix with those under test.
// The clock moves when a test advances it, which makes the double-click limits exact and lets a
// test keep its clicks apart.
class Input : public UserSession { };

// Keeps the hit test and WM_SETCURSOR next to the mouse messages, in the order logged, so that a
// list of one entry also proves that neither of the two was sent.
std::vector<Logged> mouseEntries(HWND window)
{
    std::vector<Logged> result;
    for (const Logged& entry : log()) {
        if (entry.window == window
            && ((entry.message >= WM_MOUSEFIRST && entry.message <= WM_MOUSELAST) || entry.message == WM_SETCURSOR
                || entry.message == WM_NCHITTEST))
            result.push_back(entry);
    }
    return result;
}

TEST_F(Input, CaptureGetsEveryMouseMessageInClientCoordinatesWithoutSetCursor)
{
    HWND target = create({ .x = 10, .y = 10, .width = 20, .height = 20 });
    HWND other = create({ .x = 40, .y = 10, .width = 20, .height = 20 });
    user::runUntilIdle();

    struct Case {
        int x, y;
        int16_t clientX, clientY;
    };
    // Client coordinates are the screen's less the target's corner at (10, 10), and may be
    // negative: (2, 3) gives (-8, -7). (45, 15) lies over `other` and still goes to the target, as
    // (35, 5).
    const Case cases[] = { { 2, 3, -8, -7 }, { 45, 15, 35, 5 }, { 63, 47, 53, 37 }, { 15, 15, 5, 5 } };
    for (const Case& c : cases) {
        clearLog();
        // Queued before the capture is taken: the capture at the time the
        // message is taken decides.
        user::injectMouseMove(c.x, c.y);
        // This order is put to the test in the first round; in later rounds the capture is already
        // held.
        SetCapture(target);
        user::runUntilIdle();
        std::vector<Logged> entries = mouseEntries(target);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].message, WM_MOUSEMOVE);
        POINT point = MAKEPOINT(entries[0].lParam);
        EXPECT_EQ(point.x, c.clientX);
        EXPECT_EQ(point.y, c.clientY);
        EXPECT_TRUE(mouseEntries(other).empty());
    }

    clearLog();
    // Without the capture the window under the mouse gets the move, after it has been asked for
    // the hit and told to set the cursor.
    ReleaseCapture();
    user::injectMouseMove(45, 15);
    user::runUntilIdle();
    EXPECT_EQ(messagesOf(other, { WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE }),
        (std::vector<UINT> { WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE }));
    std::vector<Logged> setCursor = entriesOf(other, WM_SETCURSOR);
    ASSERT_EQ(setCursor.size(), 1u);
    // The low word of WM_SETCURSOR's lParam is the hit test's answer, the high word the mouse
    // message that caused it.
    EXPECT_EQ(LOWORD(setCursor[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(setCursor[0].lParam), WM_MOUSEMOVE);

    clearLog();
    user::injectMouseMove(45, 15);
    user::runUntilIdle();
    EXPECT_TRUE(entriesOf(other, WM_MOUSEMOVE).empty()) << "a mouse that does not move reports nothing";
}

TEST_F(Input, DisablingTakesTheCaptureAndDisabledWindowsGetNoInput)
{
    HWND window = create({ .x = 10, .y = 10, .width = 20, .height = 20 });
    user::runUntilIdle();
    SetCapture(window);
    EnableWindow(window, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
    clearLog();
    // The count runs on, so it is compared with its value before the click. A press and a release
    // give one beep, as the release makes none.
    int beeps = user::beepCount();
    click(15, 15);
    user::runUntilIdle();
    EXPECT_TRUE(messagesOf(window, { WM_LBUTTONDOWN, WM_LBUTTONUP }).empty());
    EXPECT_EQ(user::beepCount(), beeps + 1) << "a press on a disabled window beeps";
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem)
{
    struct Case {
        const char* name;
        UINT classStyle;
        DWORD gap;
        int dx;
        UINT second;
    };
    // Both limits are inclusive: a gap of 500 and a distance of 4 still make a double click, while
    // 501 or 5 do not. A class without CS_DBLCLKS gets a plain second press.
    const Case cases[] = {
        { "double", CS_DBLCLKS, 100, 0, WM_LBUTTONDBLCLK },
        { "no class style", 0, 100, 0, WM_LBUTTONDOWN },
        { "at the time limit", CS_DBLCLKS, 500, 0, WM_LBUTTONDBLCLK },
        { "too late", CS_DBLCLKS, 501, 0, WM_LBUTTONDOWN },
        { "4 pixels away", CS_DBLCLKS, 100, 4, WM_LBUTTONDBLCLK },
        { "5 pixels away", CS_DBLCLKS, 100, 5, WM_LBUTTONDOWN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = create({ .x = 0, .y = 0, .width = 40, .height = 40, .classStyle = c.classStyle });
        user::runUntilIdle();
        // Well past the limit of 500, so that the first click cannot pair with the last one of the
        // case before.
        user::advanceClock(1000);
        clearLog();
        click(10, 10);
        user::advanceClock(c.gap);
        click(10 + c.dx, 10);
        user::runUntilIdle();
        // The double click takes the place of the second press, and its release follows as usual.
        EXPECT_EQ(messagesOf(window, { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK }),
            (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP }));
        DestroyWindow(window);
    }
}

TEST_F(Input, ClickActivatesAndRaisesAnInactiveWindow)
{
    HWND lower = create({ .x = 0, .y = 0, .width = 30, .height = 30, .brush = Blue, .paint = Blue });
    HWND upper = create({ .x = 20, .y = 20, .width = 30, .height = 20, .brush = Green, .paint = Green });
    user::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), upper);
    clearLog();
    // (5, 5) is covered by `lower` alone, as `upper` starts at (20, 20).
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 5, 5);
    user::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), lower);
    EXPECT_EQ(topLevelOrder().front(), lower);
    EXPECT_EQ(GetFocus(), lower);
    // The window is activated before the press reaches it, so a handler of WM_LBUTTONDOWN already
    // finds itself active.
    EXPECT_EQ(messagesOf(lower, { WM_NCHITTEST, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN }),
        (std::vector<UINT> { WM_NCHITTEST, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN }));
    std::vector<Logged> activate = entriesOf(lower, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_CLICKACTIVE);
    // The two windows overlap from (20, 20) to (29, 29), so this pixel belonged to `upper` before
    // the click.
    EXPECT_EQ(pixel(25, 25), Blue) << "the raised window repaints what it now shows";
}

// The buttons and keys a mouse message reports are those down as the
// messages taken so far leave them, with the capture and without, and
// none once the session starts again.
TEST_F(Input, MouseMessagesCarryTheButtonsAndKeysDownWhenTheyAreTaken)
{
    HWND window = create({ .x = 10, .y = 10, .width = 40, .height = 40 });
    user::runUntilIdle();
    // Buttons go down and up at (20, 20), moves go elsewhere, so that each
    // move moves.
    int x = 25;
    auto flagsOfAMove = [&] {
        clearLog();
        x = x == 25 ? 30 : 25;
        user::injectMouseMove(x, 20);
        user::runUntilIdle();
        std::vector<Logged> moves = entriesOf(window, WM_MOUSEMOVE);
        // Anything but exactly one move gives all bits set, which no step expects, so the step
        // fails instead of reading an entry that is not there.
        return moves.size() == 1 ? moves[0].wParam : ~WPARAM(0);
    };
    // The helpers return the action instead of doing it, because the table is built before the
    // first step runs. They capture by value, since their parameters are gone by then.
    auto key = [](UINT virtualKey, user::KeyAction action) { return [=] { user::injectKey(virtualKey, action); }; };
    auto button = [](user::MouseButton which, user::ButtonAction action) {
        return [=] { user::injectMouseButton(which, action, 20, 20); };
    };
    using user::ButtonAction;
    using user::KeyAction;
    using user::MouseButton;
    struct Step {
        std::function<void()> input;
        WPARAM flags;
    };
    // The steps build on each other: each changes one key or button, and the flags name all that
    // are still down. After shift, control and the right button, releasing shift leaves MK_CONTROL
    // | MK_RBUTTON. The last two steps end at 0, as 'A' has no flag, so the round with the capture
    // can start from the same state.
    const Step steps[] = {
        { [] {}, 0 },
        { key(VK_SHIFT, KeyAction::Press), MK_SHIFT },
        { key(VK_CONTROL, KeyAction::Press), MK_SHIFT | MK_CONTROL },
        { button(MouseButton::Right, ButtonAction::Press), MK_SHIFT | MK_CONTROL | MK_RBUTTON },
        { key(VK_SHIFT, KeyAction::Release), MK_CONTROL | MK_RBUTTON },
        { button(MouseButton::Left, ButtonAction::Press), MK_CONTROL | MK_RBUTTON | MK_LBUTTON },
        { button(MouseButton::Middle, ButtonAction::Press), MK_CONTROL | MK_RBUTTON | MK_LBUTTON | MK_MBUTTON },
        { button(MouseButton::Right, ButtonAction::Release), MK_CONTROL | MK_LBUTTON | MK_MBUTTON },
        { key(VK_CONTROL, KeyAction::Release), MK_LBUTTON | MK_MBUTTON },
        { button(MouseButton::Left, ButtonAction::Release), MK_MBUTTON },
        { button(MouseButton::Middle, ButtonAction::Release), 0 },
        { key('A', KeyAction::Press), 0 },
    };
    for (bool captured : { false, true }) {
        if (captured)
            SetCapture(window);
        for (size_t i = 0; i < std::size(steps); ++i) {
            steps[i].input();
            // The key or button must be taken first, as the state follows messages taken and not
            // input still queued.
            user::runUntilIdle();
            EXPECT_EQ(flagsOfAMove(), steps[i].flags) << "step " << i << (captured ? " with the capture" : "");
        }
        // Without this the second round would press a key that is already down.
        user::injectKey('A', KeyAction::Release);
    }

    user::injectKey(VK_SHIFT, KeyAction::Press);
    user::runUntilIdle();
    EXPECT_EQ(flagsOfAMove(), WPARAM(MK_SHIFT));
    // Shift is still down here, with no release to come, so just the new session can clear it. The
    // old window goes with its session and has to be made again.
    user::endSession();
    ASSERT_TRUE(user::startSession());
    window = create({ .x = 10, .y = 10, .width = 40, .height = 40 });
    user::runUntilIdle();
    EXPECT_EQ(flagsOfAMove(), WPARAM(0)) << "a new session starts with every key up";
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters)
{
    HWND window = create({});
    user::runUntilIdle();
    // Keys follow the focus, so the rest of the test means nothing if the window does not have it.
    ASSERT_EQ(GetFocus(), window);
    clearLog();
    user::injectKey(VK_SHIFT, user::KeyAction::Press);
    user::injectKey('A', user::KeyAction::Press);
    user::injectKey('A', user::KeyAction::Release);
    user::injectKey(VK_SHIFT, user::KeyAction::Release);
    user::injectKey('B', user::KeyAction::Press);
    user::injectChar(0x3042);
    user::runUntilIdle();
    std::vector<WPARAM> characters;
    for (const Logged& entry : entriesOf(window, WM_CHAR))
        characters.push_back(entry.wParam);
    // 'A' is pressed with shift down, 'B' after shift is released, hence the small letter. The
    // injected character arrives whole in one WM_CHAR, with no key behind it.
    EXPECT_EQ(characters, (std::vector<WPARAM> { 'A', 'b', 0x3042 }));
    // The high bit of GetKeyState says that the key is down, which makes the value negative.
    EXPECT_LT(GetKeyState('B'), 0) << "B is still down";
    EXPECT_GE(GetKeyState('A'), 0);

    clearLog();
    // Alt stays down while F4 is pressed, which turns F4 into a system key that the default
    // handling answers by closing the window.
    user::injectKey(VK_MENU, user::KeyAction::Press);
    user::injectKey(VK_F4, user::KeyAction::Press);
    user::runUntilIdle();
    EXPECT_FALSE(IsWindow(window)) << "alt+F4 closes the window";
}

TEST_F(Input, HitTestZonesOfAFramedWindow)
{
    startScreen(160, 120, 24);
    HWND window = create(
        { .x = 10, .y = 10, .width = 100, .height = 80, .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .title = "Zones" });
    // The window covers x 10 to 109 and y 10 to 89, so (5, 5) is outside. The caption runs from y
    // 14 to 31. Counting back from the frame at x 106, the maximize box is x 88 to 105 and the
    // minimize box x 70 to 87; the system menu's box starts at x 14.
    struct Case {
        int x, y;
        int hit;
    };
    // Sizing frame 4, caption bar 18 below it, boxes 18 wide.
    const Case cases[] = {
        { 5, 5, HTNOWHERE },
        { 11, 11, HTTOPLEFT },
        { 60, 11, HTTOP },
        { 108, 60, HTRIGHT },
        { 108, 88, HTBOTTOMRIGHT },
        { 16, 20, HTSYSMENU },
        { 60, 20, HTCAPTION },
        { 80, 20, HTMINBUTTON },
        { 100, 20, HTMAXBUTTON },
        { 60, 60, HTCLIENT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The message is sent straight to the window with screen coordinates, so neither the queue
        // nor the mouse position plays a part.
        EXPECT_EQ(static_cast<int>(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y))), c.hit);
    }
}

TEST_F(Input, CaptionDragMovesAndMinimizeBoxMinimizes)
{
    startScreen(160, 120, 24);
    HWND window = create(
        { .x = 10, .y = 10, .width = 100, .height = 80, .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .title = "Drag" });
    user::runUntilIdle();
    // The whole drag is queued before any of it is taken, release included. From (60, 20) to (75,
    // 30) is 15 right and 10 down, which moves the corner from (10, 10) to (25, 20).
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 60, 20);
    user::injectMouseMove(70, 25);
    user::injectMouseMove(75, 30);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, 75, 30);
    user::runUntilIdle();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 25);
    EXPECT_EQ(rect.top, 20);
    // The release has to end the drag completely, or the click below would still go to the
    // captured window as part of it.
    EXPECT_EQ(GetCapture(), nullptr);

    // Keeps the next press from counting as the second half of a double click.
    user::advanceClock(1000);
    // The boxes moved with the window: (95, 30) is 70 right and 10 down from its new corner, the
    // same spot of the minimize box that (80, 20) was before.
    click(95, 30);
    user::runUntilIdle();
    EXPECT_TRUE(IsIconic(window));
}

}

namespace {

// Logs each message as it comes, so that a press which wrongly stopped here would appear in the
// list of pressed windows.
LRESULT transparentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    log().push_back({ window, message, wParam, lParam });
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(Input, TransparentWindowsPassTheMouseToTheWindowsBelowAndDisabledChildrenToTheirParent)
{
    HWND parent = create({ .x = 0, .y = 0, .width = 40, .height = 40 });
    HWND below
        = create({ .x = 0, .y = 0, .width = 20, .height = 20, .style = WS_CHILD | WS_VISIBLE, .parent = parent });
    WNDCLASS wndClass {};
    wndClass.lpfnWndProc = transparentProc;
    wndClass.lpszClassName = "Transparent";
    ASSERT_TRUE(RegisterClass(&wndClass));
    HWND group
        = CreateWindow("Transparent", "", WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, parent, nullptr, nullptr, nullptr);
    // Puts the group above `below`, so that the click at (5, 5) has to pass through it. The zeros
    // are ignored because of the two flags.
    SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND disabled
        = create({ .x = 30, .y = 30, .width = 10, .height = 10, .style = WS_CHILD | WS_VISIBLE, .parent = parent });
    EnableWindow(disabled, FALSE);
    user::runUntilIdle();

    struct Case {
        int x, y;
        HWND gets;
    };
    // (5, 5) is in the group and in `below`, which gets the press. (25, 25) is in the group with
    // no other child under it, so the parent does. (35, 35) is in the disabled child, whose parent
    // gets it.
    const Case cases[] = { { 5, 5, below }, { 25, 25, parent }, { 35, 35, parent } };
    for (const Case& c : cases) {
        clearLog();
        // A press near the last one in time could arrive as a double click, which the search for
        // WM_LBUTTONDOWN would miss.
        user::advanceClock(1000);
        click(c.x, c.y);
        user::runUntilIdle();
        std::vector<HWND> pressed;
        for (const Logged& entry : log()) {
            if (entry.message == WM_LBUTTONDOWN)
                pressed.push_back(entry.window);
        }
        // Comparing the whole list also proves that no second window got the press.
        EXPECT_EQ(pressed, (std::vector<HWND> { c.gets })) << c.x << "," << c.y;
        EXPECT_TRUE(entriesOf(disabled, WM_LBUTTONDOWN).empty());
    }
    // Both calls can take the same point, one in screen and one in client coordinates, because the
    // parent sits at (0, 0).
    EXPECT_EQ(WindowFromPoint({ 35, 35 }), parent);
    EXPECT_EQ(ChildWindowFromPoint(parent, { 35, 35 }), disabled) << "it does not skip disabled windows";
}

}
