/*
 * Checks the caller's record, makes sure the dialog's two window classes exist, and runs the
 * dialog with a ColorChooser over the record. The classes must be registered before the run, as
 * the template names them. Each way out sets the extended error, which is 0 after OK or cancel.
 */
#include "platform/commdlg/ColorChooser.h"
#include "platform/commdlg/ColorDialogTemplate.h"
#include "platform/commdlg/ColorGrid.h"
#include "platform/commdlg/CommDlg.h"
#include "platform/controls/Dialog.h"
#include "platform/kernel/Kernel.h"

namespace {

// The dialog's own classes, registered for the whole session the first
// time a program asks for a colour.
void registerClassOnce(const char* name, WNDPROC procedure, UINT style)
{
    WNDCLASS existing {};
    // A second registration under the same name would fail, so an existing class is kept.
    if (GetClassInfo(nullptr, name, &existing))
        return;
    WNDCLASS wc {};
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

DWORD checkRecord(const CHOOSECOLOR* lpcc)
{
    // Null is tested first, as the other checks read the record.
    if (!lpcc || lpcc->lStructSize != sizeof(CHOOSECOLOR))
        return CDERR_STRUCTSIZE;
    if (!lpcc->lpCustColors)
        return CDERR_INITIALIZATION;
    if ((lpcc->Flags & CC_ENABLEHOOK) && !lpcc->lpfnHook)
        return CDERR_NOHOOK;
    // The dialog has one look of its own: no caller's template replaces it.
    if (lpcc->Flags & (CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE))
        return CDERR_NOTEMPLATE;
    return 0;
}

}

BOOL ChooseColor(LPCHOOSECOLOR lpcc)
{
    if (DWORD error = checkRecord(lpcc)) {
        commdlg::setExtendedError(error);
        return FALSE;
    }
    registerClassOnce(commdlg::ColorGridClassName, commdlg::colorGridProcedure, CS_DBLCLKS);
    registerClassOnce(commdlg::ColorPaneClassName, commdlg::ColorChooser::paneProcedure, 0);

    // CC_PREVENTFULLOPEN wins when both flags are set.
    bool full = (lpcc->Flags & CC_FULLOPEN) && !(lpcc->Flags & CC_PREVENTFULLOPEN);
    kernel::DialogTemplate dialogTemplate
        = commdlg::colorDialogTemplate(full ? commdlg::Opening::Full : commdlg::Opening::ChoicesOnly);
    // Must outlive runModal, since the dialog works through its address and it holds a reference
    // to the record.
    commdlg::ColorChooser chooser(*lpcc);

    controls::DialogRequest request;
    request.instance = GetCurrentInstance();
    request.dialogTemplate = &dialogTemplate;
    request.owner = lpcc->hwndOwner;
    request.procedure = commdlg::ColorChooser::procedure;
    request.parameter = reinterpret_cast<LPARAM>(&chooser);
    request.placement = controls::DialogPlacement::CentredOnScreen;
    int result = controls::Dialog::runModal(request);
    // Below zero the dialog failed to run; 0 is a cancel.
    commdlg::setExtendedError(result < 0 ? CDERR_DIALOGFAILURE : 0);
    return result > 0 ? TRUE : FALSE;
}
