// The `orven` command: a desktop session with ORVEN on a virtual screen,
// in a window or headless under a script.
#include "desktop/DesktopSession.h"
#include "desktop/SessionOptions.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    desktop::EnvironmentLookup environment = [](const char* name) -> const char* { return std::getenv(name); };
    std::string error;
    auto options = desktop::parseSessionOptions(arguments, environment, error);
    if (!options) {
        std::cerr << "orven: " << error << "\n\n" << desktop::usageText();
        return 2;
    }
    desktop::DesktopSession session(std::move(*options), environment, std::cout, std::cerr);
    return session.run();
}
