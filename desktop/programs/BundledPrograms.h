// The programs that come with the session, registered by name.
#pragma once

#include <optional>
#include <string>

namespace desktop {

class ProgramRegistry;

// Registers the test program `window`, ORVEN where this build holds it,
// and the slide viewer's name, which no build holds yet.
void registerBundledPrograms(ProgramRegistry& registry);

// What makes `--slides PATH` pointless: a path that does not exist or that
// holds no slide. Empty when the viewer has something to show.
std::string slidesProblem(const std::string& path);

// Starts ORVEN; in a build without it, a window of the test program shows
// that the session works.
void startOrven(ProgramRegistry& registry);

// What a session without a script starts: ORVEN at once, whose message
// loop then runs the session, and the slide viewer where one is asked for
// at the first idle moment inside that loop. The viewer comes second so
// that it holds the keyboard focus, below the strip that stays on top.
class ProgramsAtStart {
public:
    explicit ProgramsAtStart(std::optional<std::string> slides)
        : m_slides(std::move(slides))
    {
    }
    void startFirst(ProgramRegistry& registry) { startOrven(registry); }
    void onIdle(ProgramRegistry& registry);

private:
    std::optional<std::string> m_slides; // until the viewer is started
};

}
