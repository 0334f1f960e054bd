// The state dump of a session: one JSON object with the screen, clock,
// cursor, windows with their controls, the test program's message logs,
// the programs started and the live objects by kind.
#pragma once

#include <string>

namespace desktop {

class ProgramRegistry;

std::string dumpState(const ProgramRegistry& programs);

}
