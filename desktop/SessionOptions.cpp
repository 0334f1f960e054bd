/*
 * Turns the argument list into a SessionOptions in three passes: a loop that reads each option and
 * checks its value alone, then checks on combinations, then defaults for the directories still
 * empty. The first error ends the parsing with a message and no options. The environment is
 * reached through the lookup passed in, apart from the password database and the user-dirs.dirs
 * file, which serve as fallbacks for directories. The helpers at the top build those directories,
 * each one falling back on the next.
 */
#include "desktop/SessionOptions.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace desktop {

namespace {

    // The error message for --screen spells this limit out as text, as the one for --zoom does
    // with MaxZoom, so a change here needs a change there.
    constexpr int MaxScreenSide = 8192;
    constexpr int MaxZoom = 16;

    // An unset variable and an empty one come out the same, so callers test only for empty.
    std::string variable(const EnvironmentLookup& environment, const char* name)
    {
        const char* value = environment(name);
        return value ? std::string(value) : std::string();
    }

    // HOME wins over the password database, so a user can redirect everything derived from it; the
    // root directory is the last resort when neither names a home.
    std::string homeDirectory(const EnvironmentLookup& environment)
    {
        std::string home = variable(environment, "HOME");
        if (!home.empty())
            return home;
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
            return entry->pw_dir;
        return "/";
    }

    std::string configHome(const EnvironmentLookup& environment)
    {
        std::string config = variable(environment, "XDG_CONFIG_HOME");
        // A relative path is ignored, as the XDG base directory rules ask; it would otherwise
        // depend on the directory the program was started in.
        if (!config.empty() && config.front() == '/')
            return config;
        return homeDirectory(environment) + "/.config";
    }

    // XDG_DOCUMENTS_DIR as the user's user-dirs.dirs sets it: a line of the
    // form XDG_DOCUMENTS_DIR="$HOME/Documents" or with an absolute path.
    std::string documentsFromUserDirs(const EnvironmentLookup& environment)
    {
        // A file that cannot be opened makes the first getline fail, so it counts as one without
        // the setting.
        std::ifstream file(configHome(environment) + "/user-dirs.dirs");
        std::string line;
        const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
        while (std::getline(file, line)) {
            // rfind with position 0 tests only the start of the line. The length check keeps the
            // opening quote of a line that is just the prefix from passing as the closing one too,
            // which would make the length below wrap around.
            if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
                continue;
            std::string path = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            // Of the shell's variables only a leading $HOME is replaced: "$HOME/Documents" with
            // /home/user gives /home/user/Documents, the 5 skipped characters being "$HOME".
            if (path.rfind("$HOME", 0) == 0)
                return homeDirectory(environment) + path.substr(5);
            // Any other value is passed over and the search goes on, so the first usable line
            // wins.
            if (!path.empty() && path.front() == '/')
                return path;
        }
        return {};
    }

    // Accepts only text that is a number from end to end: "12x", " 12", "+12" and the empty string
    // fail, and so does a number too large for an int. `out` is written only on success, so a
    // default in it survives a failure.
    bool parseNumber(std::string_view text, int minimum, int maximum, int& out)
    {
        int value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            return false;
        if (value < minimum || value > maximum)
            return false;
        out = value;
        return true;
    }

    // Splits at the first 'x', so "640x480x2" fails because "480x2" is not a number. A bad height
    // can leave the width already stored, which does no harm as the caller then gives the options
    // up.
    bool parseScreenSize(std::string_view text, SessionOptions& options)
    {
        size_t x = text.find('x');
        if (x == std::string_view::npos)
            return false;
        return parseNumber(text.substr(0, x), 1, MaxScreenSide, options.width)
            && parseNumber(text.substr(x + 1), 1, MaxScreenSide, options.height);
    }

}

std::string defaultWindowsDirectory(const EnvironmentLookup& environment)
{
    return configHome(environment) + "/orven";
}

std::string defaultSpoolDirectory(const EnvironmentLookup& environment)
{
    std::string documents = variable(environment, "XDG_DOCUMENTS_DIR");
    // A relative path in the variable counts as not set, and the user's file is asked instead.
    if (documents.empty() || documents.front() != '/')
        documents = documentsFromUserDirs(environment);
    if (!documents.empty())
        return documents + "/ORVEN";
    // The directory name differs from the one above because here it stands directly in the home
    // directory and not among the documents.
    return homeDirectory(environment) + "/ORVEN-prints";
}

// Options are handled in the order given, so a repeated one replaces the earlier value. Values may
// be written as --name=value or --name value. Checks that involve two options wait until the loop
// is done, since either may come first.
std::optional<SessionOptions> parseSessionOptions(
    const std::vector<std::string>& arguments, const EnvironmentLookup& environment, std::string& error)
{
    SessionOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' separates, so --windir=/a=b gives the value "/a=b". Arguments without
        // the leading "--" are left whole and end up in the error branches below.
        if (size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Takes the value after '=' if there was one, even an empty one, and otherwise the next
        // argument, advancing `i` so that the loop does not read it again. That argument is taken
        // whatever it looks like: in "--script --help" the script is named "--help".
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        // Refuses --headless=no and the like, which would otherwise switch the option on.
        auto isFlag = [&]() {
            if (!inlineValue)
                return true;
            error = "option " + name + " takes no value";
            return false;
        };
        std::string value;
        if (name == "--screen") {
            if (!takeValue(value))
                return std::nullopt;
            if (!parseScreenSize(value, options)) {
                error = "bad screen size '" + value + "' (expected WxH, each 1 to 8192)";
                return std::nullopt;
            }
            options.screenGiven = true;
        } else if (name == "--depth") {
            if (!takeValue(value))
                return std::nullopt;
            int depth = 0;
            // The range keeps the parse within bounds, and the list then picks the depths a
            // display can have: 15 passes the first test and fails the second.
            if (!parseNumber(value, 1, 32, depth)
                || (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)) {
                error = "bad depth '" + value + "' (expected 1, 4, 8, 16, 24 or 32)";
                return std::nullopt;
            }
            options.depth = depth;
        } else if (name == "--windir") {
            if (!takeValue(options.windowsDirectory))
                return std::nullopt;
            // An empty directory stands for "not given" at the end of this function, so an
            // explicit empty value would silently become the default if it were let through.
            if (options.windowsDirectory.empty()) {
                error = "option --windir needs a directory";
                return std::nullopt;
            }
        } else if (name == "--spool") {
            if (!takeValue(options.spoolDirectory))
                return std::nullopt;
            if (options.spoolDirectory.empty()) {
                error = "option --spool needs a directory";
                return std::nullopt;
            }
        } else if (name == "--headless") {
            if (!isFlag())
                return std::nullopt;
            options.headless = true;
        } else if (name == "--script") {
            if (!takeValue(value))
                return std::nullopt;
            if (value.empty()) {
                error = "option --script needs a file, or - for standard input";
                return std::nullopt;
            }
            // The error code overload keeps a path that cannot be examined from throwing; such a
            // path passes here, as only an existing folder is refused. "-" is left out of the test
            // because it means standard input.
            if (std::error_code ignored; value != "-" && std::filesystem::is_directory(value, ignored)) {
                error = "--script " + value + " is a folder; it needs a script file";
                return std::nullopt;
            }
            options.script = value;
        } else if (name == "--fullscreen") {
            if (!isFlag())
                return std::nullopt;
            options.fullscreen = true;
        } else if (name == "--overlay") {
            if (!isFlag())
                return std::nullopt;
            options.overlay = true;
        } else if (name == "--zoom") {
            if (!takeValue(value))
                return std::nullopt;
            if (!parseNumber(value, 1, MaxZoom, options.zoom)) {
                error = "bad zoom '" + value + "' (expected 1 to 16)";
                return std::nullopt;
            }
        } else if (name == "--present") {
            if (!takeValue(value))
                return std::nullopt;
            if (value == "auto") {
                options.presentation = Presentation::Automatic;
            } else if (value == "surface") {
                options.presentation = Presentation::WindowSurface;
            } else if (value == "texture") {
                options.presentation = Presentation::Texture;
            } else {
                error = "bad presentation '" + value + "' (expected auto, surface or texture)";
                return std::nullopt;
            }
        } else if (name == "--slides") {
            if (!takeValue(value))
                return std::nullopt;
            if (value.empty()) {
                error = "option --slides needs a folder or a PDF file";
                return std::nullopt;
            }
            options.slides = value;
        } else if (name == "--help") {
            if (!isFlag())
                return std::nullopt;
            options.help = true;
        } else if (name == "--version") {
            if (!isFlag())
                return std::nullopt;
            options.version = true;
        } else if (name.rfind("-", 0) == 0) {
            // Reached by a lone "-" too. The name is shown without its value, so --colour=3 is
            // reported as '--colour'.
            error = "unknown option '" + name + "'";
            return std::nullopt;
        } else {
            error = "unexpected argument '" + name + "'";
            return std::nullopt;
        }
    }
    // Help and version need no session, so they are let through without a script.
    if (options.headless && !options.script && !options.help && !options.version) {
        error = "--headless needs --script: a session without a window takes its input from a script";
        return std::nullopt;
    }
    // Only a size asked for with --screen is tested; the default of 1024x768 is above the minimum.
    // Both sides must reach it: 640x100 is refused for its height.
    if (!options.headless && !options.help && !options.version && options.screenGiven
        && (options.width < MinWindowedScreenWidth || options.height < MinWindowedScreenHeight)) {
        error = "screen " + std::to_string(options.width) + "x" + std::to_string(options.height)
            + " is too small for a window (at least " + std::to_string(MinWindowedScreenWidth) + "x"
            + std::to_string(MinWindowedScreenHeight) + "; smaller screens run only with --headless)";
        return std::nullopt;
    }
    // Depth and zoom are compared with their defaults, so an explicit --depth 24 or --zoom 1 is
    // accepted, whereas --screen is refused at any size.
    if (options.overlay && (options.headless || options.fullscreen || options.screenGiven || options.depth != 24
                               || options.zoom != 1)) {
        error = "--overlay shows the session over the monitor at its own size and 24 bits; it goes with none of "
                "--headless, --fullscreen, --screen, --depth and --zoom";
        return std::nullopt;
    }
    if (options.slides && options.script) {
        error = "--slides starts the slide viewer at once; a script starts it with: start slides PATH";
        return std::nullopt;
    }
    // Done last, so the environment is consulted only for a directory that the command line left
    // open.
    if (options.windowsDirectory.empty())
        options.windowsDirectory = defaultWindowsDirectory(environment);
    if (options.spoolDirectory.empty())
        options.spoolDirectory = defaultSpoolDirectory(environment);
    return options;
}

// The defaults and limits are repeated here as plain text and must be kept in step with
// SessionOptions, the minimum window size and the option names above.
std::string usageText()
{
    return "Usage: orven [options]\n"
           "Starts a desktop session with ORVEN on a virtual screen.\n"
           "\n"
           "  --screen WxH     size of the virtual screen in pixels (default 1024x768;\n"
           "                   with --fullscreen the monitor's size; at least 320x200\n"
           "                   in a window)\n"
           "  --depth N        display depth: 1, 4, 8, 16, 24 or 32 bits (default 24)\n"
           "  --windir DIR     the Windows directory, where ORVEN.INI lives\n"
           "                   (default $XDG_CONFIG_HOME/orven, else ~/.config/orven)\n"
           "  --spool DIR      where the file printer writes its documents\n"
           "                   (default $XDG_DOCUMENTS_DIR/ORVEN, else ~/ORVEN-prints)\n"
           "  --headless       no window: the screen exists only in memory (needs --script)\n"
           "  --script FILE    play the script FILE, or standard input for -\n"
           "  --fullscreen     cover the monitor (F11 in the window switches, and is not\n"
           "                   passed to the session)\n"
           "  --overlay        present over the real desktop of the X display (X11, or\n"
           "                   XWayland): the strip over every window, the ink over the\n"
           "                   programs, the page buttons paging the program that covers\n"
           "                   the monitor; exits 2 where it cannot work\n"
           "  --zoom N         show each virtual pixel as N x N host pixels (default 1);\n"
           "                   lowered until the window fits the monitor, and a screen\n"
           "                   larger than the monitor is shown scaled down. The window\n"
           "                   can be resized: the screen fills it, its aspect kept\n"
           "  --present HOW    how the screen reaches the window: surface (the window's\n"
           "                   own pixels, updated by rectangles; the cheapest without a\n"
           "                   GPU), texture (a streaming texture of SDL's renderer,\n"
           "                   for a GPU) or auto (default: texture where a GPU draws,\n"
           "                   else surface)\n"
           "  --slides PATH    also start the slide viewer on a folder of images or a PDF\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
}

}
