// A headless session for the ink figures: a 1920 x 1080 x 32 screen, the
// windows of other programs that a presenter has open (twenty windows of
// the test program, of various sizes and colours, some with caption and
// frame), and ORVEN started with the settings asked for. The work runs
// inside ORVEN's message loop once its strip stands and the session is
// idle, as a person's input would; ORVEN is closed afterwards.
#pragma once

#include "platform/kernel/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace inkbench {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kScreenDepth = 32;
constexpr int kTestWindows = 20;

class InkSession {
public:
    // `settings` are lines of the section "Settings" of ORVEN.INI.
    explicit InkSession(const std::vector<std::string>& settings, int depth = kScreenDepth);
    ~InkSession();
    InkSession(const InkSession&) = delete;
    InkSession& operator=(const InkSession&) = delete;

    // Starts ORVEN and runs `work` with its window once; false, with the
    // reason in error(), when the session or ORVEN did not come up.
    bool run(const std::function<void(HWND frame)>& work);
    const std::string& error() const { return m_error; }

private:
    void startTestWindows();

    std::string m_windowsDirectory;
    std::string m_error;
    bool m_started = false;
};

// Input and commands as a person gives them, each taken through the
// message loop at once: the clock moves on by 10 ms before every event,
// and by more before a press, so that presses never make a double click.
void command(HWND frame, UINT id); // posted, as a strip click posts it
void press(POINT point);
void move(POINT point);
void release(POINT point);

// The screen's pixel as 0x00RRGGBB.
uint32_t screenPixel(POINT point);

}
