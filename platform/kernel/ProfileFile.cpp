#include "platform/kernel/ProfileFile.h"

#include "platform/kernel/Module.h"
#include "platform/kernel/TextBuffer.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kernel {

namespace {

    // Reads the whole file; false when it cannot be read (other than missing).
    bool readAll(int fd, std::string& out)
    {
        char chunk[65536];
        for (;;) {
            ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return false;
            if (count == 0)
                return true;
            out.append(chunk, static_cast<size_t>(count));
        }
    }

    bool writeAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
            ssize_t count = ::write(fd, bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(count));
        }
        return true;
    }

    mode_t newFileMode()
    {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    void syncDirectory(const std::string& directory)
    {
        int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync(fd);
        ::close(fd);
    }

}

ProfileFile::ProfileFile(std::string_view name)
    : m_path(resolve(name))
{
}

std::string ProfileFile::resolve(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        return {};
    if (name.find('/') != std::string_view::npos) {
        std::error_code error;
        // Replacing the file must not turn a link into a plain file.
        if (fs::is_symlink(fs::path(name), error)) {
            fs::path target = fs::canonical(fs::path(name), error);
            if (!error)
                return target.string();
        }
        return std::string(name);
    }
    const std::string& directory = windowsDirectory();
    std::string exact = directory + "/" + std::string(name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(exact, error)))
        return resolve(exact);
    std::string found;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (equalsIgnoringCase(candidate, name) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found.empty() ? exact : resolve(directory + "/" + found);
}

ProfileFile::State ProfileFile::load()
{
    m_document = ProfileDocument();
    if (m_path.empty())
        return State::Unreadable;
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable;
    struct stat info { };
    std::string bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAll(fd, bytes);
    ::close(fd);
    if (!ok)
        return State::Unreadable;
    m_document = ProfileDocument(bytes);
    return State::Loaded;
}

bool ProfileFile::save() const
{
    if (m_path.empty())
        return false;
    fs::path target(m_path);
    fs::path directory = target.parent_path();
    if (directory.empty())
        directory = ".";
    std::error_code error;
    fs::create_directories(directory, error);
    if (error)
        return false;

    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    struct stat old { };
    mode_t mode = ::stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 0777) : newFileMode();
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, m_document.text()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directory.string());
    return true;
}

}
