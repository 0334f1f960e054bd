// Setting the desktop up and taking it down: the Windows directory, the
// display, the windowing session with its system classes, and the
// bundled programs. The `orven` command, the tests and the benchmarks all
// start their sessions through it.
#pragma once

#include <functional>
#include <string>

namespace desktop {

struct DesktopSetup {
    int width = 1024;
    int height = 768;
    int depth = 24;
    std::string windowsDirectory; // made, with its parents, when missing
    std::string spoolDirectory; // where the file printers write; made when a document is printed
    bool offerCupsQueues = false; // the print dialog lists the queues of a CUPS server that answers
};

bool startDesktop(const DesktopSetup& setup, std::string& error);

// Makes `idle` the idle hook and runs the session's own loop, for when no
// program's loop runs, until the hook returns false or the session ends.
// Every message loop calls the hook when it waits, so it may be entered
// again from inside itself. The windows stay until endDesktop.
void runSession(std::function<bool()> idle);

// Ends every program and window and forgets the session's state, so that
// another session can start in the same process.
void endDesktop();

}
