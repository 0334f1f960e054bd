/*
 * Runs the whole program inside a test, with a display, a user session and a temporary Windows
 * directory set up for it. run() starts the program as a task and hands it one step at a time when
 * it is idle, so a step sees the effects of the one before; after the last step the strip is
 * closed and the task's result returned. The free functions are what steps are made of: they
 * inject input while moving the clock on, and read back windows, pixels and handle counts.
 * Settings for the start must be written before run().
 */
#include "tests/program/support/OrvenSession.h"

#include "app/OrvenEntry.h"
#include "platform/controls/SystemClasses.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"
#include "res/OrvenResources.h"
#include "tests/support/SessionHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace orventest {

namespace {

    constexpr int kIdleRoundsToEnd = 50;

    std::string makeTemporaryDirectory()
    {
        // mkdtemp writes the final name over the six X's, so it needs the string's own buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "orven-program-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a temporary Windows directory";
        return pattern;
    }

    void closeOrven()
    {
        if (HWND hWnd = ::FindWindow(NULL, "ORVEN"))
            ::PostMessage(hWnd, WM_CLOSE, 0, 0);
    }

}

OrvenSession::OrvenSession(int width, int height, int depth)
    : m_windowsDirectory(makeTemporaryDirectory())
{
    // The directory has to be set before the program looks for its settings, and the module
    // registered before run() can start it by name.
    EXPECT_TRUE(kernel::setWindowsDirectory(m_windowsDirectory));
    EXPECT_TRUE(gdi::createDisplay(width, height, depth));
    EXPECT_TRUE(user::startSession());
    controls::registerSystemClasses();
    kernel::registerModule(orvenResources());
}

OrvenSession::~OrvenSession()
{
    // The hook goes first, since it can refer to this object; the session and the display then go
    // in the reverse order of their making.
    user::setIdleHook(nullptr);
    user::endSession();
    gdi::destroyDisplay();
    kernel::resetTasks();
    // The overload with an error code reports a failed removal instead of throwing, which must not
    // happen out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_windowsDirectory, ignored);
}

std::string OrvenSession::iniPath() const
{
    return (std::filesystem::path(m_windowsDirectory) / "ORVEN.INI").string();
}

void OrvenSession::writeIni(std::string_view text) const
{
    // Binary, so that the line ends from settingsText reach the file as they are.
    std::ofstream file(iniPath(), std::ios::binary | std::ios::trunc);
    file << text;
}

std::optional<std::string> OrvenSession::readIni() const
{
    std::ifstream file(iniPath(), std::ios::binary);
    // A missing file gives nullopt, an empty one an empty string.
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int OrvenSession::run(std::vector<Step> steps)
{
    m_steps = std::move(steps);
    m_next = 0;
    m_idleAfterLast = 0;
    user::setIdleHook([this] { return onIdle(); });
    // Comes back when the program has ended; the hook runs the steps in the meantime and can be
    // taken away straight after.
    uint32_t taskId = kernel::startTask("orven", OrvenEntry, SW_SHOWNORMAL);
    user::setIdleHook(nullptr);
    EXPECT_NE(taskId, 0u) << "ORVEN's module is not registered";
    kernel::Task* task = kernel::taskById(taskId);
    return task ? task->result : -1;
}

// Leaves the hook and the step position alone, so a step can call it while the first instance is
// running.
int OrvenSession::startAgain()
{
    uint32_t taskId = kernel::startTask("orven", OrvenEntry, SW_SHOWNORMAL);
    kernel::Task* task = kernel::taskById(taskId);
    return task ? task->result : -1;
}

bool OrvenSession::onIdle()
{
    if (m_next < m_steps.size()) {
        // m_next moves on before the step runs, so an idle round that comes up inside the step
        // goes to the next one instead of repeating it.
        Step step = m_steps[m_next++];
        step();
        return true;
    }
    // The first 50 rounds post WM_CLOSE; the 51st records a failure and asks for the session's
    // end, so that a program that will not close does not keep the test waiting.
    if (++m_idleAfterLast > kIdleRoundsToEnd) {
        ADD_FAILURE() << "ORVEN did not end after its strip was closed";
        user::requestSessionEnd();
        return false;
    }
    closeOrven();
    return true;
}

std::string settingsText(const std::vector<std::string>& lines)
{
    std::string text = "[Settings]\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

int elementCenterX(int index)
{
    // Counted from the strip's left edge. Element 0 gives the middle of its 40 pixels; element 2
    // gives 38 + 12 = 50 and element 3 gives 73, inside the zones 40 to 62 and 63 to 85. Element 1
    // is the gap.
    return index == 0 ? 20 : 38 + 23 * (index - 2) + 12;
}

void move(int x, int y)
{
    user::advanceClock(10);
    user::injectMouseMove(x, y);
}

void postCommand(UINT id)
{
    HWND hWnd = ::FindWindow(NULL, "ORVEN");
    EXPECT_NE(hWnd, nullptr) << "no strip to send command " << id << " to";
    ::PostMessage(hWnd, WM_COMMAND, id, 0);
}

Rect windowRect(HWND window)
{
    RECT rect {};
    ::GetWindowRect(window, &rect);
    return { rect.left, rect.top, rect.right, rect.bottom };
}

bool isTopmost(HWND window)
{
    return (::GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> windows;
    // Goes from the front window to the back, so the list is in stacking order.
    for (HWND hWnd = ::GetTopWindow(::GetDesktopWindow()); hWnd; hWnd = ::GetNextWindow(hWnd, GW_HWNDNEXT))
        windows.push_back(hWnd);
    return windows;
}

// A move only where the mouse goes somewhere: a mouse standing still
// reports nothing.
void moveUnlessThere(int x, int y)
{
    user::CursorState cursor = user::cursorState();
    if (cursor.x != x || cursor.y != y)
        move(x, y);
}

void press(int x, int y, user::MouseButton button)
{
    // Puts enough time after an earlier press that the two are not taken for a double click.
    user::advanceClock(600);
    moveUnlessThere(x, y);
    user::advanceClock(10);
    user::injectMouseButton(button, user::ButtonAction::Press, x, y);
}

void release(int x, int y, user::MouseButton button)
{
    moveUnlessThere(x, y);
    user::advanceClock(10);
    user::injectMouseButton(button, user::ButtonAction::Release, x, y);
}

void click(int x, int y, user::MouseButton button)
{
    press(x, y, button);
    release(x, y, button);
}

void doubleClick(int x, int y)
{
    // The second press is injected directly, 20 ms after the first, because press() would let 600
    // ms go by.
    click(x, y);
    user::advanceClock(10);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, x, y);
    user::advanceClock(10);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, x, y);
}

void drag(int x1, int y1, int x2, int y2, int moves)
{
    press(x1, y1);
    // Multiplying before dividing loses less than a pixel: 0 to 10 in 3 moves gives 3, 6 and 10.
    // The last move lands on the end point, so release() adds none; with moves 0 release() makes
    // the move itself.
    for (int i = 1; i <= moves; ++i)
        move(x1 + (x2 - x1) * i / moves, y1 + (y2 - y1) * i / moves);
    release(x2, y2);
}

void key(UINT virtualKey)
{
    user::advanceClock(10);
    user::injectKey(virtualKey, user::KeyAction::Press);
    user::advanceClock(10);
    user::injectKey(virtualKey, user::KeyAction::Release);
}

uint32_t pixel(int x, int y)
{
    return testsupport::screenPixel(x, y) & 0xFFFFFF;
}

std::vector<uint32_t> screenArea(int left, int top, int right, int bottom)
{
    // right and bottom are exclusive, and an empty or reversed area gives an empty list. Otherwise
    // the pixels come row by row, (x, y) at (y - top) * width + x - left.
    if (right <= left || bottom <= top)
        return {};
    int width = right - left;
    std::vector<uint32_t> area(static_cast<size_t>(width) * static_cast<size_t>(bottom - top));
    gdi::readScreenRgb({ left, top, right, bottom }, area.data(), width);
    for (uint32_t& value : area)
        value &= 0xFFFFFF;
    return area;
}

int countPixels(int left, int top, int right, int bottom, uint32_t rgb)
{
    int count = 0;
    // rgb must have a zero top byte, since screenArea clears that byte in what it returns.
    for (uint32_t value : screenArea(left, top, right, bottom))
        count += value == rgb;
    return count;
}

HandleCounts handleCounts()
{
    // Counts the handles alive at this moment; two counts compared show whether what ran in
    // between gave back what it made.
    const kernel::HandleTable& table = kernel::HandleTable::the();
    HandleCounts counts;
    counts.dc = table.liveCount(kernel::HandleKind::DC);
    counts.pen = table.liveCount(kernel::HandleKind::Pen);
    counts.brush = table.liveCount(kernel::HandleKind::Brush);
    counts.bitmap = table.liveCount(kernel::HandleKind::Bitmap);
    counts.region = table.liveCount(kernel::HandleKind::Region);
    counts.window = table.liveCount(kernel::HandleKind::Window);
    counts.palette = table.liveCount(kernel::HandleKind::Palette);
    counts.global = table.liveCount(kernel::HandleKind::Global);
    return counts;
}

}
