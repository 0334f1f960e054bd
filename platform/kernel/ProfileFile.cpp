/*
 * Settles once, at construction, which file a profile name means, then loads and saves through
 * that path. load() hands out a parsed document from a process-wide cache when the file's version
 * or its bytes match, and parses and caches it otherwise. The cache and the objects that loaded
 * the file share one document, so editableDocument() copies it before a change. save() leaves the
 * cache alone; the next load notices the replaced file by its version. load() has to come before
 * the document is used, since the constructor leaves its pointer null.
 */
#include "platform/kernel/ProfileFile.h"

#include "platform/kernel/Module.h"
#include "platform/kernel/TextBuffer.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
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

    // write() may take only part of the bytes, so the view shrinks from the front until it is
    // empty. A count of 0 is a failure too, or the loop could spin.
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

    // umask() tells the mask only by replacing it, so it is set to 0 and put back at once. A mask
    // of 022 gives 0666 & ~022 = 0644.
    mode_t newFileMode()
    {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    // What tells one version of a file from another without reading it.
    struct FileVersion {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified {};
        // Catches a rewrite whose modification time was set back afterwards: setting it moves the
        // change time.
        timespec changed {};
        bool operator==(const FileVersion& other) const
        {
            return device == other.device && inode == other.inode && size == other.size
                && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
                && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
        }
    };

    FileVersion versionOf(const struct stat& info)
    {
        return { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
    }

    // The files parsed last, by path: their bytes, what they were parsed
    // into, and the version of the file they were read from.
    struct ParsedFile {
        FileVersion version;
        timespec readAt {};
        std::string bytes;
        std::shared_ptr<ProfileDocument> document;
    };
    // On reaching this count the whole cache is emptied; a document still held by a ProfileFile
    // lives on through its shared pointer.
    constexpr size_t ParsedFilesKept = 8;
    uint64_t parseCount = 0;

    std::map<std::string, ParsedFile>& parsedFiles()
    {
        static std::map<std::string, ParsedFile> files;
        return files;
    }

    // File times move in coarse steps, so a file changed in the same step
    // in which it was read shows the same times as before. Only a version
    // whose times lie well before its reading is known by them alone.
    bool settledWhenRead(const ParsedFile& file)
    {
        // In whole seconds: a file changed at second 100 is settled when read at 103 (102 < 103),
        // but not when read at 102.
        constexpr time_t Margin = 2;
        return file.version.modified.tv_sec + Margin < file.readAt.tv_sec
            && file.version.changed.tv_sec + Margin < file.readAt.tv_sec;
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

// A bare name becomes a path in the Windows directory and is resolved again, this time by the
// branch for names with a slash, so the recursion is one level deep.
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
    // symlink_status looks at the link itself, so a link is an exact match even when its target is
    // missing.
    if (fs::exists(fs::symlink_status(exact, error)))
        return resolve(exact);
    std::string found;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        // Among names that differ only in case the smallest in byte order wins, in whatever order
        // the directory lists them: for win.ini, WIN.INI beats Win.ini.
        if (equalsIgnoringCase(candidate, name) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found.empty() ? exact : resolve(directory + "/" + found);
}

ProfileFile::State ProfileFile::load()
{
    // Replaced first, so a load that fails does not leave the document of an earlier one behind.
    m_document = std::make_shared<ProfileDocument>();
    if (m_path.empty())
        return State::Unreadable;
    // Nothing but a regular file is opened, and that without blocking, in
    // case a pipe took its place in between: opening a pipe waits for a
    // writer, opening a device may do anything.
    struct stat info { };
    if (::stat(m_path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable;
    if (!S_ISREG(info.st_mode))
        return State::NotAFile;
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable;
    // Checked again on the descriptor, so that the version belongs to the very file the bytes come
    // from.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return State::NotAFile;
    }
    FileVersion version = versionOf(info);
    auto found = parsedFiles().find(m_path);
    if (found != parsedFiles().end() && found->second.version == version && settledWhenRead(found->second)) {
        ::close(fd);
        m_document = found->second.document;
        return State::Loaded;
    }
    // The version and the clock are both taken before the reading, so a change made during it
    // counts as later than what was read.
    ParsedFile file { version, {}, {}, nullptr };
    ::clock_gettime(CLOCK_REALTIME, &file.readAt);
    bool ok = readAll(fd, file.bytes);
    ::close(fd);
    if (!ok)
        return State::Unreadable;
    // The same bytes under a new version, as after a touch: the parsed document stays, and the
    // renewed version and time let a later load skip the reading.
    if (found != parsedFiles().end() && found->second.bytes == file.bytes) {
        found->second.version = version;
        found->second.readAt = file.readAt;
        m_document = found->second.document;
        return State::Loaded;
    }
    ++parseCount;
    m_document = std::make_shared<ProfileDocument>(file.bytes);
    file.document = m_document;
    // Clearing ends the life of `found`, which must not be used from here on.
    if (parsedFiles().size() >= ParsedFilesKept)
        parsedFiles().clear();
    parsedFiles()[m_path] = std::move(file);
    return State::Loaded;
}

uint64_t ProfileFile::parses()
{
    return parseCount;
}

// After a load the cache holds the document as well, a count of 2, so the first call copies it.
// The next call finds a count of 1 and returns the same copy.
ProfileDocument& ProfileFile::editableDocument()
{
    if (m_document.use_count() > 1)
        m_document = std::make_shared<ProfileDocument>(*m_document);
    return *m_document;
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

    struct stat existing { };
    if (::stat(m_path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;
    // In the same directory, because rename() cannot cross file systems.
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    struct stat old { };
    // mkstemp creates the file readable by its owner alone, so the permissions of the old file, or
    // those of a new one, are set explicitly.
    mode_t mode = ::stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 0777) : newFileMode();
    // The bytes reach the disk before the rename, so that the name does not come to stand for an
    // unwritten file after a crash.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, m_document->text()) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when an earlier step failed.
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
