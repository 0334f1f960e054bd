/*
 * Builds a display and window session for a control test and collects what the controls tell their
 * parent in one list that the window procedure and the fixture share. useScreen starts the
 * session, makeParent and makeControl put windows on it, and the input helpers either just queue
 * events or also run the session until it is idle. Notifications reach parentProc, which appends
 * them to the list, and notices, noticesOf and commandCodes read them back. Windows need a running
 * session, so useScreen comes first.
 */
#include "tests/controls/ControlsTestSupport.h"

#include "platform/controls/SystemClasses.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/HandleTable.h"
#include "tests/support/SessionHelpers.h"

#include <memory>

namespace controls::test {

namespace {

    // A static list, because parentProc is a plain function with no fixture to reach. It outlives
    // a test, so useScreen and TearDown both clear it.
    std::vector<Notice>& recorded()
    {
        static std::vector<Notice> notices;
        return notices;
    }

    HBRUSH greyBrush()
    {
        static HBRUSH brush = nullptr;
        // GetObject without a buffer returns the object's size, or 0 for a handle that is no
        // longer valid, so a brush that died between sessions is made again.
        if (!brush || !GetObject(brush, 0, nullptr))
            brush = CreateSolidBrush(RGB(192, 192, 192));
        return brush;
    }

    LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
            recorded().push_back({ message, wParam, lParam });
            return 0;
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            // The colours go into the device context in wParam, while the returned brush fills the
            // background behind the text.
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(192, 192, 192));
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(greyBrush());
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }

    int residentEntry(HINSTANCE, HINSTANCE, LPSTR, int)
    {
        return 0;
    }

    // Coordinates are cut to 16 bits before the conversion, so 40000 would become -25536.
    POINT screenPointOf(HWND window, int x, int y)
    {
        POINT point { static_cast<int16_t>(x), static_cast<int16_t>(y) };
        ClientToScreen(window, &point);
        return point;
    }

}

kernel::DialogItemTemplate item(
    const char* className, const char* text, int16_t id, DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy)
{
    return testsupport::dialogItem(className, text, id, style, x, y, cx, cy);
}

void ControlsTest::SetUp()
{
    useScreen(320, 200);
}

void ControlsTest::TearDown()
{
    // The hook goes first so that no leftover step runs while the session closes. The list is
    // cleared last, which also drops notices sent during the shutdown.
    user::setIdleHook(nullptr);
    user::endSession();
    kernel::resetTasks();
    gdi::destroyDisplay();
    recorded().clear();
}

void ControlsTest::useScreen(int width, int height, int depth)
{
    // Ends whatever session is running, so a test may call this again after SetUp. Tasks started
    // by instanceWith are not reset here.
    user::setIdleHook(nullptr);
    user::endSession();
    gdi::destroyDisplay();
    ASSERT_TRUE(gdi::createDisplay(width, height, depth));
    ASSERT_TRUE(user::startSession());
    controls::registerSystemClasses();
    WNDCLASS wc {};
    wc.lpfnWndProc = parentProc;
    wc.hbrBackground = greyBrush();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ControlsTestParent";
    wc.style = CS_GLOBALCLASS;
    RegisterClass(&wc);
    recorded().clear();
    // The old handle belongs to the ended session, and makeControl would otherwise use it as the
    // default parent.
    m_parent = nullptr;
}

HINSTANCE ControlsTest::instanceWith(std::map<WORD, kernel::DialogTemplate> dialogs)
{
    // The counter gives each call its own module name, which startTask uses to find the module, so
    // one test can register several.
    static int counter = 0;
    auto module = std::make_shared<kernel::Module>();
    module->name = "controls-test-" + std::to_string(++counter);
    module->dialogs = std::move(dialogs);
    kernel::registerModule(module);
    uint32_t task = kernel::startTask(module->name, residentEntry, SW_SHOW, kernel::TaskLifetime::Resident);
    return kernel::taskById(task)->instance;
}

HWND ControlsTest::makeParent(int x, int y, int width, int height)
{
    m_parent = CreateWindow(
        "ControlsTestParent", "parent", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
    user::runUntilIdle();
    return m_parent;
}

HWND ControlsTest::makeControl(
    const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id, HWND parent)
{
    // An explicit parent wins, then the last one from makeParent, and failing both a parent of
    // default size is made.
    if (!parent)
        parent = m_parent ? m_parent : makeParent();
    // For a child window the menu argument carries the control id, hence the cast.
    HWND control = CreateWindow(className, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    user::runUntilIdle();
    return control;
}

std::vector<Notice>& ControlsTest::notices()
{
    return recorded();
}

std::vector<Notice> ControlsTest::noticesOf(UINT message)
{
    std::vector<Notice> result;
    for (const Notice& notice : recorded()) {
        if (notice.message == message)
            result.push_back(notice);
    }
    return result;
}

std::vector<UINT> ControlsTest::commandCodes()
{
    std::vector<UINT> codes;
    for (const Notice& notice : noticesOf(WM_COMMAND))
        codes.push_back(notice.code());
    return codes;
}

void ControlsTest::pressAt(int x, int y)
{
    testsupport::pressAt(x, y);
}

void ControlsTest::moveTo(int x, int y)
{
    testsupport::moveTo(x, y);
}

void ControlsTest::releaseAt(int x, int y)
{
    testsupport::releaseAt(x, y);
}

void ControlsTest::injectClick(int x, int y)
{
    testsupport::injectClick(x, y);
}

void ControlsTest::injectClickOn(HWND control)
{
    POINT centre = testsupport::centreOf(control);
    injectClick(centre.x, centre.y);
}

void ControlsTest::injectKeyStroke(UINT virtualKey, bool shift)
{
    testsupport::injectKeyStroke(virtualKey, shift ? testsupport::Shift::Held : testsupport::Shift::Up);
}

void ControlsTest::injectText(const std::string& utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits. For C3 A9
        // the length is 2, the mask 0x1F leaves 3, and adding the six bits 0x29 gives 0xE9.
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        uint32_t codePoint = length == 1 ? byte : byte & (0x7F >> length);
        // The size check stops a sequence cut off by the end of the string from reading past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        user::injectChar(codePoint);
        i += static_cast<size_t>(length);
    }
}

HWND ControlsTest::childWithText(HWND parent, const char* text, const char* className)
{
    return testsupport::findChild(parent, text, className);
}

void ControlsTest::clickAt(int x, int y)
{
    injectClick(x, y);
    user::runUntilIdle();
}

void ControlsTest::clickControl(HWND control, int x, int y)
{
    POINT at = screenPointOf(control, x, y);
    clickAt(at.x, at.y);
}

void ControlsTest::key(UINT virtualKey, bool shift)
{
    testsupport::keyStroke(virtualKey, shift ? testsupport::Shift::Held : testsupport::Shift::Up);
}

void ControlsTest::type(const std::string& text)
{
    injectText(text);
    user::runUntilIdle();
}

void ControlsTest::useScreenWithOwner()
{
    useScreen(640, 480);
    m_owner = CreateWindow(
        "ControlsTestParent", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr, nullptr, nullptr);
    user::runUntilIdle();
}

int ControlsTest::runModal(const std::function<int()>& dialog, std::vector<std::function<void()>> steps)
{
    // Stays 0 if the dialog call never returns a value.
    int result = 0;
    testsupport::runWithIdleSteps([&] { result = dialog(); }, std::move(steps), "the dialog");
    return result;
}

uint32_t ControlsTest::pixel(int x, int y)
{
    return testsupport::screenPixel(x, y);
}

std::string ControlsTest::picture(int left, int top, int right, int bottom, const std::map<uint32_t, char>& legend)
{
    int width = right - left;
    // Right and bottom are exclusive: an area from 0, 0 to 3, 2 holds 6 pixels and gives two rows
    // of three characters, each row closed by a newline.
    std::vector<uint32_t> pixels(static_cast<size_t>(width * (bottom - top)));
    gdi::readScreenRgb({ left, top, right, bottom }, pixels.data(), width);
    std::string rows;
    for (int y = 0; y < bottom - top; ++y) {
        for (int x = 0; x < width; ++x) {
            auto it = legend.find(pixels[static_cast<size_t>(y * width + x)]);
            rows += it == legend.end() ? '?' : it->second;
        }
        rows += '\n';
    }
    return rows;
}

}
