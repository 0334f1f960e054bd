/*
 * Plays a list of steps from the idle hook, so that a test can act while the code under test sits
 * in a modal loop. Each idle call runs one script line or one check. playDuring installs the hook
 * around a body and reports a loop that ends too early or too late, while stepper hands the same
 * stepping to a caller with a hook of its own.
 */
#include "tests/printer/SessionSteps.h"

#include "desktop/Programs.h"
#include "desktop/script/ScriptPlayer.h"
#include "platform/user/Session.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace printertest {

namespace {

    constexpr int GraceIdles = 3;

    struct Playing {
        std::vector<SessionStep> steps;
        size_t next = 0;
        std::unique_ptr<desktop::script::Script> script;
        std::unique_ptr<desktop::script::ScriptPlayer> player;
        std::vector<desktop::script::PrinterCommand> printers;
        std::ostringstream output;
        bool failed = false;
        int idleAfterLast = 0;

        // One step of the line being played, or the next step; false when none is left.
        bool step()
        {
            if (player && player->runNext())
                return true;
            if (player && player->state() == desktop::script::ScriptPlayer::State::Failed) {
                ADD_FAILURE() << player->failure();
                failed = true;
                return false;
            }
            // The finished player goes before its script is replaced below, as it was made from
            // that script.
            player.reset();
            if (next >= steps.size())
                return false;
            SessionStep& current = steps[next++];
            if (Check* check = std::get_if<Check>(&current)) {
                (*check)();
                return true;
            }
            script = desktop::script::Script::fromText("step", std::get<std::string>(current));
            player = std::make_unique<desktop::script::ScriptPlayer>(
                *script, desktop::script::ScriptContext { desktop::ProgramRegistry::the(), printers, output });
            // Runs the first line in this same call. A text with no line to run falls through to
            // the next step.
            return step();
        }
    };

}

std::function<bool()> stepper(std::vector<SessionStep> steps)
{
    // Shared, because a std::function must be copyable and Playing, with its unique pointers, is
    // not.
    auto playing = std::make_shared<Playing>();
    playing->steps = std::move(steps);
    return [playing] { return playing->step(); };
}

void playDuring(const std::function<void()>& body, std::vector<SessionStep> steps)
{
    auto playing = std::make_shared<Playing>();
    playing->steps = std::move(steps);
    user::setIdleHook([playing] {
        if (playing->step())
            return true;
        // What the last step did may take the loop a moment more to end.
        if (!playing->failed && ++playing->idleAfterLast <= GraceIdles)
            return true;
        // Reached after three further idle calls with no step left.
        if (!playing->failed)
            ADD_FAILURE() << "the dialog was still open after the last step";
        return false;
    });
    body();
    // The hook goes before the result is judged, so later loops do not meet finished steps.
    user::setIdleHook(nullptr);
    EXPECT_TRUE(playing->failed || playing->next == playing->steps.size())
        << "the dialog ended before step " << playing->next << " of " << playing->steps.size();
}

}
