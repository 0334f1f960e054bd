/*
 * Reads and writes files through POSIX descriptors and adds sharing modes between the opens of
 * this process. Open sends a truncating create of a regular or absent file to openReplacing, which
 * writes a temporary file beside the target; other opens go to openInPlace. Both finish in opened,
 * which records the share entry and the state. Close moves the temporary file over the target if
 * nothing failed, Abort throws it away, and both release the share.
 */
#include "platform/framework/CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Access takes the low two bits and sharing bits 4 to 6: flags of 0x0042 split into access 2 and
// share 0x40.
constexpr UINT AccessMask = 0x0003;
constexpr UINT ShareMask = 0x0070;

// The opens of this process by file, so that the sharing modes hold
// between the programs of the session, which all run in this process.
struct ShareEntry {
    // Identifies the entry for releaseShare, so a CFile must stay at its address while it is open.
    const CFile* file;
    UINT access;
    UINT share;
};

// A multimap, because one file can be open several times at once.
std::multimap<uint64_t, ShareEntry>& openFiles()
{
    static std::multimap<uint64_t, ShareEntry> files;
    return files;
}

uint64_t keyOf(const struct stat& info)
{
    // Two names of one file give the same key. Device 2 with inode 5 gives 0x20000000005.
    return (static_cast<uint64_t>(info.st_dev) << 40) ^ static_cast<uint64_t>(info.st_ino);
}

bool reads(UINT access)
{
    // Any mode but pure writing counts as reading, so a read-write open both reads and writes.
    return access != CFile::modeWrite;
}

bool writes(UINT access)
{
    return access != CFile::modeRead;
}

// Whether an open with share mode `share` refuses another open for `access`.
bool denies(UINT share, UINT access)
{
    switch (share) {
    case CFile::shareExclusive:
        return true;
    case CFile::shareDenyWrite:
        return writes(access);
    case CFile::shareDenyRead:
        return reads(access);
    default:
        return false;
    }
}

bool sharingAllows(uint64_t key, UINT access, UINT share)
{
    auto range = openFiles().equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        // Checked both ways: an earlier open may refuse the new one, and the new one may refuse
        // what an earlier open already does. Denying writes therefore fails while a writer has the
        // file open.
        if (denies(it->second.share, access) || denies(share, it->second.access))
            return false;
    }
    return true;
}

// Whether the file may be written; errno says why not.
bool writable(const std::string& name)
{
    return ::access(name.c_str(), W_OK) == 0;
}

[[noreturn]] void throwOsError(int osError)
{
    // Zero would turn into the cause "none", a thrown exception without an error.
    if (osError == 0)
        osError = EIO;
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError);
}

void fail(CFileException* pError, int cause, LONG osError)
{
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = osError;
    }
}

}

CFile::CFile() = default;

// An adopted descriptor is not entered in openFiles, so the sharing checks do not see it.
CFile::CFile(int hFile)
    : m_hFile(hFile)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    // The destructor does not run when a constructor throws; Open has closed its descriptors
    // itself by then.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError);
}

CFile::~CFile()
{
    // Abort and not Close, because a destructor must not throw. A replacement that was never
    // closed is dropped and the old file stays.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull || !lpszFileName || !*lpszFileName) {
        fail(pError, m_hFile != hFileNull ? CFileException::generic : CFileException::badPath, -1);
        return FALSE;
    }
    // Creating for writing replaces the file; with modeNoTruncate or read access it is opened in
    // place.
    bool replaces
        = (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && (nOpenFlags & AccessMask) != modeRead;
    struct stat target { };
    bool exists = ::stat(lpszFileName, &target) == 0;
    // Devices, pipes and the like are written where they are.
    if (replaces && (!exists || S_ISREG(target.st_mode)))
        return openReplacing(lpszFileName, nOpenFlags, pError);
    return openInPlace(lpszFileName, nOpenFlags, pError);
}

BOOL CFile::openInPlace(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    UINT access = nOpenFlags & AccessMask;
    UINT share = nOpenFlags & ShareMask;
    int flags = access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR;
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;
    flags |= O_CLOEXEC;

    // Truncation waits until the sharing modes allow the open.
    int fd = ::open(lpszFileName, flags, 0666);
    if (fd < 0) {
        int osError = errno;
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }
    struct stat info { };
    // A directory can be opened for reading, so it has to be refused here.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // If fstat failed, info is still all zero, S_ISDIR is false and errno is used.
        int osError = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }
    uint64_t key = keyOf(info);
    // The lock works against other processes that use flock, while openFiles covers this one.
    // LOCK_NB makes a held lock an immediate failure instead of a wait.
    bool lockedOut = share == shareExclusive && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!sharingAllows(key, access, share) || lockedOut) {
        ::close(fd);
        fail(pError, CFileException::sharingViolation, EBUSY);
        return FALSE;
    }
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        int osError = errno;
        ::close(fd);
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }
    opened(fd, key, nOpenFlags, lpszFileName);
    fail(pError, CFileException::none, 0);
    return TRUE;
}

BOOL CFile::openReplacing(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    UINT access = nOpenFlags & AccessMask;
    UINT share = nOpenFlags & ShareMask;
    // A link is followed, so that the file it names is the one replaced.
    std::string targetName = lpszFileName;
    // Fails for a file that does not exist yet; the given name is then used as it is.
    if (char* resolved = realpath(lpszFileName, nullptr)) {
        targetName = resolved;
        free(resolved);
    }

    // The old file, if there is one, must be one that this open may
    // replace: writable, and shared as the modes allow. Its descriptor
    // holds the lock until the file is closed.
    int targetFd = ::open(targetName.c_str(), O_RDONLY | O_CLOEXEC);
    // Stays 0 for a new file, which opened takes as nothing to register.
    uint64_t key = 0;
    mode_t mode = 0666;
    if (targetFd >= 0) {
        struct stat info { };
        fstat(targetFd, &info);
        key = keyOf(info);
        mode = info.st_mode & 07777;
        // Renaming over a file needs rights to its folder, not to the file, so without this test a
        // read-only file would be replaced.
        int osError = writable(targetName) ? 0 : errno;
        bool lockedOut = share == shareExclusive && flock(targetFd, LOCK_EX | LOCK_NB) != 0;
        if (osError || lockedOut || !sharingAllows(key, access, share)) {
            ::close(targetFd);
            if (osError)
                fail(pError, CFileException::OsErrorToException(osError), osError);
            else
                fail(pError, CFileException::sharingViolation, EBUSY);
            return FALSE;
        }
    } else if (errno != ENOENT) {
        // A missing target just means a new file; any other error ends the open.
        int osError = errno;
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }

    std::string folder = ".", base = targetName;
    if (size_t slash = targetName.find_last_of('/'); slash != std::string::npos) {
        folder = slash == 0 ? "/" : targetName.substr(0, slash);
        base = targetName.substr(slash + 1);
    }
    // The same folder keeps the later rename within one file system, where it swaps the files in
    // one step. "dir/a.txt" becomes "dir/.a.txt.XXXXXX" and "/a.txt" becomes "/.a.txt.XXXXXX".
    std::string temp = (folder == "/" ? "" : folder) + "/." + base + ".XXXXXX";
    // Writes the unique letters over the X's in temp itself, which therefore holds the real name
    // afterwards.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        int osError = errno;
        if (targetFd >= 0)
            ::close(targetFd);
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }
    // A new file gets the usual permissions, a replacement the old ones.
    if (targetFd < 0) {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // the mode 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // mkostemp creates the file for its owner alone (0600).
    fchmod(fd, mode);
    m_strTempName = temp.c_str();
    m_hTarget = targetFd;
    // Passes the resolved name, because Close renames onto m_strFileName; the link's own name
    // would replace the link.
    opened(fd, key, nOpenFlags, targetName.c_str());
    fail(pError, CFileException::none, 0);
    return TRUE;
}

void CFile::opened(int fd, uint64_t shareKey, UINT nOpenFlags, LPCSTR lpszFileName)
{
    if (shareKey)
        openFiles().emplace(shareKey,
            ShareEntry { this, static_cast<UINT>(nOpenFlags & AccessMask), static_cast<UINT>(nOpenFlags & ShareMask) });
    m_shareKey = shareKey;
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    m_nWriteFailure = CFileException::none;
    m_lWriteOsError = 0;
}

void CFile::releaseShare()
{
    auto range = openFiles().equal_range(m_shareKey);
    for (auto it = range.first; it != range.second; ++it) {
        // Other opens of the same file share the key, so only this object's entry goes. The loop
        // must stop there, as the erase invalidates the iterator.
        if (it->second.file == this) {
            openFiles().erase(it);
            break;
        }
    }
    m_shareKey = 0;
    // Closing this descriptor also gives up the lock taken in openReplacing.
    if (m_hTarget != hFileNull) {
        ::close(m_hTarget);
        m_hTarget = hFileNull;
    }
}

void CFile::discardReplacement()
{
    if (m_strTempName.IsEmpty())
        return;
    ::unlink(m_strTempName);
    m_strTempName.Empty();
}

void CFile::requireOpen() const
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF);
}

void CFile::writeFailed(int cause, LONG osError)
{
    // Remembered for Close, which must not put an incomplete file in place even if the caller
    // caught this exception.
    m_nWriteFailure = cause;
    m_lWriteOsError = osError;
    AfxThrowFileException(cause, osError);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    int fd = m_hFile;
    // Cleared before anything can throw, so that a second Close or the destructor does nothing
    // more.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    int osError = ::close(fd) == 0 ? 0 : errno;
    int cause = osError ? CFileException::OsErrorToException(osError) : CFileException::none;
    // An error of the close itself comes first; otherwise an earlier failed write is reported
    // again.
    if (!cause && m_nWriteFailure) {
        cause = m_nWriteFailure;
        osError = m_lWriteOsError;
    }
    if (!m_strTempName.IsEmpty()) {
        // The new file takes the old one's place only when it is whole.
        if (!cause && ::rename(m_strTempName, m_strFileName) != 0) {
            osError = errno;
            cause = CFileException::OsErrorToException(osError);
        }
        if (cause)
            discardReplacement();
        m_strTempName.Empty();
    }
    // Comes after the rename, so the target stays reserved until the new file is in place, and
    // before the throw, so a failure releases it too.
    releaseShare();
    if (cause)
        AfxThrowFileException(cause, osError);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    discardReplacement();
    releaseShare();
}

void CFile::Flush()
{
    requireOpen();
    // EINVAL means that the descriptor, a pipe for example, cannot be synchronised, and is no
    // failure.
    if (fsync(m_hFile) != 0 && errno != EINVAL)
        throwOsError(errno);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    return static_cast<UINT>(ReadHuge(lpBuf, nCount));
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    WriteHuge(lpBuf, nCount);
}

DWORD CFile::ReadHuge(void* lpBuffer, DWORD dwCount)
{
    requireOpen();
    auto* out = static_cast<uint8_t*>(lpBuffer);
    DWORD done = 0;
    while (done < dwCount) {
        // One read may bring less than asked, so the loop goes on to the end of the file. Of 100
        // bytes wanted, reads of 60, 30 and 0 return 90.
        ssize_t n = ::read(m_hFile, out + done, dwCount - done);
        if (n < 0) {
            // A signal interrupted the call before any data moved; it is simply repeated.
            if (errno == EINTR)
                continue;
            throwOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    return done;
}

void CFile::WriteHuge(const void* lpBuffer, DWORD dwCount)
{
    requireOpen();
    const auto* in = static_cast<const uint8_t*>(lpBuffer);
    DWORD done = 0;
    while (done < dwCount) {
        ssize_t n = ::write(m_hFile, in + done, dwCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int osError = errno;
            writeFailed(CFileException::OsErrorToException(osError), osError);
        }
        // Without progress the loop would never end, so a write of nothing counts as a full disk.
        if (n == 0)
            writeFailed(CFileException::diskFull, ENOSPC);
        done += static_cast<DWORD>(n);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    requireOpen();
    // An unknown origin becomes -1 and is refused before the position moves.
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL);
    off_t position = lseek(m_hFile, lOff, whence);
    if (position < 0)
        throwOsError(errno);
    // The largest position a 32-bit LONG can return.
    if (position > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, EOVERFLOW);
    return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const
{
    requireOpen();
    off_t position = lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        throwOsError(errno);
    return static_cast<DWORD>(position);
}

DWORD CFile::GetLength() const
{
    requireOpen();
    struct stat info { };
    if (fstat(m_hFile, &info) != 0)
        throwOsError(errno);
    // Larger files report 0xFFFFFFFF instead of a wrapped length.
    return static_cast<DWORD>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
}

void CFile::SetLength(DWORD dwNewLen)
{
    requireOpen();
    // A longer length fills the gap with zeros; the current position does not move.
    if (ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        throwOsError(errno);
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    // Replaces an existing file of the new name and does not look at the sharing modes.
    if (::rename(lpszOldName, lpszNewName) != 0)
        throwOsError(errno);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    // Removes the name only; descriptors still open keep the data until they are closed.
    if (::unlink(lpszFileName) != 0)
        throwOsError(errno);
}
