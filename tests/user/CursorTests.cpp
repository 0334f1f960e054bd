// The cursor: its show count, its shape as the front end and the state
// dump see it, and how WM_SETCURSOR sets it.
#include "UserTestSupport.h"
#include "platform/kernel/Module.h"

#include <memory>

using namespace usertest;

namespace {

// Checks the cursor through user::cursorState(), which gives the show count, the shape's name, its
// image and its position. Shapes come from the system or from a small module that
// startProgramWithResources registers and starts, and SetCursor makes one of them current. The
// mouse tests inject a move and run the queue until it is idle, because the shape changes when the
// move is taken and not when it is injected. Icons share the module and are checked by the pixels
// they leave on the screen.
class Cursor : public UserSession { };

// Written by keepInstance while startTask runs it, and read by startProgramWithResources right
// afterwards.
HINSTANCE g_instance = nullptr;

int keepInstance(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_instance = instance;
    return 0;
}

// A program with cursor 107 and icon 2, started as a resident task so
// that its instance lives on.
HINSTANCE startProgramWithResources()
{
    auto module = std::make_shared<kernel::Module>();
    module->name = "cursors";
    kernel::CursorImage pen;
    pen.hotX = 0;
    pen.hotY = 0;
    // A mask has one bit a pixel, so 32 x 32 pixels take 128 bytes. An AND mask of ones with an
    // XOR mask of zeros leaves the screen as it is.
    pen.andMask.assign(128, 0xFF);
    pen.xorMask.assign(128, 0x00);
    module->cursors[107] = pen;
    kernel::IconImage icon;
    // One colour index a pixel, 32 x 32 = 1024; the drawing test expects index 12 to come out as
    // Blue.
    icon.colors.assign(1024, 12);
    icon.andMask.assign(128, 0x00);
    module->icons[2] = icon;
    // The module has to be registered before startTask can find it by its name.
    kernel::registerModule(module);
    kernel::startTask("cursors", keepInstance, SW_SHOW, kernel::TaskLifetime::Resident);
    return g_instance;
}

TEST_F(Cursor, ShowCountAndVisibility)
{
    struct Step {
        BOOL show;
        int count;
        bool visible;
    };
    // The cursor shows while the count is 0 or more. After two hides (-2) a single show gives -1,
    // still hidden; after a surplus show (1) a single hide gives 0, still visible.
    const Step steps[] = { { FALSE, -1, false }, { FALSE, -2, false }, { TRUE, -1, false }, { TRUE, 0, true },
        { TRUE, 1, true }, { FALSE, 0, true } };
    EXPECT_TRUE(user::cursorState().visible);
    for (const Step& step : steps) {
        EXPECT_EQ(ShowCursor(step.show), step.count);
        user::CursorState state = user::cursorState();
        EXPECT_EQ(state.showCount, step.count);
        EXPECT_EQ(state.visible, step.visible);
        EXPECT_EQ(state.image != nullptr, step.visible);
    }
}

TEST_F(Cursor, ShapesByName)
{
    HINSTANCE instance = startProgramWithResources();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(user::cursorState().shapeName, "arrow");
    HCURSOR arrow = GetCursor();
    HCURSOR pen = LoadCursor(instance, MAKEINTRESOURCE(107));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(LoadCursor(instance, MAKEINTRESOURCE(107)), pen) << "one handle per resource";
    // A name of "#" and digits means the resource with that number.
    EXPECT_EQ(LoadCursor(instance, "#107"), pen);
    EXPECT_EQ(LoadCursor(instance, MAKEINTRESOURCE(108)), nullptr);
    // With no instance the search is among the system's cursors, and 107 belongs to the program.
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(107)), nullptr);

    struct Case {
        HCURSOR cursor;
        const char* name;
    };
    // Null is a valid choice that shows no cursor. The arrow comes last because the checks after
    // the loop expect it to be current.
    const Case cases[] = { { pen, "107" }, { LoadCursor(nullptr, IDC_CROSS), "cross" },
        { LoadCursor(nullptr, IDC_WAIT), "wait" }, { nullptr, "none" }, { arrow, "arrow" } };
    HCURSOR previous = arrow;
    for (const Case& c : cases) {
        EXPECT_EQ(SetCursor(c.cursor), previous);
        EXPECT_EQ(user::cursorState().shapeName, c.name);
        previous = c.cursor;
    }
    EXPECT_EQ(user::cursorState().image->hotX, 0);
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(GetStockObject(BLACK_BRUSH))), nullptr) << "not a cursor";
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(DestroyCursor(arrow)) << "the system's own";
    // The pen must be the current cursor when it is destroyed, or the change back to the arrow
    // would not show.
    SetCursor(pen);
    EXPECT_TRUE(DestroyCursor(pen));
    EXPECT_EQ(user::cursorState().shapeName, "arrow") << "the arrow takes the place of a destroyed cursor";
    EXPECT_EQ(SetCursor(pen), nullptr) << "stale";
}

TEST_F(Cursor, SettingTheWaitCursorAsksForTheScreenToBeShownAtOnce)
{
    int shown = 0;
    std::string shapeWhenShown;
    // Reading the state inside the hook shows that the new shape is already in place when the hook
    // runs.
    user::setBusyCursorHook([&] {
        ++shown;
        shapeWhenShown = user::cursorState().shapeName;
    });
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(shown, 0);
    SetCursor(wait);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shapeWhenShown, "wait");
    SetCursor(wait); // no change, nothing to show
    EXPECT_EQ(shown, 1);
    user::setBusyCursorHook(nullptr);
    // Going back to the arrow makes the next wait cursor a real change, so the count stays at 1
    // because the hook is gone and not because the shape is the same.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SetCursor(wait);
    EXPECT_EQ(shown, 1);
}

TEST_F(Cursor, SetCursorByDefaultHandlingAndNeverWhileCaptured)
{
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HWND withCursor = create({ .x = 0, .y = 0, .width = 20, .height = 20, .cursor = cross });
    HWND without = create({ .x = 30, .y = 0, .width = 20, .height = 20 });
    user::runUntilIdle();
    struct Step {
        int x, y;
        HCURSOR before;
        const char* after;
    };
    const Step steps[] = {
        { 5, 5, wait, "cross" }, // the class cursor in the client area
        { 35, 5, wait, "wait" }, // no class cursor: unchanged
        { 40, 40, wait, "arrow" }, // the desktop's arrow
    };
    for (const Step& step : steps) {
        // Set anew for each step, so that "wait" after the move can only mean that the move left
        // the cursor alone.
        SetCursor(step.before);
        user::injectMouseMove(step.x, step.y);
        user::runUntilIdle();
        EXPECT_EQ(user::cursorState().shapeName, step.after);
    }
    SetCapture(without);
    SetCursor(wait);
    // (5, 5) lies over the window with the cross, which would appear here without the capture. The
    // position still follows the mouse.
    user::injectMouseMove(5, 5);
    user::runUntilIdle();
    EXPECT_EQ(user::cursorState().shapeName, "wait") << "no WM_SETCURSOR under the capture";
    EXPECT_EQ(user::cursorState().x, 5);
    POINT point;
    GetCursorPos(&point);
    EXPECT_EQ(point.y, 5);
    (void)withCursor;
}

TEST_F(Cursor, IconsOfProgramsAndOfTheSystemDrawn)
{
    HINSTANCE instance = startProgramWithResources();
    HICON icon = LoadIcon(instance, MAKEINTRESOURCE(2));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(2)), icon);
    HICON hand = LoadIcon(nullptr, IDI_HAND);
    ASSERT_NE(hand, nullptr);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_TRUE(DrawIcon(screen, 0, 0, icon));
    EXPECT_TRUE(DrawIcon(screen, 32, 0, hand));
    EXPECT_FALSE(DrawIcon(screen, 0, 0, reinterpret_cast<HICON>(GetCursor())));
    DeleteDC(screen);
    EXPECT_EQ(pixel(31, 31), Blue);
    // The hand starts at x = 32, so this is its pixel (16, 16).
    EXPECT_EQ(pixel(48, 16), White) << "the cross in the stop sign";
    EXPECT_EQ(pixel(48, 6), Red);
    EXPECT_EQ(pixel(32, 0), Desktop) << "the corners show through";
}

}
