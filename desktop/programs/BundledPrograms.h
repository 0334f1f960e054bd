// The programs that come with the session, registered by name.
#pragma once

namespace desktop {

class ProgramRegistry;

// Registers the test program `window`, ORVEN where this build holds it,
// and the slide viewer's name, which no build holds yet.
void registerBundledPrograms(ProgramRegistry& registry);

}
