/*
 * Checks how command-line arguments and environment variables become the options of a session.
 * Lookups go to a map instead of the process environment, so results do not depend on the user who
 * runs the tests. Good arguments are checked field by field and bad ones by a part of their
 * message. The default directories are also asked for directly, under other variables and with a
 * user-dirs.dirs file written for the purpose.
 */
#include "desktop/SessionOptions.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace desktop {
namespace {

    // Stands in for the process environment. Like getenv, its lookup gives a null pointer for a
    // variable that is not set.
    struct FakeEnvironment {
        std::map<std::string, std::string> variables;
        EnvironmentLookup lookup() const
        {
            // The lambda keeps a pointer to this object, so the object has to outlive the lookup.
            // The returned text belongs to the map and stays valid until that variable is changed
            // or removed.
            return [this](const char* name) -> const char* {
                auto found = variables.find(name);
                return found == variables.end() ? nullptr : found->second.c_str();
            };
        }
    };

    std::optional<SessionOptions> parse(const std::vector<std::string>& arguments, std::string& error)
    {
        // HOME is the only variable set, so the directories in the defaults come from the
        // fallbacks below it. The object lives until the parser has returned, as its lookup
        // requires.
        FakeEnvironment environment { { { "HOME", "/home/u" } } };
        return parseSessionOptions(arguments, environment.lookup(), error);
    }

    TEST(SessionOptions, DefaultsAndEveryOption)
    {
        std::string error;
        auto defaults = parse({}, error);
        ASSERT_TRUE(defaults) << error;
        EXPECT_EQ(defaults->width, 1024);
        EXPECT_EQ(defaults->height, 768);
        EXPECT_EQ(defaults->depth, 24);
        EXPECT_EQ(defaults->zoom, 1);
        EXPECT_FALSE(defaults->headless);
        // Tells a size the user asked for from the default of 1024x768, which width and height
        // alone cannot do.
        EXPECT_FALSE(defaults->screenGiven);
        EXPECT_EQ(defaults->windowsDirectory, "/home/u/.config/orven");
        EXPECT_EQ(defaults->spoolDirectory, "/home/u/ORVEN-prints");

        // A value may follow as the next argument or after an equals sign; both forms are mixed
        // here on purpose. A lone "-" counts as the value of --script and not as an option.
        auto all = parse({ "--screen", "640x480", "--depth", "4", "--windir", "/w", "--spool=/s", "--headless",
                             "--script", "-", "--fullscreen", "--zoom=3" },
            error);
        ASSERT_TRUE(all) << error;
        EXPECT_EQ(all->width, 640);
        EXPECT_EQ(all->height, 480);
        EXPECT_TRUE(all->screenGiven);
        EXPECT_EQ(all->depth, 4);
        EXPECT_EQ(all->windowsDirectory, "/w");
        EXPECT_EQ(all->spoolDirectory, "/s");
        EXPECT_TRUE(all->headless);
        EXPECT_EQ(all->script, "-");
        EXPECT_TRUE(all->fullscreen);
        EXPECT_EQ(all->zoom, 3);
        EXPECT_EQ(parse({ "--slides", "/deck.pdf" }, error)->slides, "/deck.pdf");
        EXPECT_EQ(parse({ "--present", "surface" }, error)->presentation, Presentation::WindowSurface);
        EXPECT_EQ(parse({ "--present=texture" }, error)->presentation, Presentation::Texture);
        EXPECT_EQ(parse({}, error)->presentation, Presentation::Automatic);
        // Tiny screens are for headless sessions; a window shows 320x200 and more.
        EXPECT_TRUE(parse({ "--screen", "16x12", "--headless", "--script", "s" }, error));
        EXPECT_TRUE(parse({ "--screen", "320x200" }, error));

        EXPECT_TRUE(parse({ "--help" }, error)->help);
        EXPECT_TRUE(parse({ "--version" }, error)->version);
        for (const char* depth : { "1", "4", "8", "16", "24", "32" })
            EXPECT_TRUE(parse({ "--depth", depth }, error)) << depth;
    }

    struct BadCase {
        std::vector<std::string> arguments;
        const char* reason;
    };

    TEST(SessionOptions, BadOptionsSayWhy)
    {
        // Each size has to be two positive numbers and nothing more, so "0x480" fails for its zero
        // width. 319x200 is one column short for a window and 640x199 one row short, and a script
        // does not lift that limit without --headless. Some cases carry "--script s" so that the
        // missing script is not what gets reported.
        const BadCase cases[] = {
            { { "--bogus" }, "unknown option '--bogus'" },
            { { "-h" }, "unknown option '-h'" },
            { { "stray" }, "unexpected argument 'stray'" },
            { { "--screen" }, "--screen needs a value" },
            { { "--screen", "640" }, "bad screen size" },
            { { "--screen", "0x480" }, "bad screen size" },
            { { "--screen", "640x480x2" }, "bad screen size" },
            { { "--screen", "9000x10" }, "bad screen size" },
            { { "--depth", "2" }, "bad depth" },
            { { "--depth", "24bit" }, "bad depth" },
            { { "--zoom", "0" }, "bad zoom" },
            { { "--zoom", "17" }, "bad zoom" },
            { { "--screen", "319x200" }, "too small for a window (at least 320x200" },
            { { "--screen", "640x199", "--script", "s" }, "too small for a window" },
            { { "--present", "gpu" }, "bad presentation 'gpu'" },
            { { "--windir=" }, "--windir needs a directory" },
            { { "--script", "" }, "--script needs a file" },
            { { "--headless=yes", "--script", "s" }, "--headless takes no value" },
            { { "--headless" }, "--headless needs --script" },
            { { "--slides", "deck.pdf", "--script", "s" }, "start slides PATH" },
            { { "--overlay", "--fullscreen" }, "--overlay shows the session over the monitor" },
            { { "--overlay", "--screen", "640x480" }, "--overlay shows the session over the monitor" },
            { { "--overlay", "--headless", "--script", "s" }, "--overlay shows the session over the monitor" },
        };
        for (const auto& c : cases) {
            std::string error;
            // The first argument names the case in the output, so a case needs at least one
            // argument.
            EXPECT_FALSE(parse(c.arguments, error)) << c.arguments[0];
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.arguments[0] << " gave: " << error;
        }
    }

    TEST(SessionOptions, DirectoriesFollowTheUsersEnvironment)
    {
        FakeEnvironment environment { { { "HOME", "/home/u" }, { "XDG_CONFIG_HOME", "/cfg" },
            { "XDG_DOCUMENTS_DIR", "/docs" } } };
        EXPECT_EQ(defaultWindowsDirectory(environment.lookup()), "/cfg/orven");
        EXPECT_EQ(defaultSpoolDirectory(environment.lookup()), "/docs/ORVEN");

        // A relative XDG_CONFIG_HOME is to be ignored.
        environment.variables["XDG_CONFIG_HOME"] = "relative";
        // The lookup reads the map anew, so the change is seen, and the directory falls back to
        // .config below HOME.
        EXPECT_EQ(defaultWindowsDirectory(environment.lookup()), "/home/u/.config/orven");

        // Without the variable, the documents folder comes from user-dirs.dirs.
        auto config = std::filesystem::temp_directory_path() / ("orven-options-" + std::to_string(getpid()));
        // The config directory is a real one, because user-dirs.dirs is read from disk while the
        // variables still come from the map.
        std::filesystem::create_directories(config);
        // The stream is a temporary object, so the file is flushed and closed at the end of this
        // statement, before it is read. The desktop line comes first to show that the documents
        // entry is picked by name.
        std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
        FakeEnvironment withDirs { { { "HOME", "/home/u" }, { "XDG_CONFIG_HOME", config.string() } } };
        // $HOME in the file is replaced by the HOME of the lookup: "$HOME/Dokumente" becomes
        // /home/u/Dokumente, and ORVEN is added below it.
        EXPECT_EQ(defaultSpoolDirectory(withDirs.lookup()), "/home/u/Dokumente/ORVEN");
        std::filesystem::remove_all(config);
        // The same lookup gives another answer once the file is gone, so an earlier result must
        // not be kept. With neither variable nor file, the prints go to a folder directly below
        // HOME.
        EXPECT_EQ(defaultSpoolDirectory(withDirs.lookup()), "/home/u/ORVEN-prints");
    }

}
}
