/*
 * Tests scroll bars in three forms: the bare geometry in ScrollBarLayout, SCROLLBAR controls in a
 * parent, and the standard bars in a window's frame. The geometry test fixes how positions and
 * pixels map to each other, and the drag and drawing tests rely on the same arithmetic. Input on a
 * bar is checked through the WM_HSCROLL or WM_VSCROLL messages its parent or window receives,
 * reduced by reports to pairs of code and position. The bar itself does not change its position on
 * input; that is left to the receiver, so the tests also check that the position stays put.
 */
#include "platform/controls/ScrollBarLayout.h"
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class ScrollBarTest : public ControlsTest {
    protected:
        // A horizontal bar 100 x 20 at 10, 10 of the parent: arrows 20 wide,
        // the track from 20 to 80, the thumb 20 wide.
        HWND makeBar(DWORD style = SBS_HORZ, int minimum = 0, int maximum = 60, int position = 0)
        {
            // A new parent is made on each call, so a test that calls this in a loop destroys
            // m_parent at the end of each round.
            makeParent(0, 0, 200, 150);
            bool vertical = style & SBS_VERT;
            HWND bar = makeControl("SCROLLBAR", "", style, 10, 10, vertical ? 20 : 100, vertical ? 100 : 20, 9);
            // The range is set before the position, because a position is cut to the range in
            // force at that moment.
            SetScrollRange(bar, SB_CTL, minimum, maximum, TRUE);
            SetScrollPos(bar, SB_CTL, position, TRUE);
            user::runUntilIdle();
            return bar;
        }

        // Keeps the order in which the messages arrived and leaves out other messages, so a whole
        // exchange can be compared at once.
        std::vector<std::pair<UINT, int>> reports(UINT message = WM_HSCROLL)
        {
            std::vector<std::pair<UINT, int>> result;
            for (const Notice& notice : noticesOf(message))
                result.emplace_back(notice.code(), notice.position());
            return result;
        }

        typedef std::vector<std::pair<UINT, int>> Reports;
    };

    TEST(ScrollBarLayoutTest, TheThumbStandsForThePositionAndBack)
    {
        ScrollRange range { 0, 60, 0 };
        // Of the 100 pixels the arrows take 40 and the thumb 20, so the thumb has 40 pixels of
        // travel for 60 steps. Position 30 therefore starts it at 20 + 30 * 40 / 60 = 40.
        ScrollBarLayout bar(100, 20, range, ThumbShown::Yes);
        struct Case {
            int position;
            int thumbStart;
        };
        const Case cases[] = { { 0, 20 }, { 30, 40 }, { 60, 60 }, { 61, 60 }, { -5, 20 } };
        for (const Case& c : cases) {
            EXPECT_EQ(bar.thumbStartFor(c.position), c.thumbStart) << c.position;
            // Positions outside the range are drawn at the nearest end, so they cannot be
            // recovered from the thumb and are left out of the way back.
            if (c.position >= 0 && c.position <= 60)
                EXPECT_EQ(bar.positionFor(c.thumbStart), c.position);
        }
        EXPECT_EQ(bar.positionFor(5), 0);
        EXPECT_EQ(bar.positionFor(95), 60);
        // With position 0 the thumb covers 20 to 40, so 25 hits it and 50 is in the track beyond
        // it.
        EXPECT_EQ(bar.hit(10), ScrollPart::LineUp);
        EXPECT_EQ(bar.hit(25), ScrollPart::Thumb);
        EXPECT_EQ(bar.hit(50), ScrollPart::PageDown);
        EXPECT_EQ(bar.hit(90), ScrollPart::LineDown);

        // A range with a single position leaves nothing to scroll, so there is no thumb.
        EXPECT_FALSE(ScrollBarLayout(100, 20, { 5, 5, 5 }, ThumbShown::Yes).hasThumb());
        EXPECT_FALSE(ScrollBarLayout(50, 20, range, ThumbShown::Yes).hasThumb()); // no room left between the arrows
        // Two arrows of 20 do not fit into 30 pixels, so they share the length equally.
        EXPECT_EQ(ScrollBarLayout(30, 20, range, ThumbShown::Yes).arrowSize(), 15);
    }

    TEST_F(ScrollBarTest, PressesReportLineAndPageStepsThenTheEnd)
    {
        struct Case {
            int x;
            int position;
            Reports expected;
        };
        // The bar starts at x 10 and its thumb, at position 30, covers 40 to 60 along it. So 15 is
        // 5 along, in the first arrow; 35 is 25 along, before the thumb; 55 is 45 along, on the
        // thumb; 85 is 75 along, after it; and 105 is 95 along, in the last arrow.
        const Case cases[] = {
            { 15, 30, { { SB_LINEUP, 0 }, { SB_ENDSCROLL, 0 } } },
            { 105, 30, { { SB_LINEDOWN, 0 }, { SB_ENDSCROLL, 0 } } },
            { 35, 30, { { SB_PAGEUP, 0 }, { SB_ENDSCROLL, 0 } } },
            { 85, 30, { { SB_PAGEDOWN, 0 }, { SB_ENDSCROLL, 0 } } },
            { 55, 30, { { SB_THUMBPOSITION, 30 }, { SB_ENDSCROLL, 0 } } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.x);
            HWND bar = makeBar(SBS_HORZ, 0, 60, c.position);
            notices().clear();
            clickAt(c.x, 20);
            EXPECT_EQ(reports(), c.expected);
            EXPECT_EQ(noticesOf(WM_HSCROLL).at(0).lParam, reinterpret_cast<LPARAM>(bar));
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.position); // the parent moves the thumb, not the bar
            DestroyWindow(m_parent);
        }
    }

    TEST_F(ScrollBarTest, DraggingTheThumbTracksEveryNewPosition)
    {
        HWND bar = makeBar();
        pressAt(35, 20); // the thumb, 5 pixels into it
        EXPECT_EQ(GetCapture(), bar);
        // The grip of 5 pixels is kept: x 45 is 35 along the bar, so the thumb starts at 30 and
        // the position is (30 - 20) * 60 / 40 = 15.
        moveTo(45, 20);
        moveTo(45, 25); // no change along the bar: nothing to report
        // The thumb start becomes 65 - 5 = 60, the end of its travel, which is position 60. The
        // move to 200 changes nothing more, so it adds no second SB_THUMBTRACK; the release
        // repeats the position as SB_THUMBPOSITION.
        moveTo(75, 20);
        moveTo(200, 20); // beyond the end: the thumb stops at the maximum
        releaseAt(200, 20);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(reports(),
            (Reports { { SB_THUMBTRACK, 15 }, { SB_THUMBTRACK, 60 }, { SB_THUMBPOSITION, 60 }, { SB_ENDSCROLL, 0 } }));
    }

    TEST_F(ScrollBarTest, KeysOfTheFocusedBarReportTheirSteps)
    {
        HWND bar = makeBar(SBS_VERT | WS_TABSTOP);
        SetFocus(bar);
        // The arrow keys work in both directions whatever way the bar lies: Right is a line down
        // even on this vertical bar.
        const std::pair<UINT, UINT> cases[] = { { VK_UP, SB_LINEUP }, { VK_RIGHT, SB_LINEDOWN },
            { VK_PRIOR, SB_PAGEUP }, { VK_NEXT, SB_PAGEDOWN }, { VK_HOME, SB_TOP }, { VK_END, SB_BOTTOM } };
        for (auto [virtualKey, code] : cases) {
            notices().clear();
            key(virtualKey);
            EXPECT_EQ(reports(WM_VSCROLL), (Reports { { code, 0 }, { SB_ENDSCROLL, 0 } })) << virtualKey;
        }
        EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    }

    TEST_F(ScrollBarTest, PositionsStayWithinTheRange)
    {
        HWND bar = makeBar(SBS_HORZ, 0, 60, 0);
        // SetScrollPos returns the position before the call, so the second call gives 60, the
        // value that 100 was cut to.
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 100, TRUE), 0);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 60);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, -3, TRUE), 60);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
        SetScrollPos(bar, SB_CTL, 50, FALSE);
        // Narrowing the range pulls a position outside it to the nearest end, here from 50 to 20.
        SetScrollRange(bar, SB_CTL, 1, 20, TRUE);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
        int minimum = -1, maximum = -1;
        GetScrollRange(bar, SB_CTL, &minimum, &maximum);
        EXPECT_EQ(minimum, 1);
        EXPECT_EQ(maximum, 20);

        // Ordinary windows keep the values of their standard bars.
        HWND window = CreateWindow(
            "ControlsTestParent", "", WS_POPUP | WS_HSCROLL, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        // The window has WS_HSCROLL alone. That bar starts with a maximum of 100, and the vertical
        // one, which the window lacks, has 0.
        GetScrollRange(window, SB_HORZ, &minimum, &maximum);
        EXPECT_EQ(maximum, 100);
        GetScrollRange(window, SB_VERT, &minimum, &maximum);
        EXPECT_EQ(maximum, 0);
        SetScrollPos(window, SB_HORZ, 70, FALSE);
        EXPECT_EQ(GetScrollPos(window, SB_HORZ), 70);
        // The parent is not a scroll bar control, so asking it for SB_CTL gives 0.
        EXPECT_EQ(GetScrollPos(m_parent, SB_CTL), 0);
    }

    TEST_F(ScrollBarTest, TheThumbIsDrawnAtThePosition)
    {
        HWND bar = makeBar(SBS_HORZ, 0, 60, 30);
        // Thumb from 40 to 60 along the bar, which starts at x 10.
        EXPECT_EQ(pixel(10 + 40, 20), Black);
        EXPECT_EQ(pixel(10 + 59, 20), Black);
        EXPECT_EQ(pixel(10 + 39, 20), systemRgb(COLOR_SCROLLBAR));
        // The thumb has black edges at 40 and 59 with the button colour between them, and the
        // track shows just outside.
        EXPECT_EQ(pixel(10 + 45, 20), systemRgb(COLOR_BTNFACE));
        // At position 0 the thumb covers 20 to 40, so the old place at 45 must be painted as track
        // again and a black edge must appear at 20.
        SetScrollPos(bar, SB_CTL, 0, TRUE);
        user::runUntilIdle();
        EXPECT_EQ(pixel(10 + 45, 20), systemRgb(COLOR_SCROLLBAR));
        EXPECT_EQ(pixel(10 + 20, 20), Black);
    }

    TEST_F(ScrollBarTest, AnAlignedBarTakesTheSystemThickness)
    {
        makeParent(0, 0, 200, 150);
        // Both bars ask for a thickness of 40. Alignment replaces that by the system's and holds
        // one edge: the bottom at 10 + 40 = 50 here, the left at 120 for the other.
        HWND bottom = makeControl("SCROLLBAR", "", SBS_HORZ | SBS_BOTTOMALIGN, 10, 10, 100, 40, 1);
        HWND left = makeControl("SCROLLBAR", "", SBS_VERT | SBS_LEFTALIGN, 120, 10, 40, 100, 2);
        RECT rect;
        GetWindowRect(bottom, &rect);
        EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYHSCROLL));
        EXPECT_EQ(rect.bottom, 50);
        GetWindowRect(left, &rect);
        EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(rect.left, 120);
    }

    // A window 100 x 80 at 10, 10 with both standard bars.
    class WindowScrollBarTest : public ScrollBarTest {
    protected:
        HWND makeWindow()
        {
            m_window = CreateWindow("ControlsTestParent", "", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 10, 10,
                100, 80, nullptr, nullptr, nullptr, nullptr);
            user::runUntilIdle();
            return m_window;
        }
        // A point of the vertical bar, `along` pixels down from its top, in screen coordinates.
        POINT onVerticalBar(int along) const
        {
            // Half a bar width in from the window's right edge is the middle of the bar. The casts
            // are needed because braces do not allow an int to be narrowed to the 16-bit members
            // of POINT.
            int size = GetSystemMetrics(SM_CXVSCROLL);
            return { static_cast<int16_t>(10 + 100 - size / 2), static_cast<int16_t>(10 + along) };
        }
        // The horizontal bar takes the bottom of the window, which shortens the vertical one by
        // its height.
        int verticalLength() const { return 80 - GetSystemMetrics(SM_CYHSCROLL); }

        HWND m_window = nullptr;
    };

    TEST_F(WindowScrollBarTest, TheBarsAreDrawnInTheFrameWithTheThumbAtThePosition)
    {
        makeWindow();
        int size = GetSystemMetrics(SM_CXVSCROLL);
        RECT client;
        GetClientRect(m_window, &client);
        EXPECT_EQ(client.right, 100 - size);
        // The thumb is as long as an arrow, so at position 0 it fills the pixels from size to 2 *
        // size - 1.
        POINT thumbEnd = onVerticalBar(2 * size - 1); // the thumb's lower edge at position 0
        EXPECT_EQ(pixel(thumbEnd.x, thumbEnd.y), Black);
        SetScrollPos(m_window, SB_VERT, 100, TRUE);
        EXPECT_NE(pixel(thumbEnd.x, thumbEnd.y), Black);
        // At the maximum the thumb rests against the lower arrow, so it starts two sizes before
        // the end of the bar.
        POINT thumbStart = onVerticalBar(verticalLength() - 2 * size);
        EXPECT_EQ(pixel(thumbStart.x, thumbStart.y), Black);
    }

    TEST_F(WindowScrollBarTest, PressesOnTheBarsAreReportedToTheWindow)
    {
        makeWindow();
        // Three pixels before the end is inside the lower arrow.
        POINT arrow = onVerticalBar(verticalLength() - 3);
        // A press on a standard bar is followed in a loop that lasts until the button comes up.
        // The release is therefore injected as a step from within; placed after the press, it
        // would not be reached.
        runModal(
            [&] {
                user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, arrow.x, arrow.y);
                user::runUntilIdle();
                return 0;
            },
            { [&] {
                user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, arrow.x, arrow.y);
            } });
        EXPECT_EQ(reports(WM_VSCROLL), (Reports { { SB_LINEDOWN, 0 }, { SB_ENDSCROLL, 0 } }));
        // A standard bar has no window of its own, so lParam is zero where a control would pass
        // its handle.
        EXPECT_EQ(noticesOf(WM_VSCROLL).at(0).lParam, 0);
        EXPECT_EQ(GetCapture(), nullptr);
    }

    TEST_F(WindowScrollBarTest, DraggingAStandardThumbTracksIt)
    {
        makeWindow();
        int size = GetSystemMetrics(SM_CXVSCROLL);
        // The arrows and the thumb take three sizes, and what remains is the thumb's travel. With
        // a maximum equal to that travel, moving the mouse by 5 pixels gives position 5.
        SetScrollRange(m_window, SB_VERT, 0, verticalLength() - 3 * size, TRUE); // one position a pixel
        POINT thumb = onVerticalBar(size + 2);
        runModal(
            [&] {
                user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, thumb.x, thumb.y);
                user::runUntilIdle();
                return 0;
            },
            {
                [&] { user::injectMouseMove(thumb.x, thumb.y + 5); },
                [&] {
                    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, thumb.x, thumb.y + 5);
                },
            });
        EXPECT_EQ(
            reports(WM_VSCROLL), (Reports { { SB_THUMBTRACK, 5 }, { SB_THUMBPOSITION, 5 }, { SB_ENDSCROLL, 0 } }));
        // The window received the positions but did not set them, so the bar still stands at 0.
        EXPECT_EQ(GetScrollPos(m_window, SB_VERT), 0);
    }

    TEST_F(WindowScrollBarTest, AnEmptyRangeHidesTheBarAndARangeBringsItBack)
    {
        makeWindow();
        // An empty range takes away the style bit and gives the strip back to the client area,
        // which is then the full 80 pixels high. A range with room to scroll reverses both.
        SetScrollRange(m_window, SB_HORZ, 0, 0, TRUE);
        EXPECT_FALSE(styleOf(m_window) & WS_HSCROLL);
        RECT client;
        GetClientRect(m_window, &client);
        EXPECT_EQ(client.bottom, 80);
        SetScrollRange(m_window, SB_HORZ, 0, 10, TRUE);
        EXPECT_TRUE(styleOf(m_window) & WS_HSCROLL);
        GetClientRect(m_window, &client);
        EXPECT_EQ(client.bottom, 80 - GetSystemMetrics(SM_CYHSCROLL));
    }

}

}
