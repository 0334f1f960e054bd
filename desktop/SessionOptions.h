// The command line of `orven`: what the session is to be, with the
// defaults that come from the user's environment.
#pragma once

#include "desktop/frontend/SdlPresenter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct SessionOptions {
    int width = 1024;
    int height = 768;
    bool screenGiven = false; // with --fullscreen the monitor's size applies otherwise
    int depth = 24;
    std::string windowsDirectory;
    std::string spoolDirectory;
    bool headless = false;
    std::optional<std::string> script; // "-" for standard input
    bool fullscreen = false;
    bool overlay = false; // over the real desktop of an X display, at the monitor's size
    int zoom = 1;
    Presentation presentation = Presentation::Automatic;
    std::optional<std::string> slides;
    bool help = false;
    bool version = false;
};

// Looks a variable of the environment up; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Parses the arguments after the program name. Returns nothing, with
// `error` saying why, for an unknown option, a missing or bad value, a
// stray argument or a combination that cannot run.
std::optional<SessionOptions> parseSessionOptions(
    const std::vector<std::string>& arguments, const EnvironmentLookup& environment, std::string& error);

// $XDG_CONFIG_HOME/orven, else ~/.config/orven.
std::string defaultWindowsDirectory(const EnvironmentLookup& environment);
// $XDG_DOCUMENTS_DIR/ORVEN (from the environment or the user's
// user-dirs.dirs), else ~/ORVEN-prints.
std::string defaultSpoolDirectory(const EnvironmentLookup& environment);

// The smallest screen a window shows: the strip and a dialog fit on it.
constexpr int MinWindowedScreenWidth = 320;
constexpr int MinWindowedScreenHeight = 200;

std::string usageText();

}
