#include "desktop/DesktopSession.h"

#include "desktop/Desktop.h"
#include "desktop/Handover.h"
#include "desktop/Programs.h"
#include "desktop/clipboard/HostClipboard.h"
#include "desktop/frontend/FrameCollector.h"
#include "desktop/frontend/HeadlessFrontEnd.h"
#include "desktop/frontend/SdlFrontEnd.h"
#include "desktop/overlay/HostStandIn.h"
#include "desktop/overlay/OverlayFrontEnd.h"
#include "desktop/programs/BundledPrograms.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Module.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <thread>

namespace desktop {

namespace {

    constexpr int MaxMonitorSide = 8192;
    // How long an idle session sleeps at most while nothing is to be
    // shown and no input comes: its clock, a hand-over and a stop are
    // looked at between.
    constexpr int IdleWaitMs = 250;
    // How often a later start's hand-over and the clipboard helper's answer
    // are looked for: soon enough for a person, rarely enough to cost
    // nothing while drawing.
    constexpr int HostPollMs = 50;

    volatile std::sig_atomic_t stopSignal = 0;

    void noteStopSignal(int signal)
    {
        stopSignal = signal;
    }

    // Interrupting, terminating or hanging up ends the session as closing its
    // window does, so that programs end and the socket goes away.
    void catchStopSignals()
    {
        struct sigaction action { };
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        for (int signal : { SIGINT, SIGTERM, SIGHUP })
            sigaction(signal, &action, nullptr);
    }

}

DesktopSession::DesktopSession(
    SessionOptions options, EnvironmentLookup environment, std::ostream& out, std::ostream& err)
    : m_options(std::move(options))
    , m_environment(std::move(environment))
    , m_out(out)
    , m_err(err)
{
}

DesktopSession::~DesktopSession()
{
    m_listener.reset();
    m_player.reset();
    user::Clipboard::the().setChangeHook(nullptr);
    m_hostClipboard.reset();
    if (m_desktopStarted)
        endDesktop();
    m_frontEnd.reset();
}

int DesktopSession::fail(const std::string& message)
{
    m_err << "orven: " << message << "\n";
    return 1;
}

int DesktopSession::run()
{
    if (m_options.help) {
        m_out << usageText();
        return 0;
    }
    if (m_options.version) {
        m_out << "orven " << ORVEN_VERSION << "\n";
        return 0;
    }
    registerBundledPrograms(ProgramRegistry::the());
    if (auto status = checkWhatToStart())
        return *status;
    catchStopSignals();
    if (auto status = connectToTheDisplay())
        return *status;
    if (auto status = handOverToARunningSession())
        return *status;
    if (auto status = openFrontEnd())
        return *status;
    std::string error;
    if (!startDesktop({ m_width, m_height, m_options.depth, m_options.windowsDirectory, m_options.spoolDirectory,
                          windowed() },
            error))
        return fail(error);
    m_desktopStarted = true;
    // A program busy with the wait cursor takes no messages for a while:
    // the cursor is shown at once instead of at the next idle moment.
    user::setBusyCursorHook([this] { m_frontEnd->present(collectFrame()); });
    startHostStandIn();
    if (windowed()) {
        m_listener = HandoverListener::listen(
            handoverSocketPath(m_environment, m_displayIdentity), m_displayIdentity, error);
        if (!m_listener)
            m_err << "orven: later starts cannot hand over to this session: " << error << "\n";
        m_hostClipboard = HostClipboard::forEnvironment(m_environment, m_err);
        if (m_hostClipboard)
            user::Clipboard::the().setChangeHook([this] { m_hostClipboard->update(); });
    }
    play();

    if (stopSignal)
        return 128 + stopSignal;
    if (m_player && m_player->state() == script::ScriptPlayer::State::Failed) {
        m_err << m_player->failure() << "\n";
        return 1;
    }
    return 0;
}

std::optional<int> DesktopSession::checkWhatToStart()
{
    ProgramRegistry& programs = ProgramRegistry::the();
    // A show that cannot start is a bad command line, found before any window opens.
    if (m_options.slides) {
        std::string problem = programs.checkStart("slides", { *m_options.slides });
        if (problem.empty())
            problem = slidesProblem(*m_options.slides);
        if (!problem.empty()) {
            m_err << "orven: --slides: " << problem << "\n";
            return 2;
        }
    }
    if (!m_options.script)
        return std::nullopt;
    std::string error;
    m_script = script::Script::open(*m_options.script, error);
    if (!m_script)
        return fail(error);
    // A script is checked whole before anything of it runs.
    if (auto fault = m_script->firstFault(programs)) {
        m_err << m_script->faultText(fault->number, fault->error) << "\n";
        return 1;
    }
    return std::nullopt;
}

std::optional<int> DesktopSession::connectToTheDisplay()
{
    if (!windowed())
        return std::nullopt;
    if (m_options.overlay)
        return connectToTheOverlay();
    std::string error;
    m_display = SdlFrontEnd::connect(error);
    if (!m_display)
        return cannotOpenAWindow(error);
    m_displayIdentity = displayIdentity(m_display->videoDriver(), m_environment);
    return std::nullopt;
}

std::optional<int> DesktopSession::connectToTheOverlay()
{
    std::string error;
    m_overlay = OverlayFrontEnd::connect(error);
    if (!m_overlay) {
        m_err << "orven: --overlay cannot work here: " << error << "\n";
        return 2;
    }
    m_displayIdentity = displayIdentity("x11", m_environment);
    return std::nullopt;
}

// Only a start that would open a desktop of its own is handed over, and
// only to a session of this user on this display.
std::optional<int> DesktopSession::handOverToARunningSession()
{
    if (!windowed() || m_options.script)
        return std::nullopt;
    std::string socketPath = handoverSocketPath(m_environment, m_displayIdentity);
    HandoverOutcome outcome = handOverStart(socketPath, m_displayIdentity);
    switch (outcome.result) {
    case HandoverResult::Accepted:
        m_out << "orven: ORVEN was already running on this display (" << m_displayIdentity
              << "); it was started there\n";
        return 0;
    case HandoverResult::NoAnswer:
        return fail(outcome.reason);
    case HandoverResult::Untrusted:
        m_err << "orven: not handing over to a running session: " << outcome.reason
              << "; starting a session of its own\n";
        break;
    case HandoverResult::OtherDisplay:
    case HandoverResult::NoSession:
        break;
    }
    return std::nullopt;
}

int DesktopSession::cannotOpenAWindow(const std::string& error)
{
    m_err << "orven: cannot open a window on the display: " << error << "\n"
          << "Without a display, run the session headless from a script:\n"
          << "    orven --headless --script FILE\n";
    return 1;
}

std::optional<int> DesktopSession::openFrontEnd()
{
    m_width = m_options.width;
    m_height = m_options.height;
    if (!windowed()) {
        m_frontEnd = std::make_unique<HeadlessFrontEnd>();
        m_frames = std::make_unique<FrameCollector>(m_width, m_height);
        return std::nullopt;
    }
    std::string error;
    if (m_overlay) {
        m_width = std::min(m_overlay->width(), MaxMonitorSide);
        m_height = std::min(m_overlay->height(), MaxMonitorSide);
        if (!m_overlay->open(!m_options.script, error)) {
            m_err << "orven: --overlay cannot work here: " << error << "\n";
            return 2;
        }
        ProgramRegistry::the().add(hostStandInProgram(*m_overlay));
        m_frontEnd = std::move(m_overlay);
        m_frames = std::make_unique<FrameCollector>(m_width, m_height, CursorDrawing::Host);
        return std::nullopt;
    }
    if (!openWindow(*m_display, error))
        return cannotOpenAWindow(error);
    m_frontEnd = std::move(m_display);
    m_frames = std::make_unique<FrameCollector>(m_width, m_height);
    return std::nullopt;
}

bool DesktopSession::openWindow(SdlFrontEnd& frontEnd, std::string& error)
{
    int monitorWidth = 0;
    int monitorHeight = 0;
    bool monitorKnown = frontEnd.monitorSize(monitorWidth, monitorHeight);
    if (m_options.fullscreen && !m_options.screenGiven && monitorKnown) {
        m_width = std::min(monitorWidth, MaxMonitorSide);
        m_height = std::min(monitorHeight, MaxMonitorSide);
    }
    WindowRequest request { m_width, m_height, m_width * m_options.zoom, m_height * m_options.zoom,
        m_options.fullscreen ? WindowMode::FullScreen : WindowMode::Windowed,
        m_options.script ? ClockSource::Virtual : ClockSource::RealTime, m_options.presentation };
    if (monitorKnown && !m_options.fullscreen) {
        WindowFit fit = fitWindow(m_width, m_height, m_options.zoom, monitorWidth, monitorHeight);
        if (!fit.note.empty())
            m_err << "orven: " << fit.note << "\n";
        request.windowWidth = fit.width;
        request.windowHeight = fit.height;
    }
    return frontEnd.openWindow(request, error);
}

// The host's screen stands below every window of the session, before any
// program starts.
void DesktopSession::startHostStandIn()
{
    if (!m_options.overlay)
        return;
    m_standInTask = ProgramRegistry::the().start("host-screen", {}, SW_SHOWNOACTIVATE);
    user::runUntilIdle();
}

void DesktopSession::play()
{
    ProgramRegistry& programs = ProgramRegistry::the();
    if (m_script) {
        script::ScriptContext context { programs, m_printers, m_out };
        if (windowed())
            context.pause = [this](DWORD milliseconds) { watch(milliseconds); };
        m_player = std::make_unique<script::ScriptPlayer>(*m_script, std::move(context));
    } else {
        // Starting ORVEN runs its message loop, which calls the idle hook.
        user::setIdleHook([this] { return onIdle(); });
        m_programStarted = true;
        m_starting = std::make_unique<ProgramsAtStart>(m_options.slides);
        m_starting->startFirst(programs);
    }
    runSession([this] { return onIdle(); });
}

bool DesktopSession::endSession()
{
    user::requestSessionEnd();
    return false;
}

bool DesktopSession::onIdle()
{
    if (user::sessionEnding())
        return false;
    if (stopSignal)
        return endSession();
    // All pending input is taken, and handled by the programs, before a
    // frame is made, so that a burst of moves makes one frame.
    PumpResult input = m_frontEnd->pump(0);
    if (input == PumpResult::Nothing) {
        showFrameWhenDue();
        if (!m_player)
            input = waitForInputOrFrame(IdleWaitMs);
    }
    if (input == PumpResult::Closed)
        return endSession();
    if (hostPollDue() && !pollHost())
        return false;
    if (m_starting)
        m_starting->onIdle(ProgramRegistry::the());
    if (m_player)
        return m_player->runNext() ? true : endSession();
    if (m_programStarted && everyProgramEnded())
        return endSession();
    return true;
}

// Second starts waiting on the listener, and the host clipboard's helper;
// false when a start ended the session.
bool DesktopSession::pollHost()
{
    if (m_listener) {
        for (int starts = m_listener->poll(); starts > 0; --starts) {
            m_programStarted = true;
            startOrven(ProgramRegistry::the());
        }
        if (user::sessionEnding())
            return false;
    }
    if (m_hostClipboard)
        m_hostClipboard->tend();
    return true;
}

bool DesktopSession::hostPollDue()
{
    auto now = std::chrono::steady_clock::now();
    if (now < m_nextHostPoll)
        return false;
    m_nextHostPoll = now + std::chrono::milliseconds(HostPollMs);
    return true;
}

Frame DesktopSession::collectFrame()
{
    m_frames->collect();
    return m_frames->take();
}

void DesktopSession::showFrameWhenDue()
{
    m_frames->collect();
    if (m_frames->hasChanges() && m_frontEnd->timeToNextFrame().count() == 0)
        m_frontEnd->present(m_frames->take());
}

PumpResult DesktopSession::waitForInputOrFrame(int longest)
{
    // Until the host can show another frame, input gathers at the host and
    // is taken in one go, so that a 1000 Hz mouse wakes the session once a
    // frame; only then does the first input wake it.
    if (auto wait = std::min<std::chrono::microseconds>(m_frontEnd->timeToNextFrame(), std::chrono::milliseconds(longest));
        wait.count() > 0) {
        std::this_thread::sleep_for(wait);
        return m_frontEnd->pump(0);
    }
    return m_frontEnd->pump(m_frames->hasChanges() ? 0 : longest);
}

void DesktopSession::watch(DWORD milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        showFrameWhenDue();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || stopSignal)
            return;
        if (waitForInputOrFrame(int(std::min<int64_t>(left.count(), IdleWaitMs))) == PumpResult::Closed) {
            endSession();
            return;
        }
    }
}

bool DesktopSession::everyProgramEnded() const
{
    const auto& tasks = kernel::tasks();
    return std::none_of(tasks.begin(), tasks.end(),
        [this](const kernel::Task& task) { return task.running && task.id != m_standInTask; });
}

}
