/*
 * Builds and tears down a complete windowing session around each framework test. SetUp goes
 * through useScreen, which creates the display, session and system classes and then starts a
 * resident task on a freshly built module; the task scope held by the fixture makes that task
 * current until it is reset. A test then binds its application object to the task's state and
 * drives windows with simulated input. The direct input helpers act at once, while the inject ones
 * only queue, for use inside a modal loop. TearDown undoes the layers in reverse, from the task
 * down to the display.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "platform/controls/SystemClasses.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/HandleTable.h"
#include "tests/support/SessionHelpers.h"

#include <cstring>

namespace fwtest {

namespace {

    // Returns at once; the task stays alive only because startProgram starts it with the Resident
    // lifetime.
    int residentEntry(HINSTANCE, HINSTANCE, LPSTR, int)
    {
        return 0;
    }

    using testsupport::dialogItem;

    kernel::DialogTemplate dialogWithFields()
    {
        kernel::DialogTemplate t;
        t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
        t.x = 10;
        t.y = 10;
        t.cx = 120;
        t.cy = 70;
        t.caption = "Fields";
        // The order matters for the radio buttons: WS_GROUP on "Top" opens a group and WS_GROUP on
        // the scroll bar closes it, so "Top" and "Bottom" exclude each other.
        t.items = {
            dialogItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 5, 35, 14),
            dialogItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 80, 22, 35, 14),
            dialogItem("EDIT", "", EditId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 5, 40, 12),
            dialogItem("BUTTON", "Check", CheckId, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 50, 10),
            dialogItem("BUTTON", "Top", FirstRadioId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 32, 30, 10),
            dialogItem("BUTTON", "Bottom", SecondRadioId, BS_AUTORADIOBUTTON, 5, 44, 30, 10),
            dialogItem("SCROLLBAR", "", ScrollId, SBS_HORZ | WS_GROUP, 5, 56, 60, 10),
        };
        return t;
    }

    kernel::DialogTemplate plainDialog()
    {
        kernel::DialogTemplate t;
        t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
        t.x = 10;
        t.y = 10;
        t.cx = 80;
        t.cy = 40;
        t.caption = "Plain";
        t.items = {
            dialogItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 30, 14),
            dialogItem("STATIC", "Label", -1, SS_LEFT, 40, 5, 30, 10),
        };
        return t;
    }

    // Appends the low bytes of value, lowest first: 40 in 4 bytes gives 28 00 00 00 in
    // hexadecimal.
    void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

}

std::vector<uint8_t> toolBarBitmap()
{
    // 4 bits a pixel with the standard 16 colours: 0 black, 7 light grey,
    // 8 dark grey, 9 red, 15 white.
    const int width = 48;
    const int height = 15;
    static const uint32_t palette[16] = { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
        0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF };
    std::vector<uint8_t> dib;
    // A BITMAPINFOHEADER field by field, with no file header before it, as bitmap resources are
    // stored. The zero image size is allowed for uncompressed data. In all the result has 40 + 16
    // * 4 + 24 * 15 = 464 bytes.
    putLE(dib, 40, 4);
    putLE(dib, width, 4);
    putLE(dib, height, 4);
    putLE(dib, 1, 2);
    putLE(dib, 4, 2);
    putLE(dib, 0, 4);
    putLE(dib, 0, 4);
    putLE(dib, 0, 4);
    putLE(dib, 0, 4);
    putLE(dib, 16, 4);
    putLE(dib, 0, 4);
    // Palette entries are stored blue, green, red, reserved, so red 0xFF0000 becomes 00 00 FF 00.
    for (uint32_t rgb : palette) {
        dib.push_back(static_cast<uint8_t>(rgb));
        dib.push_back(static_cast<uint8_t>(rgb >> 8));
        dib.push_back(static_cast<uint8_t>(rgb >> 16));
        dib.push_back(0);
    }
    static const int firstRow[4] = { 0, 8, 15, 9 };
    // Gives the palette index of a pixel counted from the top left. For example x = 20, y = 4
    // falls in image 1 at column 4, the corner of the black square, and gives 0.
    auto indexAt = [](int x, int y) -> int {
        int image = x / 16;
        int ix = x % 16;
        if (image == 0 && y == 0 && ix < 4)
            return firstRow[ix];
        if (image == 1 && ix >= 4 && ix <= 11 && y >= 4 && y <= 10)
            return 0;
        return 7;
    };
    // Rows of a DIB are padded to a multiple of 4 bytes; 24 already is one, so no padding is
    // written.
    const int stride = 24; // 48 pixels of 4 bits
    // A positive height means the bottom row is stored first.
    for (int row = height - 1; row >= 0; --row) {
        for (int byte = 0; byte < stride; ++byte) {
            int x = byte * 2;
            // The left pixel takes the high four bits. In the top row, indices 0, 8, 15, 9 become
            // the bytes 08 F9.
            dib.push_back(static_cast<uint8_t>((indexAt(x, row) << 4) | indexAt(x + 1, row)));
        }
    }
    return dib;
}

void FrameworkTest::SetUp()
{
    useScreen(320, 200);
}

void FrameworkTest::TearDown()
{
    // The hook goes first, so that no step of a test runs during the teardown. The scope is left
    // before the task state and the tasks it refers to are removed.
    user::setIdleHook(nullptr);
    m_scope.reset();
    AfxReleaseTaskState(m_taskId);
    AfxReleaseTaskState(0);
    user::endSession();
    kernel::resetTasks();
    gdi::destroyDisplay();
}

// Can be called again within a test to change the screen: it first takes down whatever is there.
// The new task has a state of its own, so bind must be called again afterwards, and windows and
// handles from before are no longer valid.
void FrameworkTest::useScreen(int width, int height, int depth)
{
    user::setIdleHook(nullptr);
    m_scope.reset();
    // The id is still 0 on the first call, from SetUp, when no program has been started yet.
    if (m_taskId)
        AfxReleaseTaskState(m_taskId);
    user::endSession();
    kernel::resetTasks();
    gdi::destroyDisplay();
    ASSERT_TRUE(gdi::createDisplay(width, height, depth));
    ASSERT_TRUE(user::startSession());
    controls::registerSystemClasses();
    startProgram();
}

void FrameworkTest::startProgram()
{
    // Static, so each module gets a new name even across tests in the same run.
    static int counter = 0;
    auto module = std::make_shared<kernel::Module>();
    module->name = "fwtest-" + std::to_string(++counter);
    module->strings[AFX_IDS_APP_TITLE] = AppTitle;
    module->bitmaps[ToolBarBitmap] = toolBarBitmap();
    kernel::IconImage icon;
    // 1024 colour entries go with 128 mask bytes, which is 1024 bits, one for each entry. A zero
    // AND mask makes the icon opaque throughout.
    icon.colors.assign(1024, 12);
    icon.andMask.assign(128, 0);
    module->icons[2] = icon;
    module->dialogs[DialogWithFields] = dialogWithFields();
    module->dialogs[PlainDialog] = plainDialog();
    kernel::registerModule(module);
    m_taskId = kernel::startTask(module->name, residentEntry, SW_SHOWNORMAL, kernel::TaskLifetime::Resident);
    ASSERT_NE(m_taskId, 0u);
    m_instance = kernel::taskById(m_taskId)->instance;
    // Makes the task current for everything that follows, including AfxGetTaskState in bind.
    m_scope = std::make_unique<kernel::TaskScope>(m_taskId);
}

// Stores only a pointer, so app must live as long as the state is used. An application name that
// is already set is kept.
void FrameworkTest::bind(CWinApp& app)
{
    AfxTaskState& state = AfxGetTaskState();
    state.app = &app;
    state.hInstance = m_instance;
    state.nCmdShow = SW_SHOWNORMAL;
    if (!app.m_pszAppName)
        app.m_pszAppName = AppTitle;
}

void FrameworkTest::pressAt(int x, int y)
{
    testsupport::pressAt(x, y);
}

void FrameworkTest::moveTo(int x, int y)
{
    testsupport::moveTo(x, y);
}

void FrameworkTest::releaseAt(int x, int y)
{
    testsupport::releaseAt(x, y);
}

void FrameworkTest::clickAt(int x, int y)
{
    // Moves the clock on first, so that two calls in a row at one place count as separate clicks
    // and not as a double click.
    user::advanceClock(1000);
    pressAt(x, y);
    releaseAt(x, y);
}

void FrameworkTest::key(UINT virtualKey)
{
    testsupport::keyStroke(virtualKey);
}

void FrameworkTest::type(const std::string& text)
{
    // The unsigned type keeps bytes above 127 from turning negative. Text goes in byte by byte,
    // and the queue is run once, after the last one.
    for (unsigned char c : text)
        user::injectChar(c);
    user::runUntilIdle();
}

void FrameworkTest::clickButton(HWND dialog, const std::string& text)
{
    HWND button = testsupport::findChild(dialog, text, "BUTTON");
    ASSERT_NE(button, nullptr) << "no button " << text;
    POINT centre = testsupport::centreOf(button);
    clickAt(centre.x, centre.y);
}

void FrameworkTest::injectKeyStroke(UINT virtualKey)
{
    testsupport::injectKeyStroke(virtualKey);
}

// Looks the button up now but only queues the click. The modal loop that is running has to take
// it, so the effect shows in a later step.
void FrameworkTest::injectClickButton(HWND dialog, const std::string& text)
{
    HWND button = testsupport::findChild(dialog, text, "BUTTON");
    ASSERT_NE(button, nullptr) << "no button " << text;
    POINT centre = testsupport::centreOf(button);
    testsupport::injectClick(centre.x, centre.y);
}

void FrameworkTest::runModal(const std::function<void()>& body, std::vector<std::function<void()>> steps)
{
    testsupport::runWithIdleSteps(body, std::move(steps), "the modal loop");
}

uint32_t FrameworkTest::pixel(int x, int y) const
{
    return testsupport::screenPixel(x, y);
}

std::vector<MessageBoxInfo> FrameworkTest::messageBoxes() const
{
    std::vector<MessageBoxInfo> result;
    // Walks the top-level windows down the z-order, which puts the topmost box first in the
    // result.
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassName(top, name, sizeof name);
        // "#32770" is the system's dialog class, which CDialog windows have too; those are told
        // apart by their attached framework object.
        if (strcmp(name, "#32770") != 0 || !IsWindowVisible(top) || AfxFindAttachedWindow(top))
            continue;
        MessageBoxInfo info;
        info.window = top;
        char buffer[512] = {};
        GetWindowText(top, buffer, sizeof buffer);
        info.caption = buffer;
        for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char childClass[64] = {};
            GetClassName(child, childClass, sizeof childClass);
            char text[512] = {};
            GetWindowText(child, text, sizeof text);
            // Class names are compared without regard to case. The low style bits hold the kind of
            // a static control: an icon only sets the flag, while the text of the others is joined
            // without a separator.
            if (strcasecmp(childClass, "BUTTON") == 0)
                info.buttons.push_back(text);
            else if (strcasecmp(childClass, "STATIC") == 0 && (GetWindowLong(child, GWL_STYLE) & 0x0F) == SS_ICON)
                info.hasIcon = true;
            else if (strcasecmp(childClass, "STATIC") == 0)
                info.text += text;
        }
        result.push_back(info);
    }
    return result;
}

// Counts by kind, not by task, so compare the values before and after an action.
size_t FrameworkTest::liveHandles(kernel::HandleKind kind) const
{
    return kernel::HandleTable::the().liveCount(kind);
}

}
