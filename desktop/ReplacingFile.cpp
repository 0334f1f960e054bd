/*
 * Bytes go through a stdio stream on a temporary file, and commit() flushes, sets permissions,
 * closes and renames in that order, skipping the rename once an earlier step has failed. A
 * non-empty m_temporary means there is still a file to delete, so the destructor cleans up after a
 * commit that failed or never ran.
 */
#include "desktop/ReplacingFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

    // .NAME.XXXXXX in the target's directory: the same file system, so the
    // renaming replaces the target in one step.
    std::string temporaryPattern(const std::string& target)
    {
        size_t slash = target.rfind('/');
        std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        return directory + "." + name + ".XXXXXX";
    }

    // umask() reports the mask only by replacing it, so the old one is put back at once. A mask of
    // 022 gives 0644.
    mode_t creationMode()
    {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

}

ReplacingFile::ReplacingFile(std::string target)
    : m_target(std::move(target))
    , m_temporary(temporaryPattern(m_target))
{
    int descriptor = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        m_openError = failure(errno);
        // Nothing was created, so the destructor must find no name to unlink.
        m_temporary.clear();
        return;
    }
    m_stream = ::fdopen(descriptor, "wb");
    if (!m_stream) {
        m_openError = failure(errno);
        ::close(descriptor);
    }
}

ReplacingFile::~ReplacingFile()
{
    if (m_stream)
        std::fclose(m_stream);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

std::string ReplacingFile::failure(int error) const
{
    return "cannot write " + m_target + ": " + std::strerror(error);
}

bool ReplacingFile::commit(std::string& error)
{
    if (!m_stream) {
        error = m_openError;
        return false;
    }
    int writeError = 0;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        writeError = errno ? errno : EIO;
    FILE* stream = m_stream;
    m_stream = nullptr;
    // mkostemp makes a file that only its owner can read and write, so the usual permissions are
    // set before the target's name points to it.
    if (!writeError && ::fchmod(::fileno(stream), creationMode()) != 0)
        writeError = errno;
    if (std::fclose(stream) != 0 && !writeError)
        writeError = errno;
    if (writeError) {
        error = failure(writeError);
        return false;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = failure(errno);
        return false;
    }
    m_temporary.clear();
    return true;
}

bool writeWholeFile(const std::string& target, std::string_view bytes, std::string& error)
{
    ReplacingFile file(target);
    // The result of fwrite is not needed here: a short write sets the stream's error flag, which
    // commit() tests.
    if (file.stream())
        std::fwrite(bytes.data(), 1, bytes.size(), file.stream());
    return file.commit(error);
}

}
