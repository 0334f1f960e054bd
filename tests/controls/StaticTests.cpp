/*
 * Creates static controls through a shared fixture and judges them mostly by the pixels they leave
 * on the screen. Text is found as whatever differs from the parent's grey, so a control has to be
 * gone from an area before the next one is measured there. Two tests send window messages, and the
 * icon test registers a module of its own so that a dialog can load its icon by number.
 */
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class StaticTest : public ControlsTest {
    protected:
        // The columns of the area that hold anything but the parent's grey.
        std::pair<int, int> inkColumns(int left, int top, int right, int bottom)
        {
            int first = -1, last = -1;
            for (int x = left; x < right; ++x) {
                for (int y = top; y < bottom; ++y) {
                    if (pixel(x, y) != Grey) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
                }
            }
            return { first, last };
        }
    };

    TEST_F(StaticTest, TextIsAlignedAsItsStyleSays)
    {
        struct Case {
            DWORD style;
            int firstColumn;
        };
        // The columns assume letters 8 pixels wide: "HH" takes 16 of the 64, so centred text
        // starts at (64 - 16) / 2 = 24 and right-aligned text at 64 - 16 = 48.
        const Case cases[] = { { SS_LEFT, 0 }, { SS_CENTER, 24 }, { SS_RIGHT, 48 }, { SS_LEFTNOWORDWRAP, 0 } };
        makeParent(0, 0, 100, 40);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.style);
            HWND text = makeControl("STATIC", "HH", c.style, 0, 0, 64, 16);
            auto [first, last] = inkColumns(0, 0, 64, 16);
            // Bounds rather than equality, as a letter need not ink its cell's first or last
            // column. The last bound shows that the second letter was drawn too.
            EXPECT_GE(first, c.firstColumn);
            EXPECT_LT(last, c.firstColumn + 16);
            EXPECT_GE(last, c.firstColumn + 8);
            DestroyWindow(text);
            user::runUntilIdle();
        }
    }

    TEST_F(StaticTest, LineBreaksAndWrappingStartNewLines)
    {
        makeParent(0, 0, 100, 60);
        auto rowHasInk = [&](int top) { return inkColumns(0, top, 64, top + 16).first >= 0; };
        HWND breaks = makeControl("STATIC", "H\nH", SS_LEFT, 0, 0, 64, 48);
        EXPECT_TRUE(rowHasInk(0));
        EXPECT_TRUE(rowHasInk(16));
        EXPECT_FALSE(rowHasInk(32));
        DestroyWindow(breaks);
        user::runUntilIdle();
        makeControl("STATIC", "HHHH HHHH", SS_LEFT, 0, 0, 64, 48);
        EXPECT_TRUE(rowHasInk(16));
        // The nine characters need 72 of the 64 pixels. Wrapped at the space, the first row ends
        // with its fourth letter before column 32; a letter of the second word left there would
        // reach past column 40.
        EXPECT_EQ(inkColumns(0, 0, 64, 16).second < 40, true);
    }

    TEST_F(StaticTest, RectanglesFillAndFramesLeaveTheirInsideAlone)
    {
        struct Case {
            DWORD style;
            uint32_t edge;
            uint32_t inside;
        };
        const Case cases[] = {
            { SS_BLACKRECT, Black, Black },
            { SS_WHITERECT, systemRgb(COLOR_WINDOW), systemRgb(COLOR_WINDOW) },
            { SS_GRAYRECT, systemRgb(COLOR_BACKGROUND), systemRgb(COLOR_BACKGROUND) },
            { SS_BLACKFRAME, Black, Grey },
            { SS_WHITEFRAME, systemRgb(COLOR_WINDOW), Grey },
        };
        makeParent(0, 0, 40, 40);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.style);
            HWND shape = makeControl("STATIC", "", c.style, 4, 4, 10, 10);
            EXPECT_EQ(pixel(4, 4), c.edge);
            // The control starts at 4 and is 10 wide, so 13 is its last pixel.
            EXPECT_EQ(pixel(13, 13), c.edge);
            EXPECT_EQ(pixel(8, 8), c.inside);
            EXPECT_EQ(pixel(3, 3), Grey);
            DestroyWindow(shape);
            user::runUntilIdle();
        }
    }

    TEST_F(StaticTest, StaticsTakeNoClicksAndNoFocus)
    {
        HWND text = makeControl("STATIC", "label", SS_LEFT, 0, 0, 64, 16);
        EXPECT_EQ(SendMessage(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        EXPECT_EQ(SendMessage(text, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    }

    TEST_F(StaticTest, AnIconStaticShowsTheIconOfItsDialogsInstance)
    {
        kernel::IconImage red;
        // 32 x 32 pixels of one colour index, with a mask of one bit each (1024 / 8 = 128 bytes),
        // all zero so that every pixel is opaque.
        red.colors.assign(1024, 9);
        red.andMask.assign(128, 0);
        kernel::DialogTemplate dialog;
        dialog.style = WS_POPUP | WS_VISIBLE;
        dialog.cx = 40;
        dialog.cy = 40;
        // The item's text "2" is the icon's number in the module. Its size of 18 by 20 gives way
        // to the icon's 32 by 32, as checked below.
        dialog.items.push_back(item("STATIC", "2", 5, SS_ICON, 2, 2, 18, 20));
        auto module = std::make_shared<kernel::Module>();
        module->name = "icon-test";
        module->icons[2] = red;
        module->dialogs[100] = dialog;
        kernel::registerModule(module);
        uint32_t task = kernel::startTask(
            "icon-test", [](HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }, SW_SHOW, kernel::TaskLifetime::Resident);
        HWND window = CreateDialog(kernel::taskById(task)->instance, MAKEINTRESOURCE(100), nullptr, nullptr);
        ASSERT_TRUE(window);
        user::runUntilIdle();
        HWND icon = GetDlgItem(window, 5);
        RECT rect;
        GetWindowRect(icon, &rect);
        EXPECT_EQ(rect.right - rect.left, 32);
        EXPECT_EQ(rect.bottom - rect.top, 32);
        EXPECT_EQ(pixel(rect.left + 16, rect.top + 16), 0xFF0000u);
        EXPECT_TRUE(SendMessage(icon, STM_GETICON, 0, 0));
    }

}

}
