/*
 * Runs a benchmark's work inside the message loop of a live ORVEN. The constructor writes the
 * settings into a temporary directory, starts the desktop on it and opens the test windows; run()
 * then starts ORVEN and lets an idle hook hand its window to the work. The input functions are for
 * use within that work: they queue events and pump the loop until it is idle, so the effects can
 * be read from the screen on return.
 */
#include "bench/ink/InkSession.h"

#include "desktop/Desktop.h"
#include "desktop/Programs.h"
#include "platform/gdi/Display.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace inkbench {

namespace {

    // Rounds of the idle hook that ORVEN may take to end after it was
    // asked to close.
    constexpr int kIdleRoundsToEnd = 50;

    // A press this long after the last one is never the second half of
    // a double click.
    constexpr DWORD kPressPause = 600;
    constexpr DWORD kEventGap = 10;

    std::string makeWindowsDirectory(std::string& error)
    {
        // mkdtemp overwrites the six X's in place, so the same string afterwards holds the real
        // name.
        std::string pattern = (std::filesystem::temp_directory_path() / "orven-inkbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a Windows directory in " + std::filesystem::temp_directory_path().string();
            return {};
        }
        return pattern;
    }

    void writeSettings(const std::string& directory, const std::vector<std::string>& settings)
    {
        // Binary mode keeps the explicit CR LF line ends as written.
        std::ofstream file(std::filesystem::path(directory) / "ORVEN.INI", std::ios::binary | std::ios::trunc);
        file << "[Settings]\r\n";
        for (const std::string& line : settings)
            file << line << "\r\n";
    }

    std::string colorText(uint32_t rgb)
    {
        // Room for six hex digits and the final zero; the mask keeps a set top byte from adding
        // digits.
        char text[8];
        std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
        return text;
    }

    // Light colours, so that black ink shows on every one of them.
    constexpr uint32_t kWindowColors[]
        = { 0xFFFFFF, 0xC0C0C0, 0xFFE0A0, 0xA0D0FF, 0xD0FFD0, 0xFFC0E0, 0xF0F080, 0x80F0F0, 0xE0C0FF, 0xFFD0B0 };

}

InkSession::InkSession(const std::vector<std::string>& settings, int depth)
{
    // A failure here or below leaves m_started false and the reason in m_error, and run() then
    // refuses.
    m_windowsDirectory = makeWindowsDirectory(m_error);
    if (m_windowsDirectory.empty())
        return;
    writeSettings(m_windowsDirectory, settings);
    if (!desktop::startDesktop({ kScreenWidth, kScreenHeight, depth, m_windowsDirectory }, m_error))
        return;
    m_started = true;
    startTestWindows();
}

InkSession::~InkSession()
{
    // The desktop was started on this directory, so it ends before the directory is removed.
    if (m_started)
        desktop::endDesktop();
    if (!m_windowsDirectory.empty()) {
        // The overload with an error code reports failure without throwing, as a destructor must
        // not throw.
        std::error_code ignored;
        std::filesystem::remove_all(m_windowsDirectory, ignored);
    }
}

// Overlapping windows spread over the screen below the strip's row, from
// a quarter of the screen's width to more than half of it.
void InkSession::startTestWindows()
{
    desktop::ProgramRegistry& programs = desktop::ProgramRegistry::the();
    for (int i = 0; i < kTestWindows; ++i) {
        // Widths stay within 260 to 1259 and heights within 180 to 819, so both moduli below are
        // positive and every window fits the screen. For i = 7: width 359, height 803, left 2051 %
        // 1561 = 490, top 40 + 497 % 237 = 63.
        int width = 260 + (i * 157) % 1000;
        int height = 180 + (i * 89) % 640;
        int left = (i * 293) % (kScreenWidth - width);
        int top = 40 + (i * 71) % (kScreenHeight - 40 - height);
        std::vector<std::string> arguments { "Window " + std::to_string(i + 1), std::to_string(left),
            std::to_string(top), std::to_string(width), std::to_string(height),
            "color=" + colorText(kWindowColors[i % std::size(kWindowColors)]) };
        if (i % 2 == 0)
            arguments.push_back("caption");
        programs.start("window", arguments, SW_SHOWNORMAL);
    }
}

bool InkSession::run(const std::function<void(HWND frame)>& work)
{
    if (!m_started)
        return false;
    desktop::ProgramRegistry& programs = desktop::ProgramRegistry::the();
    if (!programs.isAvailable("orven")) {
        m_error = "ORVEN is not part of this build";
        return false;
    }

    bool worked = false;
    int roundsSinceWork = 0;
    user::setIdleHook([&] {
        HWND frame = ::FindWindow(NULL, "ORVEN");
        if (!worked && frame) {
            // Set before the call because the work pumps messages itself; a nested round must not
            // start it again.
            worked = true;
            work(frame);
        } else if (++roundsSinceWork > kIdleRoundsToEnd) {
            m_error = "ORVEN did not end when it was closed";
            return false;
        }
        // Reached in the round that did the work too, and repeated each round while the window is
        // still found.
        if (frame)
            ::PostMessage(frame, WM_CLOSE, 0, 0);
        return true;
    });
    programs.start("orven", {}, SW_SHOWNORMAL);
    // The hook refers to locals of this function, so it must be gone before they are.
    user::setIdleHook(nullptr);
    if (!worked && m_error.empty())
        m_error = "ORVEN's strip did not come up";
    return worked && m_error.empty();
}

void command(HWND frame, UINT id)
{
    ::PostMessage(frame, WM_COMMAND, id, 0);
    user::runUntilIdle();
}

void move(POINT point)
{
    user::advanceClock(kEventGap);
    user::injectMouseMove(point.x, point.y);
    user::runUntilIdle();
}

void press(POINT point)
{
    // The pause comes before any move, so a press falls 610 ms after the previous event's clock
    // time, or 620 ms if the cursor must first travel.
    user::advanceClock(kPressPause);
    user::CursorState cursor = user::cursorState();
    if (cursor.x != point.x || cursor.y != point.y)
        move(point);
    user::advanceClock(kEventGap);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, point.x, point.y);
    user::runUntilIdle();
}

void release(POINT point)
{
    user::advanceClock(kEventGap);
    user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, point.x, point.y);
    user::runUntilIdle();
}

uint32_t screenPixel(POINT point)
{
    uint32_t rgb = 0;
    // Right and bottom are exclusive: the point (5, 7) reads the rectangle 5, 7, 6, 8, a single
    // pixel.
    gdi::readScreenRgb({ point.x, point.y, point.x + 1, point.y + 1 }, &rgb, 1);
    return rgb & 0xFFFFFF;
}

}
