// The session's Windows directory: where WIN.INI and every profile named
// without a directory live.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string& storedDirectory()
{
    static std::string directory;
    return directory;
}

// The session's own default when it has set none.
std::string defaultDirectory()
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and HOME decides instead.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/orven";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/orven";
}

// Works on the text without resolving links: "/a/b/../c/" becomes "/a/c", and a lone "/" keeps its
// slash. An empty result means failure.
std::string normalised(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        return {};
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}

namespace kernel {

bool setWindowsDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    std::string directory = normalised(path);
    if (directory.empty())
        return false;
    std::error_code error;
    fs::create_directories(directory, error);
    if (error || !fs::is_directory(directory, error))
        return false;
    // Stored only once the directory is known to exist, so a failed call keeps the former one.
    storedDirectory() = directory;
    return true;
}

// An empty stored string means none is set yet; the default is then worked out and kept, but not
// created on disk. The reference is to the stored string itself, so it shows a later
// setWindowsDirectory().
const std::string& windowsDirectory()
{
    std::string& directory = storedDirectory();
    if (directory.empty())
        directory = normalised(defaultDirectory());
    return directory;
}

}

UINT GetWindowsDirectory(LPSTR buffer, UINT size)
{
    const std::string& directory = kernel::windowsDirectory();
    if (directory.size() + 1 > 0xFFFF)
        return 0;
    auto needed = static_cast<UINT>(directory.size() + 1);
    // The size asked for includes the NUL, the length returned on success does not: "/tmp/a" needs
    // 7 and returns 6. A short buffer is left untouched.
    if (!buffer || size < needed)
        return needed;
    std::memcpy(buffer, directory.c_str(), needed);
    return static_cast<UINT>(directory.size());
}
