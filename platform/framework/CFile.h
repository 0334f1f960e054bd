// Unbuffered binary files. Failures of Read, Write, Seek and the like
// throw CFileException; Open reports its failure in the record passed to
// it. Sharing modes hold between all programs of the session and against
// other processes (advisory locks).
//
// A regular file opened with modeCreate (and without modeNoTruncate) is
// written to a temporary file beside it: the old file stays as it was
// until Close, after every write succeeded, puts the new one in its place.
// Abort, a failed write followed by Close, or destroying the object
// without closing it removes the temporary file and leaves the old one
// whole.
#pragma once

#include "platform/framework/CException.h"
#include "platform/framework/CString.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = (int)0x8000
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    enum { hFileNull = -1 };

    CFile();
    explicit CFile(int hFile);
    // Opens at once; throws CFileException on failure.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual void Close();
    // Closes without throwing, whatever the state.
    virtual void Abort();
    virtual void Flush();

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // Blocks larger than 64 KB.
    DWORD ReadHuge(void* lpBuffer, DWORD dwCount);
    void WriteHuge(const void* lpBuffer, DWORD dwCount);

    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);

    CString GetFilePath() const { return m_strFileName; }

    static void PASCAL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void PASCAL Remove(LPCSTR lpszFileName);

    int m_hFile = hFileNull;

protected:
    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;

private:
    BOOL openInPlace(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    BOOL openReplacing(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    void opened(int fd, uint64_t shareKey, UINT nOpenFlags, LPCSTR lpszFileName);
    void requireOpen() const;
    [[noreturn]] void writeFailed(int cause, LONG osError);
    void releaseShare();
    void discardReplacement();

    uint64_t m_shareKey = 0;
    // While a replacement is written: the temporary file, and the old
    // file's descriptor, which holds its lock.
    CString m_strTempName;
    int m_hTarget = hFileNull;
    int m_nWriteFailure = CFileException::none;
    LONG m_lWriteOsError = 0;
};
