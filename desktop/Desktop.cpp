/*
 * Brings up the display, the windowing session, the system classes, the programs and printing in
 * that order, runs the session's loop, and takes it all down again. A start that fails puts its
 * reason in the error text and removes a display it had already made, because DesktopSession calls
 * endDesktop only after a successful start. At the end the session goes before the display it was
 * started on.
 */
#include "desktop/Desktop.h"

#include "desktop/Programs.h"
#include "desktop/programs/BundledPrograms.h"
#include "desktop/programs/TestWindow.h"
#include "platform/controls/SystemClasses.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Module.h"
#include "platform/printer/Printers.h"
#include "platform/user/Session.h"

#include <filesystem>
#include <system_error>

namespace desktop {

bool startDesktop(const DesktopSetup& setup, std::string& error)
{
    if (!setup.windowsDirectory.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(setup.windowsDirectory, failure);
        if (failure || !kernel::setWindowsDirectory(setup.windowsDirectory)) {
            // The system's own message is added only when the directory could not be made.
            error = "cannot use " + setup.windowsDirectory + " as the Windows directory"
                + (failure ? ": " + failure.message() : std::string());
            return false;
        }
    }
    if (!gdi::createDisplay(setup.width, setup.height, setup.depth)) {
        error = "cannot make a display of " + std::to_string(setup.width) + "x" + std::to_string(setup.height) + " at "
            + std::to_string(setup.depth) + " bits";
        return false;
    }
    if (!user::startSession()) {
        gdi::destroyDisplay();
        error = "cannot start the windowing session";
        return false;
    }
    controls::registerSystemClasses();
    registerBundledPrograms(ProgramRegistry::the());
    printer::startPrinting({ setup.spoolDirectory,
        setup.offerCupsQueues ? printer::CupsQueues::Offered : printer::CupsQueues::NotOffered });
    return true;
}

void runSession(std::function<bool()> idle)
{
    user::setIdleHook(idle);
    while (!user::sessionEnding()) {
        user::runUntilIdle();
        if (!idle())
            break;
    }
    // When the hook returned false the session may still be running, so its end is requested here.
    user::requestSessionEnd();
}

void endDesktop()
{
    // DesktopSession's hook holds a pointer to its owner, so it is removed before the session is
    // ended.
    user::setIdleHook(nullptr);
    user::endSession();
    printer::endPrinting();
    gdi::destroyDisplay();
    kernel::resetTasks();
    resetTestWindowLogs();
}

}
