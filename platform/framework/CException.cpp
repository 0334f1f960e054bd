/*
 * Implements the framework's exceptions, which are thrown as heap pointers, and their deletion.
 * Ownership rests on two flags: m_bAutoDelete marks an object that may be deleted, and m_bGuarded
 * one that an AfxExceptionGuard will delete at the end of its scope. File errors carry both a
 * cause and the errno value it was derived from.
 */
#include "platform/framework/CException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete()
{
    if (!m_bAutoDelete)
        return;
    // The guard deletes the object later; deleting it here too would free it twice.
    if (m_bGuarded)
        return;
    delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        *lpszError = 0;
    // FALSE tells the caller that there is no text; the buffer then holds an empty string.
    return FALSE;
}

AfxExceptionGuard::AfxExceptionGuard(CException* e)
    : m_exception(e)
{
    if (m_exception)
        m_exception->m_bGuarded = true;
}

AfxExceptionGuard::~AfxExceptionGuard()
{
    if (!m_exception)
        return;
    m_exception->m_bGuarded = false;
    if (m_exception->m_bAutoDelete)
        delete m_exception;
}

void AfxExceptionGuard::release()
{
    // After this the destructor finds no exception, so the object survives the guard, as one that
    // is thrown on must.
    if (m_exception)
        m_exception->m_bGuarded = false;
    m_exception = nullptr;
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case EWOULDBLOCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    default:
        return generic;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError)
{
    // Zero means success and returns normally.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // The default error number -1 has no system text and gets the fixed one.
    const char* text = m_lOsError > 0 ? strerror(static_cast<int>(m_lOsError)) : "file error";
    // Cuts the text to nMaxError - 1 characters and always ends it with a zero.
    snprintf(lpszError, nMaxError, "%s", text);
    return TRUE;
}

void AFXAPI AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError)
{
    throw new CFileException(cause, lOsError);
}
