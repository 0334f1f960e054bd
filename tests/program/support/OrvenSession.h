// A desktop session for the program's tests: a small screen, the windowing
// session with its system classes, ORVEN's resources and a Windows
// directory of its own. ORVEN runs as a real task; the test's steps run
// one by one whenever the session is idle, as a person's actions would.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Session.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventest {

using Step = std::function<void()>;

class OrvenSession {
public:
    explicit OrvenSession(int width = 640, int height = 480, int depth = 24);
    ~OrvenSession();
    OrvenSession(const OrvenSession&) = delete;
    OrvenSession& operator=(const OrvenSession&) = delete;

    const std::string& windowsDirectory() const { return m_windowsDirectory; }
    std::string iniPath() const;
    void writeIni(std::string_view text) const;
    // The text of ORVEN.INI, or nothing when there is no such file.
    std::optional<std::string> readIni() const;

    // Starts ORVEN and runs the steps, one each time the session is idle;
    // after the last one ORVEN's strip is closed. Returns the task's
    // result; a start that ends at once runs no step.
    int run(std::vector<Step> steps);

    // Starts one more task of ORVEN now; returns its result.
    static int startAgain();

private:
    bool onIdle();

    std::string m_windowsDirectory;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_idleAfterLast = 0;
};

// The text of an ORVEN.INI whose section "Settings" holds these lines.
std::string settingsText(const std::vector<std::string>& lines);

// The middle of tool bar element `index` of a strip at the top left of the
// screen (element 0 at x 8 to 31, element k from 2 on at 38 + 23 (k - 2)).
int elementCenterX(int index);
constexpr int kStripMiddleY = 12;

// Posts a command to the running ORVEN's strip, as a click on its button
// would.
void postCommand(UINT id);

// Windows as the tests look at them.
using Rect = std::array<int16_t, 4>; // left, top, right, bottom
Rect windowRect(HWND window);
bool isTopmost(HWND window);
std::vector<HWND> topLevelWindows(); // top of the Z order first

// Input as a person gives it, in screen pixels. Every event moves the
// clock on by 10 ms; each press comes well after the one before, so that
// two clicks never make a double click unless asked to.
void move(int x, int y);
void press(int x, int y, user::MouseButton button = user::MouseButton::Left);
void release(int x, int y, user::MouseButton button = user::MouseButton::Left);
void click(int x, int y, user::MouseButton button = user::MouseButton::Left);
void doubleClick(int x, int y);
// Press at the first point, `moves` even steps to the second, release there.
void drag(int x1, int y1, int x2, int y2, int moves = 10);
void key(UINT virtualKey);

// The screen's pixel as 0x00RRGGBB.
uint32_t pixel(int x, int y);
// The screen's pixels of a rectangle, row by row, as 0x00RRGGBB.
std::vector<uint32_t> screenArea(int left, int top, int right, int bottom);
// How many pixels of the rectangle have this colour.
int countPixels(int left, int top, int right, int bottom, uint32_t rgb);

// Live objects of the session by kind, for leak checks.
struct HandleCounts {
    size_t dc = 0, pen = 0, brush = 0, bitmap = 0, region = 0, window = 0, palette = 0, global = 0;
    bool operator==(const HandleCounts&) const = default;
};
HandleCounts handleCounts();

}
