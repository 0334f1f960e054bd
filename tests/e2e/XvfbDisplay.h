// A virtual X display of its own for a windowed test or benchmark: Xvfb on
// a display number it picks itself (other tests run displays at the same
// time), optionally with a window manager, both ended with the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace desktop::testing {

enum class WindowManager {
    Absent,
    Openbox, // for what only a window manager does: the whole monitor, decorations
};

class XvfbDisplay {
public:
    // Null, with `error` saying why, where Xvfb (or the window manager) is
    // missing or does not come up.
    static std::unique_ptr<XvfbDisplay> start(int width, int height, WindowManager manager, std::string& error);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return m_name; }

    // Runs `command` (found on PATH) on this display and waits for it;
    // its exit status, with its standard output in `output` when given.
    int run(const std::vector<std::string>& command, std::string* output = nullptr) const;
    // Starts `command` on this display with `variables` ("NAME=value")
    // added to the environment, its output thrown away; its process id, or
    // -1. endProcess() ends it.
    int launch(const std::vector<std::string>& command, const std::vector<std::string>& variables) const;

    // Starts `command` on this display without waiting, its standard
    // output going to the file `outputPath`; it is ended with the display.
    // False where it cannot start.
    bool launch(const std::vector<std::string>& command, const std::string& outputPath);

private:
    XvfbDisplay() = default;
    bool waitForWindowManager(int timeoutMs) const;

    std::string m_name;
    int m_server = -1;
    int m_manager = -1;
    std::vector<int> m_launched;
};

// Ends a process started here (SIGTERM) and waits for it.
void endProcess(int pid);

// Whether `program` is found on PATH.
bool hasProgram(const std::string& program);

}
