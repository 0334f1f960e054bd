/*
 * Keeps one process-wide error code; reading it does not clear it.
 */
#include "platform/commdlg/CommDlg.h"

namespace {

DWORD s_lastError = 0;

}

DWORD CommDlgExtendedError()
{
    return s_lastError;
}

namespace commdlg {

void setExtendedError(DWORD error)
{
    s_lastError = error;
}

}
