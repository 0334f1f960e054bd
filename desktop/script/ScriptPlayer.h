// Plays a session script: one step each time the session is idle. Most
// commands are one step; those that must see the effect of their input
// before going on (settext) are several. Input events advance the virtual
// clock by 10 ms each.
#pragma once

#include "desktop/script/Script.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace desktop {
class ProgramRegistry;
}

namespace desktop::script {

// What the script reaches besides the windowing services.
struct ScriptContext {
    ProgramRegistry& programs;
    std::vector<PrinterCommand>& printers; // every printer added, first added first
    std::ostream& output; // where `dump` without a file writes
    // Lets real time pass for `wait` where someone watches; the virtual
    // clock advances all the same. Null: waits take no real time.
    std::function<void(DWORD milliseconds)> pause = nullptr;
};

class ScriptPlayer {
public:
    enum class State { Playing, Ended, Failed };

    ScriptPlayer(Script& script, ScriptContext context);

    // Runs the next step. Steps may start programs whose message loops
    // call back into the player; each step is taken off before it runs.
    // Returns false once the script is over.
    bool runNext();

    State state() const { return m_state; }
    // "FILE:LINE: reason" of a failed line.
    const std::string& failure() const { return m_failure; }

    // Milliseconds that every input event takes.
    static constexpr DWORD EventTime = 10;

private:
    struct Step {
        int line = 0;
        std::function<std::string()> run; // an empty text when it succeeded
    };

    bool queueNextCommand();
    void queue(int line, std::function<std::string()> run);
    void fail(int line, const std::string& reason);

    void queueCommand(int line, const ScriptCommand& command);

    Script& m_script;
    ScriptContext m_context;
    std::deque<Step> m_steps;
    State m_state = State::Playing;
    std::string m_failure;
};

}
