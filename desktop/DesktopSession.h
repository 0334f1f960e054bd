// One run of the `orven` command: the desktop with its front end, the
// script or the program started at once, the hand-over socket, and the
// loop that lasts until the session ends.
#pragma once

#include "desktop/SessionOptions.h"
#include "desktop/frontend/FrontEnd.h"
#include "desktop/script/ScriptPlayer.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

namespace desktop {

class FrameCollector;
class HandoverListener;
class HostClipboard;
class ProgramsAtStart;
class OverlayFrontEnd;
class SdlFrontEnd;

class DesktopSession {
public:
    DesktopSession(SessionOptions options, EnvironmentLookup environment, std::ostream& out, std::ostream& err);
    ~DesktopSession();

    // Runs the session to its end; returns the exit status of the command.
    int run();

private:
    // Each gives the exit status when the run stops there.
    std::optional<int> checkWhatToStart();
    std::optional<int> connectToTheDisplay();
    std::optional<int> connectToTheOverlay();
    void startHostStandIn();
    std::optional<int> handOverToARunningSession();
    std::optional<int> openFrontEnd();
    int cannotOpenAWindow(const std::string& error);
    bool openWindow(SdlFrontEnd& frontEnd, std::string& error);
    void play();
    bool windowed() const { return !m_options.headless; }

    bool onIdle();
    bool hostPollDue();
    bool pollHost();
    // Hands the front end what changed, when there is something and the
    // host can show it.
    // What changed on the screen and the cursor, as one frame to show.
    Frame collectFrame();
    void showFrameWhenDue();
    // Waits up to `longest` for input, or, while a frame waits for the
    // host, until it can be shown; then takes the input there is.
    PumpResult waitForInputOrFrame(int longest);
    // Keeps showing the screen and taking input for a script's wait that
    // someone watches.
    void watch(DWORD milliseconds);
    bool endSession();
    bool everyProgramEnded() const;
    int fail(const std::string& message);

    SessionOptions m_options;
    EnvironmentLookup m_environment;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<SdlFrontEnd> m_display; // until its window opens and it becomes the front end
    std::unique_ptr<OverlayFrontEnd> m_overlay; // the same, presenting over the real desktop
    std::string m_displayIdentity;
    std::unique_ptr<FrontEnd> m_frontEnd;
    std::unique_ptr<FrameCollector> m_frames;
    std::unique_ptr<script::Script> m_script;
    std::unique_ptr<script::ScriptPlayer> m_player;
    std::unique_ptr<HandoverListener> m_listener;
    std::unique_ptr<ProgramsAtStart> m_starting;
    std::unique_ptr<HostClipboard> m_hostClipboard;
    std::vector<script::PrinterCommand> m_printers;
    int m_width = 0;
    int m_height = 0;
    std::chrono::steady_clock::time_point m_nextHostPoll {};
    bool m_desktopStarted = false;
    bool m_programStarted = false;
    uint32_t m_standInTask = 0; // the host's screen in an overlay session, which ends with it
};

}
