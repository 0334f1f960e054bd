// The framework's exceptions. They are thrown as pointers; whoever catches
// one deletes it with Delete (the CATCH macros do it themselves).
#pragma once

#include "platform/framework/CObject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    explicit CException(BOOL autoDelete)
        : m_bAutoDelete(autoDelete)
    {
    }

    // Deletes a heap exception once; a second call, or a call inside a
    // CATCH block that deletes it itself, does nothing more.
    void Delete();
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL);

    BOOL m_bAutoDelete = TRUE;

private:
    friend class AfxExceptionGuard;
    bool m_bGuarded = false;
};

// Deletes a caught exception at the end of a CATCH block.
class AfxExceptionGuard {
public:
    explicit AfxExceptionGuard(CException* e);
    ~AfxExceptionGuard();
    void release();
    AfxExceptionGuard(const AfxExceptionGuard&) = delete;
    AfxExceptionGuard& operator=(const AfxExceptionGuard&) = delete;

private:
    CException* m_exception;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

// Thrown by CDataExchange::Fail after the user has been told what is wrong.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1)
        : m_cause(cause)
        , m_lOsError(lOsError)
    {
    }

    // The cause for an operating system error number (errno).
    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError);

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;

    int m_cause;
    LONG m_lOsError;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1);
