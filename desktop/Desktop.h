// Setting the desktop up and taking it down: the Windows directory, the
// display, the windowing session with its system classes, and the
// bundled programs. The `orven` command, the tests and the benchmarks all
// start their sessions through it.
#pragma once

#include <string>

namespace desktop {

struct DesktopSetup {
    int width = 1024;
    int height = 768;
    int depth = 24;
    std::string windowsDirectory; // made, with its parents, when missing
};

bool startDesktop(const DesktopSetup& setup, std::string& error);

// Ends every program and window and forgets the session's state, so that
// another session can start in the same process.
void endDesktop();

}
