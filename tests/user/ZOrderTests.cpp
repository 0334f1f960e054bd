// The Z order of top-level windows: the topmost band first, owned windows
// above their owners, activation raising a window within its band.
#include "UserTestSupport.h"

using namespace usertest;

namespace {

class ZOrder : public UserSession { };

TEST_F(ZOrder, TopmostBandAndNotTopmostPlacement)
{
    HWND a = create({ .x = 0, .y = 0 });
    HWND b = create({ .x = 5, .y = 5 });
    // Created last but also topmost, so t heads the list while b, the newer of the two ordinary
    // windows, stands above a.
    HWND t = create({ .x = 10, .y = 10, .exStyle = WS_EX_TOPMOST });
    HWND d = GetDesktopWindow();
    (void)d;
    ASSERT_EQ(topLevelOrder(), (std::vector<HWND> { t, b, a }));

    struct Step {
        const char* name;
        HWND window;
        HWND insertAfter;
        UINT flags;
        std::vector<HWND> order;
    };
    // SWP_NOACTIVATE matters here: activation raises a window by itself and would hide where the
    // placement alone puts it.
    constexpr UINT Keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // The steps are cumulative: each order is the result of applying that step to the order before
    // it, so moving or inserting a step changes what the later ones must expect. For example, { t,
    // a, b } becomes { b, t, a } once b turns topmost.
    const std::vector<Step> steps = {
        { "top stays below the topmost band", a, HWND_TOP, Keep, { t, a, b } },
        { "topmost goes above all", b, HWND_TOPMOST, Keep, { b, t, a } },
        { "not topmost goes to the top of the others", b, HWND_NOTOPMOST, Keep, { t, b, a } },
        { "not topmost leaves a window outside the band where it is", a, HWND_NOTOPMOST, Keep, { t, b, a } },
        { "after a window", b, a, Keep, { t, a, b } },
        { "bottom takes a topmost window out of the band", t, HWND_BOTTOM, Keep, { a, b, t } },
        { "activation raises within the band", b, HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW,
            { b, a, t } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(SetWindowPos(step.window, step.insertAfter, 0, 0, 0, 0, step.flags));
        EXPECT_EQ(topLevelOrder(), step.order);
    }
    // The bottom step cleared this bit, and t stays an ordinary window afterwards.
    EXPECT_EQ(GetWindowLong(t, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(ZOrder, PlacedAfterAWindowAboveOrBelowIt)
{
    HWND a = create({ .x = 0, .y = 0 });
    HWND b = create({ .x = 5, .y = 5 });
    HWND c = create({ .x = 10, .y = 10 });
    ASSERT_EQ(topLevelOrder(), (std::vector<HWND> { c, b, a }));

    struct Step {
        const char* name;
        HWND window;
        HWND insertAfter;
        std::vector<HWND> order;
    };
    // Each step again starts from the order the last one left. Moving down is the delicate case:
    // in { c, a, b }, b is at index 2, but taking c out shifts it to 1, so a place worked out
    // before the removal would be one too far.
    const std::vector<Step> steps = {
        { "up, after a window above it", a, c, { c, a, b } },
        { "down, after a window below it", c, b, { a, b, c } },
        { "after the window just above it, where it is", b, a, { a, b, c } },
        { "after the bottom window", a, c, { b, c, a } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_TRUE(SetWindowPos(step.window, step.insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
        EXPECT_EQ(topLevelOrder(), step.order);
    }
}

TEST_F(ZOrder, EraserSquareStandsAboveOrdinaryWindowsAndBelowTopmostOnes)
{
    HWND strip
        = create({ .x = 0, .y = 0, .width = 64, .height = 8, .exStyle = WS_EX_TOPMOST, .brush = Blue, .paint = Blue });
    HWND normal = create({ .x = 0, .y = 0, .width = 64, .height = 48, .brush = Green, .paint = Green });
    HWND eraser = create({ .x = 0, .y = 0, .width = 16, .height = 16, .noBrush = true, .noPaint = true });
    ShowWindow(eraser, SW_HIDE);
    // The eraser was created last and would already be above this window. Activating normal puts
    // it on top of the eraser, so the later show has to raise the eraser itself.
    SetActiveWindow(normal);
    // Pending painting is finished before the ink goes down, so that it can't cover the ink later.
    user::runUntilIdle();
    ink(0, 0, 64, 48, Black);

    // With neither SWP_NOSIZE nor SWP_NOACTIVATE, this grows the square from 16 to 20 pixels and
    // activates it, which lifts it over normal but not over the topmost strip.
    SetWindowPos(eraser, HWND_NOTOPMOST, 0, 0, 20, 20, SWP_SHOWWINDOW);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { strip, eraser, normal }));
    ShowWindow(eraser, SW_HIDE);
    user::runUntilIdle();
    EXPECT_EQ(pixel(10, 4), Black) << "ink on the topmost strip stays";
    EXPECT_EQ(pixel(10, 12), Green) << "the window below repaints the square";
    // The square covers x from 0 to 19, so x = 20 is the first column outside it and keeps its
    // ink.
    EXPECT_EQ(pixel(20, 12), Black);
}

TEST_F(ZOrder, OwnedWindowsStayAboveTheirOwnerAndShareItsBand)
{
    HWND owner = create({ .x = 0, .y = 0, .exStyle = WS_EX_TOPMOST });
    HWND owned = create({ .x = 5, .y = 5, .parent = owner });
    // Newest of the three, yet it starts at the bottom because the other two are in the topmost
    // band.
    HWND other = create({ .x = 10, .y = 10 });
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_NE(GetWindowLong(owned, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "owned by a topmost window";
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { owned, owner, other }));

    // Only the owner is named in the call; the owned window has to leave the band with it.
    SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLong(owned, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { other, owned, owner }));
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { other, owned, owner })) << "never below its owner";
    // Activating the owner from the bottom brings the pair up together, with the owned window
    // still in front.
    SetActiveWindow(owner);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { owned, owner, other }));

    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned)) << "owned windows go with their owner";
}

TEST_F(ZOrder, AnOwnerCarriesTheWindowsItOwnsNowAsOwnershipIsGivenAndTaken)
{
    HWND owner = create({ .x = 0, .y = 0 });
    HWND owned = create({ .x = 5, .y = 5, .parent = owner });
    HWND loose = create({ .x = 10, .y = 10 });
    // Reading the owner back from an owned window gives it as the LONG that SetWindowLong takes
    // below.
    const LONG ownerValue = GetWindowLong(owned, GWW_HWNDPARENT);
    auto raise
        = [](HWND window) { SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); };

    SetWindowLong(loose, GWW_HWNDPARENT, ownerValue);
    // If loose did not follow, the result would be { owned, owner, loose }.
    raise(owner);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { loose, owned, owner })) << "given an owner, it follows it";

    SetWindowLong(loose, GWW_HWNDPARENT, 0);
    SetWindowLong(owned, GWW_HWNDPARENT, 0);
    raise(owner);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { owner, loose, owned })) << "taken from it, they stay";

    SetWindowLong(loose, GWW_HWNDPARENT, ownerValue);
    DestroyWindow(loose);
    // The owner is already on top, so owned is raised over it first; otherwise the next raise
    // would change nothing and prove nothing.
    raise(owned);
    raise(owner);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { owner, owned })) << "a destroyed window no longer counts";
}

// A window whose only owner is given later, by GWW_HWNDPARENT, rises with it.
TEST_F(ZOrder, AWindowGivenItsOnlyOwnerLaterRisesWithIt)
{
    HWND owner = create({ .x = 0, .y = 0 });
    HWND first = create({ .x = 5, .y = 5, .parent = owner });
    const LONG ownerValue = GetWindowLong(first, GWW_HWNDPARENT);
    // The first window serves only to supply the owner value. With it gone, the owner has no owned
    // window left when the later one is attached.
    DestroyWindow(first);
    HWND later = create({ .x = 10, .y = 10 });
    SetWindowLong(later, GWW_HWNDPARENT, ownerValue);
    // The order is already { later, owner }, so the check tells by what doesn't happen: an owner
    // rising alone would give { owner, later }.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(topLevelOrder(), (std::vector<HWND> { later, owner }));
}

TEST_F(ZOrder, WindowsMayLieOffTheScreen)
{
    // Of the 20 columns, x from -10 to 9, only 0 to 9 are on the screen, so column 10 must show
    // the desktop.
    HWND window = create({ .x = -10, .y = 40, .width = 20, .height = 20, .brush = Blue, .paint = Blue });
    user::runUntilIdle();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, -10);
    EXPECT_EQ(rect.bottom, 60);
    EXPECT_EQ(pixel(0, 47), Blue);
    EXPECT_EQ(pixel(9, 40), Blue);
    EXPECT_EQ(pixel(10, 40), Desktop);
    // SWP_NOZORDER makes the null insertAfter ignored; without it, null would mean HWND_TOP. The
    // uncovered desktop is checked straight after the call, with no runUntilIdle between.
    SetWindowPos(window, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(pixel(0, 47), Desktop);
    POINT point { 0, 0 };
    ClientToScreen(window, &point);
    EXPECT_EQ(point.x, 100);
}

}
