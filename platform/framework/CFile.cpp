#include "platform/framework/CFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

constexpr UINT AccessMask = 0x0003;
constexpr UINT ShareMask = 0x0070;

// The opens of this process by file, so that the sharing modes hold
// between the programs of the session, which all run in this process.
struct ShareEntry {
    const CFile* file;
    UINT access;
    UINT share;
};

std::multimap<uint64_t, ShareEntry>& openFiles()
{
    static std::multimap<uint64_t, ShareEntry> files;
    return files;
}

uint64_t keyOf(const struct stat& info)
{
    return (static_cast<uint64_t>(info.st_dev) << 40) ^ static_cast<uint64_t>(info.st_ino);
}

bool reads(UINT access)
{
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
        if (denies(it->second.share, access) || denies(share, it->second.access))
            return false;
    }
    return true;
}

[[noreturn]] void throwOsError(int osError)
{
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

CFile::CFile(int hFile)
    : m_hFile(hFile)
{
}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull || !lpszFileName || !*lpszFileName) {
        fail(pError, m_hFile != hFileNull ? CFileException::generic : CFileException::badPath, -1);
        return FALSE;
    }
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
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        int osError = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }
    uint64_t key = keyOf(info);
    bool lockedOut = share == shareExclusive && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!sharingAllows(key, access, share) || lockedOut) {
        ::close(fd);
        fail(pError, CFileException::sharingViolation, EBUSY);
        return FALSE;
    }
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && ftruncate(fd, 0) != 0) {
        int osError = errno;
        ::close(fd);
        fail(pError, CFileException::OsErrorToException(osError), osError);
        return FALSE;
    }
    openFiles().emplace(key, ShareEntry { this, access, share });
    m_shareKey = key;
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    fail(pError, CFileException::none, 0);
    return TRUE;
}

void CFile::releaseShare()
{
    auto range = openFiles().equal_range(m_shareKey);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.file == this) {
            openFiles().erase(it);
            break;
        }
    }
    m_shareKey = 0;
}

void CFile::requireOpen() const
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    int fd = m_hFile;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    releaseShare();
    if (::close(fd) != 0)
        throwOsError(errno);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    releaseShare();
}

void CFile::Flush()
{
    requireOpen();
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
        ssize_t n = ::read(m_hFile, out + done, dwCount - done);
        if (n < 0) {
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
            throwOsError(errno);
        }
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC);
        done += static_cast<DWORD>(n);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    requireOpen();
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL);
    off_t position = lseek(m_hFile, lOff, whence);
    if (position < 0)
        throwOsError(errno);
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
    return static_cast<DWORD>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
}

void CFile::SetLength(DWORD dwNewLen)
{
    requireOpen();
    if (ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        throwOsError(errno);
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (::rename(lpszOldName, lpszNewName) != 0)
        throwOsError(errno);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (::unlink(lpszFileName) != 0)
        throwOsError(errno);
}
