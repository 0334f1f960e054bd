// Painting with no backing store: what a window uncovers is repainted by
// the windows below, frames and backgrounds at once, WM_PAINT later.
#include "UserTestSupport.h"
#include "platform/gdi/Region.h"

using namespace usertest;

namespace {

// Checks pixels and logged messages to find out which parts of the screen are painted, by which
// window and when. Most tests create windows, let the session go idle so that earlier painting is
// finished, and clear the log before the action under test. Several also put ink over the screen
// first, so that a pixel which keeps the ink was not painted again. Checks made right after the
// action cover what happens during the call, and those after the next runUntilIdle cover the
// painting that had waited.
class Painting : public UserSession {
protected:
    // At 4, 4, 80 x 50: a border, an active caption titled "A" and a white
    // client area.
    HWND createCaptioned()
    {
        // Spans x from 4 to 84, which is why the tests that use it first start a screen 96 wide.
        return create({ .x = 4,
            .y = 4,
            .width = 80,
            .height = 50,
            .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
            .brush = White,
            .paint = White,
            .title = "A" });
    }
};

TEST_F(Painting, DesktopPaintsItsBackgroundColour)
{
    EXPECT_EQ(pixel(0, 0), Desktop);
    EXPECT_EQ(pixel(63, 47), Desktop);
}

TEST_F(Painting, WindowWithoutBrushLeavesPixelsAndUncoversOnlyItsSquare)
{
    HWND below = create({ .x = 0, .y = 0, .width = 64, .height = 48, .brush = Green, .paint = Green });
    user::runUntilIdle();
    // Ink over a finished window: a pixel here that turns green again must have been painted
    // again. It ends before 30, so the point 34, 34 stays green throughout.
    ink(10, 10, 30, 30, Black);

    HWND eraser = create({ .x = 15, .y = 15, .width = 20, .height = 20, .noBrush = true, .noPaint = true });
    user::runUntilIdle();
    EXPECT_EQ(pixel(20, 20), Black) << "shown, it draws nothing";
    EXPECT_EQ(pixel(34, 34), Green);

    clearLog();
    ShowWindow(eraser, SW_HIDE);
    EXPECT_EQ(pixel(20, 20), Green) << "the background comes back during the call";
    // Hiding the eraser sends the erase to the window below at once, while its WM_PAINT is left
    // for the idle run.
    EXPECT_EQ(messagesOf(below, { WM_ERASEBKGND, WM_PAINT }), (std::vector<UINT> { WM_ERASEBKGND }));
    user::runUntilIdle();
    std::vector<Logged> paints = entriesOf(below, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    // The square covers 15 to 34 on both axes, so 14, 14 and 15, 14 lie just outside it, and 15,
    // 15 and 34, 34 are its opposite corners.
    EXPECT_EQ(pixel(14, 14), Black) << "ink outside the square stays";
    EXPECT_EQ(pixel(15, 14), Black);
    EXPECT_EQ(pixel(15, 15), Green);
    EXPECT_EQ(pixel(34, 34), Green);
    EXPECT_EQ(pixel(29, 29), Green);
    RECT update;
    // The paint has used up the update region, so nothing is left waiting.
    EXPECT_FALSE(GetUpdateRect(below, &update, FALSE));
}

TEST_F(Painting, UncoveredDesktopAndFramesRepaintWhereAWindowWas)
{
    struct Case {
        const char* name;
        void (*act)(HWND);
        COLORREF left; // at 35, 35, where nothing else was below
    };
    // The first three actions leave the desktop bare at 35, 35. Lowering keeps the window there,
    // so that point stays yellow, while 25, 25 goes to the framed window, which now lies above it.
    const Case cases[] = {
        { "hide", [](HWND w) { ShowWindow(w, SW_HIDE); }, Desktop },
        { "move", [](HWND w) { MoveWindow(w, 40, 30, 10, 10, TRUE); }, Desktop },
        { "destroy", [](HWND w) { DestroyWindow(w); }, Desktop },
        { "lower", [](HWND w) { SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
            Yellow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND framed = create({ .x = 0,
            .y = 0,
            .width = 30,
            .height = 30,
            .style = WS_POPUP | WS_BORDER | WS_VISIBLE,
            .brush = Blue,
            .paint = Blue });
        HWND top = create({ .x = 20, .y = 20, .width = 20, .height = 20, .brush = Yellow, .paint = Yellow });
        user::runUntilIdle();
        ASSERT_EQ(pixel(25, 25), Yellow);
        c.act(top);
        EXPECT_EQ(pixel(25, 25), Blue) << "the client background below";
        // The framed window is 30 wide, so x = 29 is its right border; this checks that the frame
        // comes back during the call along with the background.
        EXPECT_EQ(pixel(29, 25), Black) << "the border below";
        EXPECT_EQ(pixel(35, 35), c.left);
        user::runUntilIdle();
        EXPECT_EQ(pixel(25, 25), Blue);
        // In the "destroy" case the window is already gone here; in the others it must go before
        // the next case puts its own windows in the same place.
        DestroyWindow(top);
        DestroyWindow(framed);
        user::runUntilIdle();
    }
}

// What a hidden window uncovers is invalid only where each window below
// shows: not under a window above, and in both of two overlapping children
// that do not clip each other. They paint top of the Z order first.
TEST_F(Painting, UncoveredAreaGoesToWhatShowsThere)
{
    HWND under = create({ .x = 0, .y = 0, .width = 64, .height = 48, .brush = Green, .paint = Green });
    HWND upperChild
        = create({ .x = 0, .y = 0, .width = 20, .height = 20, .style = WS_CHILD | WS_VISIBLE, .parent = under });
    HWND lowerChild
        = create({ .x = 10, .y = 10, .width = 20, .height = 20, .style = WS_CHILD | WS_VISIBLE, .parent = under });
    HWND cover = create({ .x = 40, .y = 0, .width = 24, .height = 48, .brush = Blue, .paint = Blue });
    // Topmost, so it lies above the cover too and hides part of all four windows: x from 5 to 45,
    // y from 5 to 35.
    HWND eraser = create(
        { .x = 5, .y = 5, .width = 40, .height = 30, .exStyle = WS_EX_TOPMOST, .noBrush = true, .noPaint = true });
    user::runUntilIdle();
    clearLog();

    ShowWindow(eraser, SW_HIDE);
    struct Expected {
        HWND window;
        RECT update;
    };
    // Each rectangle is in its own window's client coordinates. The window under the cover gets x
    // up to 40, where the cover starts; the cover starts at x = 40, so the strip from 40 to 45 is
    // 0 to 5 for it. The lower child, at 10, 10, gets its whole area, including the corner under
    // the upper child.
    const Expected expected[] = { { under, { 5, 5, 40, 35 } }, { upperChild, { 5, 5, 20, 20 } },
        { lowerChild, { 0, 0, 20, 20 } }, { cover, { 0, 5, 5, 35 } } };
    for (const Expected& e : expected) {
        RECT update;
        // Passing FALSE only asks for the rectangle and sends no erase, so the query does not
        // disturb the painting checked next.
        EXPECT_TRUE(GetUpdateRect(e.window, &update, FALSE));
        EXPECT_EQ(gdi::IntRect::fromRect(update), gdi::IntRect::fromRect(e.update));
    }
    user::runUntilIdle();
    std::vector<HWND> painted;
    for (const Logged& entry : log()) {
        if (entry.message == WM_PAINT)
            painted.push_back(entry.window);
    }
    // The cover lies above the other popup and paints first; a parent then comes before its
    // children, and the upper child before the lower.
    EXPECT_EQ(painted, (std::vector<HWND> { cover, under, upperChild, lowerChild }));
}

TEST_F(Painting, PaintComesOnlyWhenTheQueueIsEmpty)
{
    HWND window = create({ .brush = Blue, .paint = Green });
    user::runUntilIdle();
    clearLog();
    InvalidateRect(window, nullptr, TRUE);
    // Posted messages and input are mixed on purpose: both posted ones are expected before the
    // button press, though the second was posted after it, and WM_PAINT comes after all three.
    PostMessage(window, WM_USER + 1, 0, 0);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 5, 5);
    PostMessage(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(pixel(5, 5), Green) << "InvalidateRect paints nothing during the call";
    user::runUntilIdle();
    // WM_ERASEBKGND follows WM_PAINT because the erase is sent from within the paint, when the
    // window procedure begins painting.
    EXPECT_EQ(messagesOf(window, { WM_USER + 1, WM_USER + 2, WM_LBUTTONDOWN, WM_ERASEBKGND, WM_PAINT }),
        (std::vector<UINT> { WM_USER + 1, WM_USER + 2, WM_LBUTTONDOWN, WM_PAINT, WM_ERASEBKGND }));
    EXPECT_EQ(pixel(5, 5), Green);
}

TEST_F(Painting, RedrawWindowUpdateNowPaintsBeforeReturningTopToBottom)
{
    HWND parent = create({ .x = 0, .y = 0, .width = 40, .height = 40, .brush = Blue, .paint = Blue });
    HWND upper = create({ .x = 0,
        .y = 0,
        .width = 10,
        .height = 10,
        .style = WS_CHILD | WS_VISIBLE,
        .brush = Green,
        .paint = Green,
        .parent = parent });
    HWND lower = create({ .x = 5,
        .y = 5,
        .width = 10,
        .height = 10,
        .style = WS_CHILD | WS_VISIBLE,
        .brush = Red,
        .paint = Red,
        .parent = parent });
    // The two children overlap from 5 to 10, and their Z order decides the paint order checked
    // below, so it is set here explicitly.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND other = create({ .x = 40, .y = 0, .width = 20, .height = 20, .brush = Yellow, .paint = Yellow });
    user::runUntilIdle();
    // Covers the whole screen, so that every colour seen afterwards was painted by the redraw, and
    // black left over marks what it did not touch.
    ink(0, 0, 64, 48, Black);
    clearLog();

    // The log is read without an idle run in between, so each WM_PAINT found must have been sent
    // before RedrawWindow returned.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    std::vector<HWND> painted;
    for (const Logged& entry : log()) {
        if (entry.message == WM_PAINT)
            painted.push_back(entry.window);
    }
    EXPECT_EQ(painted, (std::vector<HWND> { parent, upper, lower }));
    // Each point lies in just one layer: 2, 2 in the upper child alone, 12, 12 in the lower child
    // alone and 30, 30 in the parent outside both.
    EXPECT_EQ(pixel(2, 2), Green);
    EXPECT_EQ(pixel(12, 12), Red);
    EXPECT_EQ(pixel(30, 30), Blue);
    EXPECT_EQ(pixel(45, 5), Black) << "another window is not touched";
    EXPECT_EQ(pixel(50, 40), Black) << "nor the desktop";
    EXPECT_TRUE(messagesOf(other).empty());

    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    EXPECT_EQ(pixel(45, 5), Black);
    user::runUntilIdle();
}

TEST_F(Painting, CaptionFrameAndClientOfAnOverlappedWindow)
{
    startScreen(96, 64, 8);
    HWND window = createCaptioned();
    user::runUntilIdle();
    RECT client;
    GetClientRect(window, &client);
    // The width of 80 less one pixel of border on each side.
    EXPECT_EQ(client.right, 78);
    // The 20 rows at the top run from y = 4 to 23 and hold the border, the caption and the line
    // under it; one more row is the bottom border, which leaves 29.
    EXPECT_EQ(client.bottom, 50 - 20 - 1);
    EXPECT_EQ(pixel(4, 4), Black) << "border";
    EXPECT_EQ(pixel(60, 10), RGB(0, 0, 128)) << "active caption";
    EXPECT_EQ(pixel(60, 23), Black) << "line under the caption";
    EXPECT_EQ(pixel(60, 30), White) << "client";
    // Lies below the captioned window, whose last row is 53, so it covers none of it; the caption
    // can change colour only because the activation moved.
    HWND other = create({ .x = 0, .y = 60, .width = 10, .height = 4 });
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(pixel(60, 10), White) << "inactive caption";
    (void)other;
}

}

namespace {

TEST_F(Painting, RedrawFlagsDecideWhatIsPaintedAndWhen)
{
    struct Case {
        const char* name;
        DWORD parentStyle;
        UINT first; // a RedrawWindow before, or 0
        UINT flags;
        std::vector<UINT> duringCall; // the parent's, of WM_NCPAINT, WM_ERASEBKGND, WM_PAINT
        std::vector<UINT> afterIdle;
        // True when the child gets WM_PAINT at either time, during the call or in the idle run.
        bool childPaints;
    };
    // Without RDW_ERASE no WM_ERASEBKGND is expected, and one sent during the call is not repeated
    // with the later WM_PAINT. In the two validating cases RDW_NOCHILDREN takes back the parent's
    // waiting paint alone, so the child still paints from the first call. Under WS_CLIPCHILDREN
    // the child is left out unless RDW_ALLCHILDREN asks for it.
    const std::vector<Case> cases = {
        { "invalidate", 0, 0, RDW_INVALIDATE, {}, { WM_PAINT }, true },
        { "erase now", 0, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, { WM_ERASEBKGND }, { WM_PAINT }, true },
        { "frame now", 0, 0, RDW_INVALIDATE | RDW_FRAME | RDW_ERASENOW, { WM_NCPAINT }, { WM_PAINT }, true },
        { "update now", 0, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, { WM_PAINT, WM_ERASEBKGND }, {}, true },
        { "internal paint", 0, 0, RDW_INTERNALPAINT, {}, { WM_PAINT }, true },
        { "validated again", 0, RDW_INVALIDATE | RDW_ERASE, RDW_VALIDATE | RDW_NOCHILDREN, {}, {}, true },
        { "erase suppressed", 0, RDW_INVALIDATE | RDW_ERASE, RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN, {}, {},
            true },
        { "children clipped", WS_CLIPCHILDREN, 0, RDW_INVALIDATE, {}, { WM_PAINT }, false },
        { "no children", 0, 0, RDW_INVALIDATE | RDW_NOCHILDREN, {}, { WM_PAINT }, false },
        { "all children", WS_CLIPCHILDREN, 0, RDW_INVALIDATE | RDW_ALLCHILDREN, {}, { WM_PAINT }, true },
    };
    const std::vector<UINT> painting { WM_NCPAINT, WM_ERASEBKGND, WM_PAINT };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = create({ .x = 0,
            .y = 0,
            .width = 30,
            .height = 30,
            .style = DWORD(WS_POPUP | WS_BORDER | WS_VISIBLE | c.parentStyle) });
        HWND child
            = create({ .x = 0, .y = 0, .width = 10, .height = 10, .style = WS_CHILD | WS_VISIBLE, .parent = parent });
        user::runUntilIdle();
        // Runs before the log is cleared, so that only the messages of the call under test are
        // compared.
        if (c.first)
            RedrawWindow(parent, nullptr, nullptr, c.first);
        clearLog();
        RedrawWindow(parent, nullptr, nullptr, c.flags);
        EXPECT_EQ(messagesOf(parent, painting), c.duringCall);
        // Noted before the log is cleared again; otherwise a child painted during the call, as
        // with "update now", would be missed.
        bool childPainted = !entriesOf(child, WM_PAINT).empty();
        clearLog();
        user::runUntilIdle();
        EXPECT_EQ(messagesOf(parent, painting), c.afterIdle);
        childPainted = childPainted || !entriesOf(child, WM_PAINT).empty();
        EXPECT_EQ(childPainted, c.childPaints);
        DestroyWindow(parent);
    }
}

}

namespace {

// A window with neither background nor painting, shown and hidden again
// over a square without taking the activation, as an eraser does.
void uncoverSquare(HWND square, int x, int y, int size)
{
    // Without SWP_NOACTIVATE the square would take the activation, and the captions redrawn for
    // that would hide which part the uncovering itself repaints.
    SetWindowPos(square, HWND_TOP, x, y, size, size, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetWindowPos(square, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

TEST_F(Painting, UncoveringPartOfAFrameDrawsOnlyThatPartAgain)
{
    startScreen(96, 64, 24);
    HWND window = createCaptioned();
    // Created without WS_VISIBLE, so it first appears inside uncoverSquare and has no part in the
    // painting before the ink.
    HWND square = create({ .style = WS_POPUP, .noBrush = true, .noPaint = true });
    user::runUntilIdle();
    ASSERT_EQ(GetActiveWindow(), window);
    ink(0, 0, 96, 64, Yellow);
    clearLog();

    // The square spans x from 40 to 45 and y from 2 to 7. The window starts at y = 4, so the
    // square crosses row 4 of its border and rows 5 to 7 of its caption.
    uncoverSquare(square, 40, 2, 6); // the top border and the caption
    user::runUntilIdle();
    EXPECT_EQ(pixel(42, 4), Black) << "the border under the square";
    EXPECT_EQ(pixel(42, 7), RGB(0, 0, 128)) << "the caption under the square";
    // This and the next three points lie outside the square; they would lose the ink if the whole
    // frame or the client area were drawn again.
    EXPECT_EQ(pixel(38, 4), Yellow) << "the border beside it";
    EXPECT_EQ(pixel(60, 10), Yellow) << "the caption beside it";
    EXPECT_EQ(pixel(4, 30), Yellow) << "the left border";
    EXPECT_EQ(pixel(42, 30), Yellow) << "the client area";
    std::vector<Logged> frames = entriesOf(window, WM_NCPAINT);
    ASSERT_EQ(frames.size(), 1u);
    // A wParam of 1 in WM_NCPAINT stands for the whole frame; another value is the handle of the
    // region to draw.
    EXPECT_NE(frames[0].wParam, 1u) << "a region, not the whole frame";
}

// What a window uncovers goes to each window below by that window's own
// clipping: a parent that does not clip its children gets the area under
// them too, and so does a child that does not clip its siblings under
// those above it. A child that paints nothing there, as a group box, then
// shows the background below it rather than what covered it.
TEST_F(Painting, UncoveredAreaUnderAChildFollowsTheClippingStyleBelow)
{
    struct Case {
        const char* name;
        DWORD belowStyle; // of the window under the child that paints nothing
        bool sibling; // the child lies over it as a sibling above, not as its child
        bool belowGetsArea;
    };
    const Case cases[] = {
        { "parent", 0, false, true },
        { "parent clipping its children", WS_CLIPCHILDREN, false, false },
        { "sibling", 0, true, true },
        { "sibling clipping its siblings", WS_CLIPSIBLINGS, true, false },
    };
    // One square serves all four cases; uncoverSquare leaves it hidden again each time.
    HWND square = create({ .style = WS_POPUP, .noBrush = true, .noPaint = true });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = nullptr;
        HWND below = nullptr;
        HWND empty = nullptr;
        const WindowSetup nothing {
            .x = 10, .y = 10, .style = WS_CHILD | WS_VISIBLE, .noBrush = true, .noPaint = true
        };
        // Its procedure paints nothing, so green that replaces the ink can have come only from the
        // class brush during an erase.
        WindowSetup ground { .x = 0, .y = 0, .width = 40, .height = 40, .brush = Green, .noPaint = true };
        if (c.sibling) {
            // This container clips its children and has no brush, so it cannot supply the green
            // itself and the result depends on the two siblings alone.
            top = create({ .x = 0,
                .y = 0,
                .width = 64,
                .height = 48,
                .style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                .noBrush = true,
                .noPaint = true });
            WindowSetup above = nothing;
            above.parent = top;
            // Created before the other sibling so that it lies above it; the window below is then
            // the one whose clipping style decides.
            empty = create(above);
            ground.style = WS_CHILD | WS_VISIBLE | c.belowStyle;
            ground.parent = top;
            below = create(ground);
        } else {
            ground.style = WS_POPUP | WS_VISIBLE | c.belowStyle;
            // Here the window below is the top level window itself, so destroying top at the end
            // cleans up both arrangements.
            below = top = create(ground);
            WindowSetup child = nothing;
            child.parent = below;
            empty = create(child);
        }
        user::runUntilIdle();
        ink(0, 0, 64, 48, Yellow);
        clearLog();

        // Spans 12 to 17 on both axes, inside both the empty child, which starts at 10, 10, and
        // the window under it.
        uncoverSquare(square, 12, 12, 6);
        EXPECT_EQ(!messagesOf(below, { WM_ERASEBKGND }).empty(), c.belowGetsArea);
        RECT update;
        // The update region must agree with the erase just checked: a window left out of the
        // uncovered area has nothing waiting, and so gets no WM_PAINT in the idle run either.
        EXPECT_EQ(GetUpdateRect(below, &update, FALSE) != FALSE, c.belowGetsArea);
        if (c.belowGetsArea) {
            EXPECT_EQ(pixel(14, 14), Green) << "the class brush below, during the call";
        }
        user::runUntilIdle();
        EXPECT_EQ(entriesOf(below, WM_PAINT).size(), c.belowGetsArea ? 1u : 0u);
        EXPECT_EQ(entriesOf(empty, WM_PAINT).size(), 1u) << "the child gets its own share";
        if (!c.sibling && c.belowGetsArea) {
            std::vector<HWND> erased;
            for (const Logged& entry : log()) {
                // The square is skipped because it is sent an erase of its own when it is shown,
                // though it draws nothing.
                if (entry.message == WM_ERASEBKGND && entry.window != square)
                    erased.push_back(entry.window);
            }
            EXPECT_EQ(erased, (std::vector<HWND> { below, empty })) << "the parent first";
            // Checked again after the idle run: the child's own erase and paint must leave the
            // parent's green in place.
            EXPECT_EQ(pixel(14, 14), Green);
        }
        DestroyWindow(top);
        user::runUntilIdle();
    }
}

// Showing a window with more children than a move mostly touches: every
// one of them is erased during the call, the parent first and then the
// children from the top down.
TEST_F(Painting, ShowingAWindowErasesItAndEachOfItsChildrenInPaintOrder)
{
    // Created hidden, so its visible children do not show either until ShowWindow below uncovers
    // them all at once.
    HWND parent = create({ .x = 0, .y = 0, .width = 64, .height = 48, .style = WS_POPUP, .brush = Green });
    std::vector<HWND> expected { parent };
    for (int i = 0; i < 6; ++i) {
        // Each child starts where the one before it ends, at x = 8 * i, so none covers another.
        // The last, with i = 5, spans 40 to 48 by 20 to 28, which holds the point 44, 24 checked
        // below.
        expected.push_back(create({ .x = 8 * i,
            .y = 4 * i,
            .width = 8,
            .height = 8,
            .style = WS_CHILD | WS_VISIBLE,
            .brush = Blue,
            .parent = parent }));
    }
    clearLog();
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    std::vector<HWND> erased;
    // Read with no idle run after ShowWindow, so an erase put off until WM_PAINT would be missing
    // from the list.
    for (const Logged& entry : log()) {
        if (entry.message == WM_ERASEBKGND)
            erased.push_back(entry.window);
    }
    EXPECT_EQ(erased, expected);
    EXPECT_EQ(pixel(44, 24), Blue) << "the last child";
    EXPECT_EQ(pixel(60, 40), Green);
}

TEST_F(Painting, AnIconThatTheProgramDrawsLosesOnlyWhatWasUncovered)
{
    startScreen(96, 80, 24);
    HWND window = create({ .x = 4,
        .y = 4,
        .width = 60,
        .height = 40,
        .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        .brush = Green,
        .paint = Green,
        .title = "Ic" });
    HWND square = create({ .style = WS_POPUP, .noBrush = true, .noPaint = true });
    // The window paints its own icon once minimized; the idle run lets that finish before its
    // place is measured and inked over.
    ShowWindow(window, SW_MINIMIZE);
    user::runUntilIdle();
    RECT cell;
    GetWindowRect(window, &cell);
    // The icon is 32 wide and centred at the top of its cell: in a cell 72 wide it would start 20
    // from the left edge.
    POINT icon { static_cast<int16_t>(cell.left + (cell.right - cell.left - 32) / 2), cell.top };
    ASSERT_EQ(pixel(icon.x + 16, icon.y + 16), Green) << "the program's own icon";
    ink(0, 0, 96, 80, Yellow);
    clearLog();

    // Covers the icon from 4 to 9 on both axes, so the point at 6 is inside the square and the one
    // at 20 is still on the icon but outside it.
    uncoverSquare(square, icon.x + 4, icon.y + 4, 6);
    user::runUntilIdle();
    EXPECT_EQ(pixel(icon.x + 6, icon.y + 6), Green) << "painted again under the square";
    EXPECT_EQ(pixel(icon.x + 20, icon.y + 20), Yellow) << "the rest of the icon keeps the ink";
    EXPECT_EQ(pixel(cell.left + 2, cell.bottom - 4), Yellow) << "and so does the title's place";
    EXPECT_TRUE(entriesOf(window, WM_NCPAINT).empty()) << "no part of the frame was uncovered";

    // Another window taking the activation redraws the title, never the
    // program's picture.
    create({ .x = 0, .y = 0, .width = 10, .height = 10 });
    user::runUntilIdle();
    // The ink left on the icon shows that the change of activation caused no new paint of the
    // picture.
    EXPECT_EQ(pixel(icon.x + 20, icon.y + 20), Yellow);
}

// The window's former procedure, which the replacement below calls for each message; the test
// stores it when it swaps the procedures.
WNDPROC paintingProc = nullptr;
// Limits the extra paints. If each paint asked for another, the queue would not become idle and
// runUntilIdle would not return.
int paintsLeftToAskFor = 0;

// Paints as the test window does, then asks for one more paint.
LRESULT CALLBACK invalidatingWhilePainting(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The former procedure goes first, so its paint has already used up the old update region;
    // invalidating before it would only add to the area about to be cleared.
    LRESULT result = CallWindowProc(paintingProc, window, message, wParam, lParam);
    if (message == WM_PAINT && paintsLeftToAskFor > 0) {
        --paintsLeftToAskFor;
        InvalidateRect(window, nullptr, FALSE);
    }
    return result;
}

// A window that waits for nothing once it has painted is no longer looked
// at; one invalidated during or after its paint must still get WM_PAINT.
TEST_F(Painting, AWindowInvalidatedDuringOrAfterItsPaintIsPaintedAgain)
{
    HWND window = create({ .brush = Blue, .paint = Green });
    user::runUntilIdle();
    paintingProc = user::SetWindowProc(window, invalidatingWhilePainting);
    clearLog();

    paintsLeftToAskFor = 1;
    InvalidateRect(window, nullptr, TRUE);
    user::runUntilIdle();
    // The first paint answers the InvalidateRect above, the second the one made from inside that
    // paint, which took the counter to 0.
    EXPECT_EQ(messagesOf(window, { WM_PAINT }), (std::vector<UINT> { WM_PAINT, WM_PAINT }));

    clearLog();
    // The window has painted and waits for nothing at this point, and the counter is at 0, so
    // exactly one more paint is due.
    InvalidateRect(window, nullptr, FALSE);
    // Put down after the invalidation, which paints nothing itself, so green at 5, 5 can come only
    // from the later WM_PAINT.
    ink(0, 0, 20, 20, Yellow);
    user::runUntilIdle();
    EXPECT_EQ(messagesOf(window, { WM_PAINT }), (std::vector<UINT> { WM_PAINT }));
    EXPECT_EQ(pixel(5, 5), Green);
}

}

// The window moves while its paint context is open: the context follows
// it, still limited to the part that waited for painting.
TEST_F(Painting, APaintContextFollowsItsMovedWindowWithItsRegion)
{
    HWND window = create({ .brush = White, .paint = White });
    user::runUntilIdle();
    RECT part { 2, 2, 6, 6 };
    InvalidateRect(window, &part, FALSE);
    PAINTSTRUCT paint;
    // Limits the context to the invalid part, 2 to 6 on both axes of the client area.
    HDC dc = BeginPaint(window, &paint);
    // FALSE asks for no repaint, so what appears at the new place is drawn through the open
    // context.
    MoveWindow(window, 30, 20, 20, 20, FALSE);
    RECT all { 0, 0, 20, 20 };
    HBRUSH blue = CreateSolidBrush(Blue);
    // Fills the whole client area; the clip alone must keep the blue inside the waiting part.
    FillRect(dc, &all, blue);
    EndPaint(window, &paint);
    DeleteObject(blue);
    // With the window now at 30, 20 the part spans x from 32 to 35 and y from 22 to 25. The checks
    // take its first and last pixels, then the neighbours just outside, at 36, 26 and 31, 21.
    EXPECT_EQ(pixel(32, 22), Blue);
    EXPECT_EQ(pixel(35, 25), Blue);
    EXPECT_NE(pixel(36, 26), Blue) << "outside the region that waited";
    EXPECT_NE(pixel(31, 21), Blue);
    EXPECT_NE(pixel(2, 2), Blue) << "nothing where the window was";
}

// A window context held open while the windows change clips to what is
// visible of its window when it draws: as it stood at the open, or as the
// change left it.
TEST_F(Painting, AWindowContextClipsToWhatIsVisibleWhenItDraws)
{
    struct Case {
        const char* name;
        bool aboveAtOpen; // a window over the lower right quarter is shown when the context opens
        bool clipAskedFirst; // the context's clip box is asked before the change
        bool aboveWhenDrawn;
    };
    const Case cases[] = {
        { "nothing changes, nothing above", false, false, false },
        { "nothing changes, a window above", true, false, true },
        { "a window comes above", false, false, true },
        { "a window comes above after the clip was asked", false, true, true },
        { "the window above hides", true, false, false },
        { "the window above hides after the clip was asked", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = create({ .brush = White, .paint = White });
        // Covers the window from 10, 10 on. Without WS_VISIBLE it exists but hides nothing until
        // the case shows it.
        HWND above = create({ .x = 10, .y = 10, .style = DWORD(WS_POPUP | (c.aboveAtOpen ? WS_VISIBLE : 0)) });
        user::runUntilIdle();
        HDC dc = GetDC(window);
        // Asking makes the context work out its clip before the change, so a clip kept from then
        // would show up as a wrong box or a wrong pixel below.
        if (c.clipAskedFirst) {
            RECT box;
            // With the corner covered, the visible part is an L shape, which takes more than one
            // rectangle and so is COMPLEXREGION; uncovered, it is a single rectangle.
            EXPECT_EQ(GetClipBox(dc, &box), c.aboveAtOpen ? COMPLEXREGION : SIMPLEREGION);
        }
        // Skipped when both states agree, so the first two cases draw with nothing changed since
        // the context was opened.
        if (c.aboveWhenDrawn != c.aboveAtOpen)
            ShowWindow(above, c.aboveWhenDrawn ? SW_SHOWNOACTIVATE : SW_HIDE);
        RECT box;
        EXPECT_EQ(GetClipBox(dc, &box), c.aboveWhenDrawn ? COMPLEXREGION : SIMPLEREGION);
        RECT all { 0, 0, 20, 20 };
        HBRUSH blue = CreateSolidBrush(Blue);
        FillRect(dc, &all, blue);
        ReleaseDC(window, dc);
        DeleteObject(blue);
        EXPECT_EQ(pixel(5, 5), Blue);
        EXPECT_EQ(pixel(15, 5), Blue);
        // The point 15, 15 is the one in the covered quarter: blue must reach it when the window
        // above is hidden, and must not when it is shown. The two points before it are visible in
        // each case.
        EXPECT_EQ(pixel(15, 15) == Blue, !c.aboveWhenDrawn);
        DestroyWindow(above);
        DestroyWindow(window);
        user::runUntilIdle();
    }
}
