/*
 * Runs the system's print dialog over one PRINTDLG block, which the constructor prepares and the
 * getters read. DoModal shows the dialog, while GetDefaults fills the same block from the default
 * printer. Either must have succeeded before the names or the device mode mean anything.
 */
#include "platform/framework/CPrintDialog.h"

#include "platform/kernel/Kernel.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog()
    , m_pd {}
{
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof(PRINTDLG);
    // An information context cannot be printed on, so that request is dropped.
    m_pd.Flags = dwFlags & ~PD_RETURNIC;
    m_pd.Flags |= bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    // The printer device context is the caller's once taken; the blocks are ours.
    GlobalFree(m_pd.hDevMode);
    GlobalFree(m_pd.hDevNames);
}

int CPrintDialog::DoModal()
{
    m_pd.hwndOwner = ownerWindow();
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    GlobalFree(m_pd.hDevMode);
    GlobalFree(m_pd.hDevNames);
    // PD_RETURNDEFAULT requires both handles to be null. Clearing them also keeps the destructor
    // from freeing the old blocks again if the call fails.
    m_pd.hDevMode = m_pd.hDevNames = nullptr;
    const DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    const BOOL result = ::PrintDlg(&m_pd);
    // Without this a later DoModal would return defaults and show no dialog.
    m_pd.Flags = flags;
    return result;
}

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode ? static_cast<LPDEVMODE>(GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::nameAt(size_t field) const
{
    if (!m_pd.hDevNames)
        return CString();
    const auto* bytes = static_cast<const char*>(GlobalLock(m_pd.hDevNames));
    if (!bytes)
        return CString();
    // The block begins with 16-bit offsets to the driver, device and port names, in that order;
    // field selects one.
    WORD offsets[3];
    std::memcpy(offsets, bytes, sizeof offsets);
    CString name(bytes + offsets[field]);
    GlobalUnlock(m_pd.hDevNames);
    return name;
}

CString CPrintDialog::GetDriverName() const
{
    return nameAt(0);
}

CString CPrintDialog::GetDeviceName() const
{
    return nameAt(1);
}

CString CPrintDialog::GetPortName() const
{
    return nameAt(2);
}

int CPrintDialog::GetCopies() const
{
    if ((m_pd.Flags & PD_USEDEVMODECOPIES) && m_pd.hDevMode) {
        auto* mode = static_cast<const DEVMODE*>(GlobalLock(m_pd.hDevMode));
        const int copies = mode ? mode->dmCopies : 1;
        GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}
