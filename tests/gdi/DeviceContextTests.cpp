/*
 * Exercises device contexts through the GDI calls a program makes, on a small screen that
 * useScreen sets up at a chosen size and depth. Contexts come from the display, from CreateDC or
 * from createWindowDC, which adds an origin and a visible region; results are read back as return
 * values, native pixel values, text pictures or RGB. A recurring concern is lifetime: handles go
 * stale on deletion, selected objects resist deletion, and a deleted context must pass nothing on
 * to the next. Two tests clear the shared kernel handle table, after which earlier handles are
 * dead.
 */
#include "tests/gdi/GdiTestSupport.h"

namespace gdi::test {
namespace {

    // One display depth and the capabilities expected of it. Bits per pixel times planes gives the
    // depth, so 4 bits appear as 1 bit in 4 planes. The palette fields are nonzero only at depth
    // 8, and numColors is -1 above that.
    struct CapsCase {
        int depth;
        int bitsPixel, planes, numColors, sizePalette, numReserved;
        bool palette;
    };

    class DeviceCapsTest : public ScreenTest, public ::testing::WithParamInterface<CapsCase> { };

    TEST_P(DeviceCapsTest, ReportTheDisplayFormat)
    {
        const CapsCase& c = GetParam();
        useScreen(40, 30, c.depth);
        HDC dc = displayDC();
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 40);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 30);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bitsPixel);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), c.planes);
        EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.numColors);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
        EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), c.numReserved);
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
        DisplayInfo info = displayInfo();
        EXPECT_EQ(info.planes * info.bitsPerPixel, c.depth);
    }

    INSTANTIATE_TEST_SUITE_P(Depths, DeviceCapsTest,
        ::testing::Values(CapsCase { 1, 1, 1, 2, 0, 0, false }, CapsCase { 4, 1, 4, 16, 0, 0, false },
            CapsCase { 8, 8, 1, 20, 256, 20, true }, CapsCase { 16, 16, 1, -1, 0, 0, false },
            CapsCase { 24, 24, 1, -1, 0, 0, false }, CapsCase { 32, 32, 1, -1, 0, 0, false }));

    // Zero and negative sizes fail, and so do 2 and 15, which are not among the depths the caps
    // cases use.
    TEST_F(ScreenTest, DisplayRejectsBadSizesAndDepths)
    {
        EXPECT_FALSE(createDisplay(0, 10, 8));
        EXPECT_FALSE(createDisplay(10, -1, 8));
        EXPECT_FALSE(createDisplay(10, 10, 2));
        EXPECT_FALSE(createDisplay(10, 10, 15));
    }

    TEST_F(ScreenTest, StaleAndWrongKindHandlesFailWithoutEffect)
    {
        useScreen(8, 8, 32);
        HDC dc = CreateDC("display", nullptr, nullptr, nullptr);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        // The pen and context die here while the brush stays alive, so the calls below meet both
        // stale handles and a live handle of the wrong kind.
        ASSERT_TRUE(DeleteObject(pen));
        ASSERT_TRUE(DeleteDC(dc));
        // These casts get a handle past the compiler's type check, leaving its kind to be checked
        // at run time.
        auto asDC = [](auto handle) { return reinterpret_cast<HDC>(handle); };
        auto asObject = [](auto handle) { return reinterpret_cast<HGDIOBJ>(handle); };

        EXPECT_FALSE(DeleteDC(dc));
        EXPECT_FALSE(DeleteObject(pen));
        EXPECT_EQ(SelectObject(dc, brush), nullptr);
        EXPECT_FALSE(LineTo(dc, 3, 3));
        EXPECT_FALSE(PatBlt(dc, 0, 0, 8, 8, WHITENESS));
        EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
        EXPECT_EQ(SetROP2(dc, R2_XORPEN), 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
        EXPECT_EQ(SaveDC(dc), 0);
        EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 1, 1), ERROR);
        EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
        // The brush is live but is no context; the failed DeleteDC must leave it whole, as the
        // DeleteObject at the end confirms.
        EXPECT_FALSE(DeleteDC(asDC(brush)));
        EXPECT_EQ(GetObject(asObject(dc), 16, nullptr), 0);

        HDC live = displayDC();
        // Now the context is good and the object is at fault: a stale pen, the context itself,
        // null and a made-up value must all be refused.
        EXPECT_EQ(SelectObject(live, asObject(pen)), nullptr);
        EXPECT_EQ(SelectObject(live, asObject(live)), nullptr);
        EXPECT_EQ(SelectObject(live, nullptr), nullptr);
        EXPECT_EQ(SelectObject(live, asObject(uintptr_t(0xDEADBEEF))), nullptr);
        EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
        EXPECT_TRUE(DeleteObject(brush));
    }

    TEST_F(ScreenTest, SelectedObjectsCannotBeDeletedAndStockObjectsSurvive)
    {
        useScreen(8, 8, 8);
        HDC dc = displayDC();
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        HGDIOBJ stockPen = SelectObject(dc, pen);
        EXPECT_EQ(stockPen, GetStockObject(BLACK_PEN));
        // Deletion is refused while the pen is selected; once the stock pen is back in its place
        // the same call succeeds.
        EXPECT_FALSE(DeleteObject(pen));
        EXPECT_EQ(SelectObject(dc, stockPen), pen);
        EXPECT_TRUE(DeleteObject(pen));

        for (int index : { WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                 BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE }) {
            HGDIOBJ stock = GetStockObject(index);
            ASSERT_NE(stock, nullptr) << index;
            DeleteObject(stock);
            EXPECT_EQ(GetStockObject(index), stock) << index;
            // The added one lets the system font pass with a reported size of 0; the other stock
            // objects must report a positive size.
            EXPECT_GT(GetObject(stock, 0, nullptr) + (index == SYSTEM_FONT), 0) << index;
        }
        // 9 is a gap in the stock object numbers, so it fails like a negative index.
        EXPECT_EQ(GetStockObject(9), nullptr);
        EXPECT_EQ(GetStockObject(-1), nullptr);
    }

    // A cleared handle table takes the stock objects along; the contexts
    // made afterwards start with live ones made again, not the old handles.
    TEST_F(ScreenTest, ContextsMadeAfterTheHandleTableIsClearedStartWithLiveStockObjects)
    {
        useScreen(8, 8, 32);
        // Making and deleting a context first leaves one kept for reuse, whose stock objects the
        // clear below makes stale.
        DeleteDC(CreateDC("DISPLAY", nullptr, nullptr, nullptr));
        const HGDIOBJ oldPen = GetStockObject(BLACK_PEN);
        kernel::HandleTable::the().clear();
        EXPECT_EQ(GetObject(oldPen, 0, nullptr), 0);
        HDC dc = displayDC();
        HGDIOBJ pen = SelectObject(dc, GetStockObject(WHITE_PEN));
        EXPECT_EQ(pen, GetStockObject(BLACK_PEN));
        EXPECT_GT(GetObject(pen, 0, nullptr), 0);
        EXPECT_EQ(SelectObject(dc, pen), GetStockObject(WHITE_PEN));
    }

    TEST_F(ScreenTest, SaveAndRestoreBringBackObjectsModesAndClipping)
    {
        useScreen(8, 8, 32);
        HDC dc = displayDC();
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        SelectObject(dc, red);
        SetROP2(dc, R2_XORPEN);
        // SaveDC returns the new depth of the stack. Level 1 holds the red pen, R2_XORPEN and the
        // full clip; level 2 holds the blue pen, R2_NOT and the 2 by 2 clip.
        EXPECT_EQ(SaveDC(dc), 1);
        SelectObject(dc, blue);
        SetROP2(dc, R2_NOT);
        IntersectClipRect(dc, 0, 0, 2, 2);
        EXPECT_EQ(SaveDC(dc), 2);
        SetTextColor(dc, RGB(1, 2, 3));
        // A negative number counts back from the newest level, so this undoes only the text
        // colour.
        EXPECT_TRUE(RestoreDC(dc, -1));
        EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
        EXPECT_EQ(GetROP2(dc), R2_NOT);
        // A positive number names a level: the state of the first save returns, and level 1 is
        // used up, so asking for it again below fails.
        EXPECT_TRUE(RestoreDC(dc, 1));
        EXPECT_EQ(GetROP2(dc), R2_XORPEN);
        RECT box;
        EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
        EXPECT_EQ(box.right, 8);
        EXPECT_FALSE(RestoreDC(dc, 1));
        // The restore selected red again, so red cannot be deleted while blue is free.
        EXPECT_FALSE(DeleteObject(red));
        EXPECT_TRUE(DeleteObject(blue));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        EXPECT_TRUE(DeleteObject(red));
    }

    TEST_F(ScreenTest, HandleCountsReturnToTheirLevel)
    {
        useScreen(16, 16, 8);
        // Stock objects made on first use would otherwise raise the count during the rounds and
        // look like a leak.
        GetStockObject(WHITE_BRUSH);
        const size_t before = liveObjects();
        for (int round = 0; round < 3; ++round) {
            HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
            HDC memory = CreateCompatibleDC(dc);
            HPEN pen = CreatePen(PS_INSIDEFRAME, 5, RGB(0, 0, 255));
            HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
            HRGN region = CreateRectRgn(0, 0, 4, 4);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            SelectClipRgn(dc, region);
            // This level is not restored, so DeleteDC has to release what it holds for the count
            // to come back.
            SaveDC(dc);
            Rectangle(dc, 0, 0, 10, 10);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(region);
            DeleteObject(brush);
            DeleteObject(pen);
            DeleteDC(memory);
            DeleteDC(dc);
        }
        EXPECT_EQ(liveObjects(), before);
    }

    TEST_F(ScreenTest, WindowContextsDrawThroughTheirOriginAndVisibleRegion)
    {
        useScreen(16, 8, 8);
        // The visible region is in screen coordinates: columns 4 to 11, rows 2 to 5, less a gap at
        // columns 6 and 7.
        Region visible(IntRect { 4, 2, 12, 6 });
        visible.subtract(IntRect { 6, 2, 8, 6 });
        HDC dc = createWindowDC({ 4, 2 }, visible);
        ASSERT_NE(dc, nullptr);
        // Logical (0, 0) is screen (4, 2); the oversized fill is cut to the visible region and
        // leaves the gap as it was.
        PatBlt(dc, -100, -100, 200, 200, WHITENESS);
        EXPECT_EQ(picture(),
            "................\n"
            "................\n"
            "....##..####....\n"
            "....##..####....\n"
            "....##..####....\n"
            "....##..####....\n"
            "................\n"
            "................\n");
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
        // Logical (2, 0) is screen (6, 2), inside the gap, so there is no pixel to read.
        EXPECT_EQ(GetPixel(dc, 2, 0), CLR_INVALID);
        ASSERT_TRUE(setWindowDCGeometry(dc, { 0, 0 }, Region(IntRect { 0, 0, 2, 1 })));
        SetWindowOrg(dc, 5, 0);
        // With the window origin at 5, logical x 6 becomes device x 1, the last visible column.
        SetPixel(dc, 6, 0, RGB(255, 255, 255));
        EXPECT_EQ(native(1, 0), 255u);
        // The fill is recorded as the bounds of the region, gap included, followed by the single
        // pixel; taking the damage empties it.
        EXPECT_EQ(takeScreenDamage(), (std::vector<IntRect> { { 4, 2, 12, 6 }, { 1, 0, 2, 1 } }));
        EXPECT_TRUE(takeScreenDamage().empty());
        DeleteDC(dc);
    }

    // A screen or window context deleted is kept to make the next one
    // from: that one has a handle of its own and starts as fresh as any new
    // context, and neither counts as live while kept.
    TEST_F(ScreenTest, AContextMadeAfterOneIsDeletedStartsFresh)
    {
        useScreen(16, 8, 32);
        auto liveDCs = [] { return kernel::HandleTable::the().liveCount(kernel::HandleKind::DC); };
        const size_t before = liveDCs();
        // Moves the state away from its defaults, so that anything carried over shows up. Saving
        // before clipping leaves both a saved level and a clip behind.
        auto use = [](HDC dc, HPEN pen) {
            SelectObject(dc, pen);
            SetROP2(dc, R2_XORPEN);
            SetBkColor(dc, RGB(1, 2, 3));
            SetTextColor(dc, RGB(4, 5, 6));
            SetBkMode(dc, TRANSPARENT);
            SetWindowOrg(dc, 3, 3);
            MoveTo(dc, 5, 5);
            SaveDC(dc);
            IntersectClipRect(dc, 0, 0, 1, 1);
        };
        auto expectFresh = [](HDC dc, int clipRight, int clipBottom) {
            EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
            EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
            EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
            EXPECT_EQ(GetBkMode(dc), OPAQUE);
            // SetWindowOrg returns the previous origin packed in one value, so 0 means it was (0,
            // 0).
            EXPECT_EQ(SetWindowOrg(dc, 0, 0), 0u);
            POINT position { 9, 9 };
            MoveToEx(dc, 0, 0, &position);
            EXPECT_EQ(position.x, 0);
            EXPECT_EQ(position.y, 0);
            EXPECT_FALSE(RestoreDC(dc, -1));
            RECT box;
            EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
            EXPECT_EQ(box.right, clipRight);
            EXPECT_EQ(box.bottom, clipBottom);
            EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
        };

        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        use(screen, blue);
        ASSERT_TRUE(DeleteDC(screen));
        EXPECT_TRUE(DeleteObject(blue)) << "the deleted context holds the pen no longer";
        HDC screenAgain = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(screenAgain, nullptr);
        EXPECT_NE(screenAgain, screen);
        EXPECT_EQ(GetROP2(screen), 0) << "the old handle stays stale";
        expectFresh(screenAgain, 16, 8);
        ASSERT_TRUE(DeleteDC(screenAgain));

        HDC used = createWindowDC({ 4, 2 }, Region(IntRect { 4, 2, 12, 6 }));
        ASSERT_NE(used, nullptr);
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        use(used, red);
        ASSERT_TRUE(DeleteDC(used));
        EXPECT_EQ(liveDCs(), before);
        EXPECT_FALSE(DeleteDC(used));
        EXPECT_TRUE(DeleteObject(red));

        // Differs from the deleted context in origin and visible region, so geometry carried over
        // would show in the clip box and the picture.
        HDC dc = createWindowDC({ 0, 0 }, Region(IntRect { 0, 0, 2, 2 }));
        ASSERT_NE(dc, nullptr);
        EXPECT_NE(dc, used);
        EXPECT_EQ(liveDCs(), before + 1);
        EXPECT_EQ(GetROP2(used), 0) << "the old handle stays stale";
        expectFresh(dc, 2, 2);
        PatBlt(dc, 0, 0, 16, 8, WHITENESS);
        EXPECT_EQ(picture(),
            "##..............\n"
            "##..............\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
        ASSERT_TRUE(DeleteDC(dc));

        // A cleared table takes what was kept along with the stock objects.
        kernel::HandleTable::the().clear();
        HDC afterClear = createWindowDC({ 0, 0 }, Region(IntRect { 0, 0, 2, 2 }));
        ASSERT_NE(afterClear, nullptr);
        HGDIOBJ pen = SelectObject(afterClear, GetStockObject(WHITE_PEN));
        EXPECT_EQ(pen, GetStockObject(BLACK_PEN));
        EXPECT_GT(GetObject(pen, 0, nullptr), 0);
        EXPECT_TRUE(DeleteDC(afterClear));
        // The clear removed whatever before had counted, so the count drops to zero rather than to
        // before.
        EXPECT_EQ(liveDCs(), 0u);
    }

    // Each thing a deleted context may still hold is dropped by itself:
    // one that held only that one starts the next context as fresh.
    TEST_F(ScreenTest, AContextDeletedHoldingOneThingLeavesTheNextFresh)
    {
        useScreen(16, 8, 32);
        // The lambdas below capture nothing, so they convert to plain function pointers.
        struct Case {
            const char* holding;
            void (*use)(HDC dc, HPEN pen);
        };
        const Case cases[] = {
            { "modes only",
                [](HDC dc, HPEN) {
                    SetROP2(dc, R2_XORPEN);
                    SetBkMode(dc, TRANSPARENT);
                    SetWindowOrg(dc, 3, 3);
                } },
            { "a clip", [](HDC dc, HPEN) { IntersectClipRect(dc, 0, 0, 1, 1); } },
            { "a saved state", [](HDC dc, HPEN) { SaveDC(dc); } },
            { "a pen", [](HDC dc, HPEN pen) { SelectObject(dc, pen); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.holding);
            // Made in every case, though only the last selects it; there DeleteObject succeeds
            // only if the deleted context let go of it.
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
            HDC used = createWindowDC({ 0, 0 }, Region(IntRect { 0, 0, 4, 4 }));
            ASSERT_NE(used, nullptr);
            c.use(used, pen);
            ASSERT_TRUE(DeleteDC(used));
            EXPECT_TRUE(DeleteObject(pen)) << "the deleted context holds the pen no longer";
            HDC dc = createWindowDC({ 0, 0 }, Region(IntRect { 0, 0, 4, 4 }));
            ASSERT_NE(dc, nullptr);
            EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
            EXPECT_EQ(GetBkMode(dc), OPAQUE);
            EXPECT_EQ(SetWindowOrg(dc, 0, 0), 0u);
            EXPECT_FALSE(RestoreDC(dc, -1));
            RECT box;
            EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
            EXPECT_EQ(box.right, 4);
            EXPECT_EQ(box.bottom, 4);
            EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
            ASSERT_TRUE(DeleteDC(dc));
        }
    }

    TEST_F(ScreenTest, ScreenReadsBackAsRgbAtEveryDepth)
    {
        for (int depth : { 1, 4, 8, 16, 24, 32 }) {
            useScreen(4, 2, depth);
            HDC dc = displayDC();
            HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
            HGDIOBJ old = SelectObject(dc, brush);
            PatBlt(dc, 1, 0, 2, 2, PATCOPY);
            // Pixels (1, 0) to (2, 1) are white, then (2, 1) is inverted back to black. With 4
            // pixels a row it is rgb[6], and its white neighbour (1, 1) is rgb[5].
            PatBlt(dc, 2, 1, 1, 1, DSTINVERT);
            SelectObject(dc, old);
            DeleteObject(brush);
            uint32_t rgb[8];
            readScreenRgb({ 0, 0, 4, 2 }, rgb, 4);
            EXPECT_EQ(rgb[0], 0u) << depth;
            EXPECT_EQ(rgb[1], 0xFFFFFFu) << depth;
            EXPECT_EQ(rgb[6], 0u) << depth;
            EXPECT_EQ(rgb[5], 0xFFFFFFu) << depth;
        }
    }

}
}
