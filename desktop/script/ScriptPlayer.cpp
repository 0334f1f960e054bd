/*
 * Plays a script by turning each parsed line into queued steps and running one step for each call
 * of runNext. When the queue is empty, runNext has the next line read and queued, then takes the
 * front step off and runs it. A step returns an empty text on success and otherwise the reason,
 * which ends the play as Failed. The helpers of the unnamed namespace do the work of the steps:
 * they inject input, look up windows or call other services. Once the state leaves Playing it
 * never returns to it.
 */
#include "desktop/script/ScriptPlayer.h"

#include "desktop/Programs.h"
#include "desktop/ReplacingFile.h"
#include "desktop/Screenshot.h"
#include "desktop/StateDump.h"
#include "desktop/script/ListChoice.h"
#include "desktop/script/WindowSearch.h"
#include "platform/printer/Printers.h"
#include "platform/user/User.h"

#include <cmath>
#include <cstring>

namespace desktop::script {

namespace {

    constexpr DWORD EventTime = ScriptPlayer::EventTime;

    // The clock moves before the event goes in, so an event comes at least 10 ms after the one
    // before it, and events injected in a row are spread over time.
    void moveTo(ScreenPoint point)
    {
        user::advanceClock(EventTime);
        user::injectMouseMove(point.x, point.y);
    }

    void mouseButton(user::MouseButton button, user::ButtonAction action, ScreenPoint point)
    {
        user::advanceClock(EventTime);
        user::injectMouseButton(button, action, point.x, point.y);
    }

    // Moves once, then presses and releases on the same spot. Two clicks make five events, 50 ms
    // in all, with the two presses 20 ms apart.
    void click(user::MouseButton button, ScreenPoint point, int clicks)
    {
        moveTo(point);
        for (int i = 0; i < clicks; ++i) {
            mouseButton(button, user::ButtonAction::Press, point);
            mouseButton(button, user::ButtonAction::Release, point);
        }
    }

    void key(UINT virtualKey, user::KeyAction action)
    {
        user::advanceClock(EventTime);
        user::injectKey(virtualKey, action);
    }

    // The text goes in as code points, not as key presses, so no modifiers are pressed for it.
    // Three code points take 30 ms; an empty list does nothing.
    void type(const std::vector<uint32_t>& codePoints)
    {
        for (uint32_t codePoint : codePoints) {
            user::advanceClock(EventTime);
            user::injectChar(codePoint);
        }
    }

    ScreenPoint mousePosition()
    {
        user::CursorState cursor = user::cursorState();
        return { cursor.x, cursor.y };
    }

    // The midpoint is in screen coordinates, and a half is dropped: edges 10 and 31 give 20.
    ScreenPoint centreOf(HWND window)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
    }

    std::string quoted(const std::string& text)
    {
        return "\"" + text + "\"";
    }

    std::string runStart(ScriptContext& context, const StartCommand& command)
    {
        if (!context.programs.start(command.program, command.arguments, SW_SHOWNORMAL))
            return "program " + command.program + " could not be started";
        return {};
    }

    // Holds the left button from the press at `from` to the release at `to`. With the default 10
    // steps this makes 13 events: the first move, the press, ten moves and the release.
    std::string runDrag(const DragCommand& command)
    {
        moveTo(command.from);
        mouseButton(user::MouseButton::Left, user::ButtonAction::Press, command.from);
        // Counting from 1 skips the start, where the mouse already is, and makes the last t
        // exactly 1, so the last move lands on `to`. Each point is worked out from the two ends,
        // so rounding does not add up: x from 10 to 13 in 2 steps gives 12 (11.5 rounded), then
        // 13.
        for (int i = 1; i <= command.steps; ++i) {
            double t = static_cast<double>(i) / command.steps;
            ScreenPoint point { static_cast<int>(std::lround(command.from.x + (command.to.x - command.from.x) * t)),
                static_cast<int>(std::lround(command.from.y + (command.to.y - command.from.y) * t)) };
            moveTo(point);
        }
        mouseButton(user::MouseButton::Left, user::ButtonAction::Release, command.to);
        return {};
    }

    // Modifiers go down in the order of the chord and come up in reverse, so they are held around
    // the whole key press. With modifiers A and B and key K: A, B and K down, then K, B and A up.
    std::string runKey(const KeyCommand& command)
    {
        for (UINT modifier : command.chord.modifiers)
            key(modifier, user::KeyAction::Press);
        key(command.chord.key, user::KeyAction::Press);
        key(command.chord.key, user::KeyAction::Release);
        for (auto modifier = command.chord.modifiers.rbegin(); modifier != command.chord.modifiers.rend(); ++modifier)
            key(*modifier, user::KeyAction::Release);
        return {};
    }

    // Looks the button up when the step runs, so it can be one that an earlier command brought up.
    // The input gets a screen point, not the button's handle.
    std::string runPushButton(const PushButtonCommand& command)
    {
        HWND active = GetActiveWindow();
        if (!active)
            return "no active window to find button " + quoted(command.text) + " in";
        HWND button = findButton(active, command.text);
        if (!button)
            return "no visible, enabled button " + quoted(command.text) + " in the active window "
                + quoted(windowText(active));
        click(user::MouseButton::Left, centreOf(button), 1);
        return {};
    }

    std::string runWindowAction(const WindowCommand& command)
    {
        HWND window = findTopLevelWindow(command.title);
        if (!window)
            return "no window titled " + quoted(command.title);
        switch (command.action) {
        case WindowAction::Close:
            // Posting returns at once, so the step does not wait for the window to act. A sent
            // WM_CLOSE would hold the step for as long as the window showed a modal question; the
            // same holds for the two WM_SYSCOMMAND cases below.
            PostMessage(window, WM_CLOSE, 0, 0);
            break;
        case WindowAction::Hide:
            ShowWindow(window, SW_HIDE);
            break;
        case WindowAction::Show:
            ShowWindow(window, SW_SHOW);
            break;
        case WindowAction::Minimize:
            PostMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case WindowAction::Restore:
            PostMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        case WindowAction::Activate:
            // Without SWP_NOACTIVATE this activates the window as well as raising it; the flags
            // make the zero position and size count for nothing.
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            break;
        }
        return {};
    }

    std::string runShot(const ShotCommand& command)
    {
        std::string error;
        bool written = command.format == ShotFormat::Png ? writeScreenPng(command.file, error)
                                                         : writeScreenBmp(command.file, error);
        return written ? std::string() : error;
    }

    std::string runDump(ScriptContext& context, const DumpCommand& command)
    {
        std::string state = dumpState(context.programs);
        if (!command.file) {
            context.output << state << '\n';
            // Flushing hands the state on now, while the script may still have a long way to go.
            context.output.flush();
            return {};
        }
        std::string error;
        writeWholeFile(*command.file, state + '\n', error);
        return error;
    }

}

// The context is copied, but its programs, printers and output are references, as is the script,
// so all of these must outlive the player.
ScriptPlayer::ScriptPlayer(Script& script, ScriptContext context)
    : m_script(script)
    , m_context(context)
{
}

bool ScriptPlayer::runNext()
{
    if (m_state != State::Playing)
        return false;
    // A new line is read only when no steps are left, so the steps of one command all start before
    // the next line is looked at.
    if (m_steps.empty() && !queueNextCommand())
        return false;
    // The step is moved into a local, so its function stays alive while it runs even if it clears
    // the queue, as quit does, or a nested runNext changes it.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    std::string error = step.run();
    // A nested runNext may have ended or failed the script while this step ran. Its outcome stands
    // then, and this step's error is dropped, so the first failure keeps its text.
    if (!error.empty() && m_state == State::Playing)
        fail(step.line, error);
    return m_state == State::Playing;
}

bool ScriptPlayer::queueNextCommand()
{
    auto line = m_script.next(m_context.programs);
    if (!line) {
        m_state = State::Ended;
        return false;
    }
    // A faulty line fails the script only when it is reached; the commands before it have already
    // taken effect.
    if (!line->command) {
        fail(line->number, line->error);
        return false;
    }
    // Every command type has to queue at least one step, because runNext takes the front of the
    // queue right after this returns true.
    queueCommand(line->number, *line->command);
    return true;
}

void ScriptPlayer::queue(int line, std::function<std::string()> run)
{
    m_steps.push_back({ line, std::move(run) });
}

// Clearing the queue drops the later steps of a command whose earlier step failed: when settext
// finds no control, nothing is selected or typed.
void ScriptPlayer::fail(int line, const std::string& reason)
{
    m_state = State::Failed;
    m_steps.clear();
    m_failure = m_script.faultText(line, reason);
}

// Only queues; nothing of the command is carried out here. The steps run after the caller's parsed
// line is gone, so each lambda holds its own copy of the command.
void ScriptPlayer::queueCommand(int line, const ScriptCommand& command)
{
    // Lambdas that capture this by reference refer to m_context itself, so they stay valid after
    // this function returns, for as long as the player exists.
    ScriptContext& context = m_context;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, StartCommand>) {
                queue(line, [&context, c] { return runStart(context, c); });
            } else if constexpr (std::is_same_v<T, MoveCommand>) {
                queue(line, [c] {
                    moveTo(c.to);
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, ButtonCommand>) {
                queue(line, [c] {
                    // Without a point the button acts where the cursor is when the step runs, and
                    // no move is injected: one event instead of two.
                    ScreenPoint at = c.at ? *c.at : mousePosition();
                    if (c.at)
                        moveTo(at);
                    mouseButton(c.button, c.action, at);
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, ClickCommand>) {
                queue(line, [c] {
                    click(c.button, c.at, c.clicks);
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, DragCommand>) {
                queue(line, [c] { return runDrag(c); });
            } else if constexpr (std::is_same_v<T, KeyCommand>) {
                queue(line, [c] { return runKey(c); });
            } else if constexpr (std::is_same_v<T, TypeCommand>) {
                queue(line, [c] {
                    type(c.codePoints);
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, PushButtonCommand>) {
                queue(line, [c] { return runPushButton(c); });
            } else if constexpr (std::is_same_v<T, SetTextCommand>) {
                // Click first, select once the click has focused the control,
                // then type: each sees what the one before did.
                auto control = std::make_shared<HWND>(nullptr);
                queue(line, [c, control] {
                    HWND active = GetActiveWindow();
                    *control = active ? findControl(active, c.id) : nullptr;
                    if (!*control)
                        return "no control with id " + std::to_string(c.id) + " in the active window";
                    click(user::MouseButton::Left, centreOf(*control), 1);
                    return std::string();
                });
                queue(line, [c, control] {
                    // The program handles the click between the two steps and may destroy the
                    // control in doing so.
                    if (!IsWindow(*control))
                        return "control " + std::to_string(c.id) + " went away when it was clicked";
                    // Sent, not posted, so the old text is selected before the next step types
                    // over it.
                    SendMessage(*control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                    return std::string();
                });
                queue(line, [c] {
                    type(c.codePoints);
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, ChooseCommand>) {
                // A combo box's list drops at the first click; the item is
                // looked for once the list shows.
                auto choice = std::make_shared<ListChoice>();
                // A list that is already showing needs no click here; the step then only fills
                // `choice` for the next one.
                queue(line, [c, choice] {
                    ClickTarget target = beginChoice(c.id, *choice);
                    if (target.error.empty() && choice->comboBox)
                        click(user::MouseButton::Left, target.point, 1);
                    return target.error;
                });
                queue(line, [c, choice] {
                    ClickTarget target = itemToClick(*choice, c.text);
                    if (target.error.empty())
                        click(user::MouseButton::Left, target.point, 1);
                    return target.error;
                });
            } else if constexpr (std::is_same_v<T, WindowCommand>) {
                queue(line, [c] { return runWindowAction(c); });
            } else if constexpr (std::is_same_v<T, PrinterCommand>) {
                queue(line, [&context, c] {
                    context.printers.push_back(c);
                    printer::addPrinter({ .name = c.name, .width = c.width, .height = c.height, .dpiX = c.dpiX,
                        .dpiY = c.dpiY, .colors = c.colors, .scale = c.scale });
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, WaitCommand>) {
                queue(line, [&context, c] {
                    if (context.pause)
                        context.pause(c.milliseconds);
                    // The clock makes one jump of the whole time, after any real pause.
                    user::advanceClock(c.milliseconds);
                    return std::string();
                });
            } else if constexpr (std::is_same_v<T, ShotCommand>) {
                queue(line, [c] { return runShot(c); });
            } else if constexpr (std::is_same_v<T, DumpCommand>) {
                queue(line, [&context, c] { return runDump(context, c); });
            } else if constexpr (std::is_same_v<T, QuitCommand>) {
                // The state changes inside the step, so the runNext that runs it already returns
                // false.
                queue(line, [this] {
                    m_state = State::Ended;
                    m_steps.clear();
                    return std::string();
                });
            }
        },
        command);
}

}
