/*
 * Runs dialog boxes on resource templates, modal or modeless. DoModal and Create announce the
 * object, let the dialog manager build the window with AfxDlgProc, then withdraw the announcement.
 * AfxDlgProc answers WM_INITDIALOG through OnInitDialog, which fills the controls; OnOK reads them
 * back before it ends the dialog. The task's dialog colours come from AfxDialogCtlColor, which
 * serves OnCtlColor for dialog objects and greyDialogProc for dialog-class windows without one.
 */
#include "platform/framework/CDialog.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowCreation.h"

#include <cstring>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The class of the dialog manager's windows.
constexpr const char* DialogClassName = "#32770";

// Dialog-class windows without an object (message boxes) that answer the
// colour messages with their task's dialog colours: their own procedures.
std::unordered_map<HWND, WNDPROC>& greyedDialogs()
{
    // Shared state: greyDialogWindow adds the entries and greyDialogProc removes them when their
    // window dies.
    static std::unordered_map<HWND, WNDPROC> procs;
    return procs;
}

LRESULT greyDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& procs = greyedDialogs();
    auto it = procs.find(hWnd);
    if (it == procs.end())
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    // Copied out because the erase below invalidates the iterator while the last line still needs
    // the procedure.
    WNDPROC own = it->second;
    // The colour messages are numbered in the order of the CTLCOLOR_ kinds, so the difference is
    // the kind: WM_CTLCOLORSTATIC (0x0138) minus WM_CTLCOLORMSGBOX (0x0132) gives 6,
    // CTLCOLOR_STATIC.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        HBRUSH brush = AfxDialogCtlColor(reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX);
        if (brush)
            return reinterpret_cast<LRESULT>(brush);
    }
    // The last message of a window: its entry must go, since the handle may be used again. The
    // window's own procedure still receives the message.
    if (message == WM_NCDESTROY) {
        procs.erase(hWnd);
        user::SetWindowProc(hWnd, own);
    }
    return ::CallWindowProc(own, hWnd, message, wParam, lParam);
}

}

namespace afx {

void greyDialogWindow(HWND hWnd)
{
    if (!AfxGetTaskState().hDlgBkBrush)
        return;
    // A longer class name is cut to 15 characters and so cannot match the six of the dialog class.
    char name[16] = {};
    ::GetClassName(hWnd, name, sizeof name);
    if (strcmp(name, DialogClassName) != 0)
        return;
    WNDPROC own = user::SetWindowProc(hWnd, greyDialogProc);
    if (own)
        greyedDialogs()[hWnd] = own;
}

}

HBRUSH AFXAPI AfxDialogCtlColor(HDC hDC, UINT nCtlColor)
{
    AfxTaskState& state = AfxGetTaskState();
    if (!state.hDlgBkBrush || !hDC)
        return nullptr;
    switch (nCtlColor) {
    case CTLCOLOR_DLG:
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_STATIC:
    case CTLCOLOR_BTN:
        ::SetBkColor(hDC, state.crDlgBk);
        ::SetTextColor(hDC, state.crDlgText);
        return state.hDlgBkBrush;
    default:
        return nullptr;
    }
}

CDialog::CDialog() = default;

// Keeps the pointer and not a copy, so the name must stay valid until DoModal has used it.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpDialogTemplate(lpszTemplateName)
    , m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpDialogTemplate(MAKEINTRESOURCE(nIDTemplate))
    , m_nIDHelp(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    // The window is destroyed only while it still belongs to this object. A modal one is ended
    // first, so that the dialog manager's loop finishes.
    if (m_hWnd && AfxFindAttachedWindow(m_hWnd) == this) {
        if (m_bModal)
            ::EndDialog(m_hWnd, IDCANCEL);
        DestroyWindow();
    }
}

HWND CDialog::ownerWindow() const
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* mainWnd = AfxGetMainWnd();
        owner = mainWnd ? mainWnd->m_hWnd : nullptr;
    }
    // A child window cannot own a dialog, so the walk climbs to its top-level window: a button in
    // a frame yields the frame.
    while (owner && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD) && ::GetParent(owner))
        owner = ::GetParent(owner);
    if (!owner || !::IsWindow(owner))
        return nullptr;
    return m_pParentWnd ? owner : activePopupOf(owner);
}

// Without a parent the main window's active popup (a modal dialog of it)
// owns the new dialog, so that it is disabled while the new one runs and
// cannot be ended under it.
HWND CDialog::activePopupOf(HWND owner)
{
    HWND active = ::GetActiveWindow();
    // Follows the owners up from the active window. If the main window owns dialog A and A owns
    // the active B, the walk B, A, main window succeeds and B is returned. An unrelated active
    // window leaves the owner as it was.
    for (HWND window = active; window; window = ::GetWindow(window, GW_OWNER)) {
        if (window == owner)
            return active;
    }
    return owner;
}

int CDialog::DoModal()
{
    if (m_hWnd || !m_lpDialogTemplate)
        return -1;
    afx::installCreateHook();
    // Set before the window exists, because OnInitDialog may already call EndDialog, which chooses
    // its way by this flag.
    m_bModal = true;
    // Must precede the creation: AfxDlgProc looks the object up by its handle during
    // WM_INITDIALOG, before DialogBoxParam returns.
    CWnd* outer = afx::setWindowBeingCreated(this);
    int result = ::DialogBoxParam(AfxGetResourceHandle(), m_lpDialogTemplate, ownerWindow(), AfxDlgProc, 0);
    afx::endWindowCreation(this, outer);
    m_bModal = false;
    // A window that outlives the loop keeps its own procedure.
    if (m_hWnd)
        UnsubclassWindow();
    return result;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    m_lpDialogTemplate = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    afx::installCreateHook();
    CWnd* outer = afx::setWindowBeingCreated(this);
    // Returns while the dialog is still open, so the object must live as long as the window; its
    // destructor takes the window down.
    HWND hWnd = ::CreateDialogParam(AfxGetResourceHandle(), lpszTemplateName, ownerWindow(), AfxDlgProc, 0);
    afx::endWindowCreation(this, outer);
    return hWnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

void CDialog::EndDialog(int nResult)
{
    if (!m_hWnd)
        return;
    // A modeless dialog has no loop to end. It is only hidden, and its window stays until it is
    // destroyed.
    if (m_bModal)
        ::EndDialog(m_hWnd, nResult);
    else
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    // The controls are not read, so the members keep their values.
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(AfxHwndOf(pWndCtrl)), TRUE);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    // The low word is the id and the high word DC_HASDEFID; the result is 0 without a default
    // button.
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Program commands (not control ids) go on to the application.
    bool command = static_cast<UINT>(nCode) == CN_COMMAND || static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI;
    // Ids from 0x8000 to 0xEFFF pass: 0x8001 reaches the application, while IDOK (1) stops here.
    if (!command || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages matter here, and a modal dialog gets its keyboard handling from the
    // dialog manager's own loop.
    if (m_bModal || !m_hWnd || pMsg->message < WM_KEYDOWN || pMsg->message > WM_SYSCHAR)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG && !m_pfnSuper)
        return OnInitDialog();
    return CWnd::DefWindowProc(message, wParam, lParam);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (HBRUSH brush = AfxDialogCtlColor(pDC ? pDC->m_hDC : nullptr, nCtlColor))
        return brush;
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // FALSE leaves the message to the dialog manager's default handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = DYNAMIC_DOWNCAST(CDialog, AfxFindAttachedWindow(hWnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}
