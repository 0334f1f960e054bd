/*
 * Runs a program as one task and holds the services that hang on its application object. AfxRunApp
 * fills in the task's record, calls InitApplication, InitInstance, Run and ExitInstance, then
 * destroys leftover windows before it releases the record. Run installs runIdle as the idle
 * handler, which repeats OnIdle while more idle time is asked for. The per-start values live in
 * AfxTaskState and are reached through TaskState, so state.app has to be set before they are used.
 */
#include "platform/framework/CWinApp.h"

#include "platform/framework/CFrameWnd.h"
#include "platform/framework/HandleMaps.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"

#include <cstdio>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

// The application objects alive, the last constructed last.
std::vector<CWinApp*>& applications()
{
    // Built on first use, so an application object of static storage duration can register itself
    // whatever the order in which the source files are initialized.
    static std::vector<CWinApp*> list;
    return list;
}

uint32_t runningTaskId()
{
    kernel::Task* task = kernel::currentTask();
    return task ? task->id : 0;
}

// Idle work can ask for more idle time; this many rounds at most, since
// the system calls the idle work again whenever the queue runs empty.
constexpr LONG MaxIdleRounds = 8;

// The record is looked up by id at each call, so a handler that outlives the record or its
// application finds nothing and does nothing.
void runIdle(uint32_t taskId)
{
    kernel::TaskScope scope(taskId);
    AfxTaskState* state = AfxFindTaskState(taskId);
    if (!state || !state->app)
        return;
    // CWinApp::OnIdle answers TRUE in round 0 and FALSE in round 1, which makes two calls; an
    // override that keeps answering TRUE is stopped after rounds 0 to 7.
    for (LONG round = 0; round < MaxIdleRounds && state->app->OnIdle(round); ++round) { }
}

// Destroys what is left of the task's attached windows (a session that
// ends while the program runs), so that their objects are detached and
// frames deleted while the task's record still exists.
void destroyRemainingWindows(AfxTaskState& state)
{
    // Each pass destroys one window and searches afresh; the limit of 64 passes keeps a window
    // that does not go away from holding up the end of the task for good.
    for (int guard = 0; guard < 64; ++guard) {
        HWND next = nullptr;
        // The walk only picks a handle. Destroying inside it would detach objects and so change
        // the map being walked. Windows without a parent come first, as they take their children
        // with them.
        afx::mapsOf(state).windows.forEachPermanent([&](HWND hWnd, CWnd*) {
            if (!next && ::IsWindow(hWnd) && !::GetParent(hWnd))
                next = hWnd;
        });
        // No parentless window is left, so take any that still exists, such as a child whose
        // parent has no object in this map.
        if (!next) {
            afx::mapsOf(state).windows.forEachPermanent([&](HWND hWnd, CWnd*) {
                if (!next && ::IsWindow(hWnd))
                    next = hWnd;
            });
        }
        if (!next)
            return;
        CWnd* wnd = afx::mapsOf(state).windows.permanent(next);
        if (wnd)
            wnd->DestroyWindow();
        else
            ::DestroyWindow(next);
    }
}

}

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName) {
        // m_pszAppName points into the object's own copy, so it must be set again whenever
        // m_strAppName changes. Without a name it stays NULL, which makes AfxRunApp load the
        // title.
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    m_outsideTask.app = this;
    applications().push_back(this);
}

CWinApp::~CWinApp()
{
    auto& list = applications();
    std::erase(list, this);
}

// The comparison with this keeps an application from touching the record of another one whose task
// is running; its reads and writes then go to m_outsideTask.
AfxTaskState& CWinApp::TaskState() const
{
    AfxTaskState& state = AfxGetTaskState();
    return state.app == this ? state : m_outsideTask;
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const
{
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return LoadCursor(MAKEINTRESOURCE(nIDResource));
}

// A null instance selects the system's predefined cursors, such as IDC_ARROW, instead of the
// program's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    return ::LoadCursor(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const
{
    return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return LoadIcon(MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const
{
    return ::LoadIcon(nullptr, lpszIconName);
}

// With m_pszProfileName set, all four profile methods use that private file; otherwise they use
// the system-wide WIN.INI.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (m_pszProfileName)
        return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    return ::GetProfileInt(lpszSection, lpszEntry, nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    // The longest value, "-2147483648", takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    snprintf(text, sizeof text, "%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    // Values of the 16-bit system are read into buffers of this size.
    char buffer[4096];
    LPCSTR fallback = lpszDefault ? lpszDefault : "";
    int length = m_pszProfileName
        ? ::GetPrivateProfileString(lpszSection, lpszEntry, fallback, buffer, sizeof buffer, m_pszProfileName)
        : ::GetProfileString(lpszSection, lpszEntry, fallback, buffer, sizeof buffer);
    return CString(buffer, length);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (m_pszProfileName)
        return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    return ::WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

int CWinApp::Run()
{
    AfxTaskState& state = TaskState();
    uint32_t taskId = state.taskId;
    // The handler captures the id and not the record, as runIdle has to check that the record
    // still exists.
    user::setTaskIdleHandler(taskId, [taskId] { runIdle(taskId); });
    state.bIdleRegistered = true;
    MSG msg;
    // GetMessage returns 0 for WM_QUIT, which CWnd::finishNcDestroy posts when the main window
    // goes.
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    // Removed before ExitInstance, so that no idle work runs while the application cleans up.
    user::setTaskIdleHandler(taskId, nullptr);
    state.bIdleRegistered = false;
    return ExitInstance();
}

// Round 0 updates the commands and asks for another round; round 1 deletes the temporary objects,
// including those the updates made. An override has to pass both counts on to keep both steps.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* mainWnd = m_pMainWnd;
        if (mainWnd && mainWnd->m_hWnd && mainWnd->IsWindowVisible()) {
            // The frame and the control bars are this task's own window
            // objects: the updates go to them straight.
            AfxCallWndProc(mainWnd, mainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    afx::deleteTemporaryObjects(AfxGetTaskState());
    return FALSE;
}

// Offers the message to the attached objects from the target window upwards. Reaching the main
// window ends the walk, as it has just had its turn; a walk that never meets it, for example for a
// message without a window, asks it at the end.
BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    CWnd* mainWnd = m_pMainWnd;
    HWND stop = mainWnd ? mainWnd->m_hWnd : nullptr;
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == stop)
            return FALSE;
    }
    return mainWnd && mainWnd->PreTranslateMessage(pMsg);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    HWND owner = ::GetActiveWindow();
    uint32_t taskId = TaskState().taskId;
    // An active window of another task is not taken as owner, since a message box disables its
    // owner. The main window stands in for it.
    if (owner && taskId != 0 && user::windowTask(owner) != taskId)
        owner = nullptr;
    CWnd* mainWnd = m_pMainWnd;
    if (!owner && mainWnd)
        owner = mainWnd->m_hWnd;
    return ::MessageBox(owner, lpszPrompt, m_pszAppName ? m_pszAppName : "", nType);
}

void CWinApp::DoWaitCursor(int nCode)
{
    AfxDoWaitCursor(nCode);
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText)
{
    AfxTaskState& state = AfxGetTaskState();
    // The new brush is made before the old one is deleted, so a failure leaves the previous brush
    // and both colours in force. The task's record owns the brush.
    HBRUSH brush = ::CreateSolidBrush(clrCtlBk);
    if (!brush)
        return;
    if (state.hDlgBkBrush)
        ::DeleteObject(state.hDlgBkBrush);
    state.hDlgBkBrush = brush;
    state.crDlgBk = clrCtlBk;
    state.crDlgText = clrCtlText;
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE is sent instead of destroying the window, so the window's OnClose can still refuse.
    CWnd* mainWnd = m_pMainWnd;
    if (mainWnd)
        mainWnd->SendMessage(WM_CLOSE);
}

CWinApp* AFXAPI AfxGetApp()
{
    AfxTaskState& state = AfxGetTaskState();
    if (state.app)
        return state.app;
    auto& list = applications();
    return list.empty() ? nullptr : list.back();
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? static_cast<CWnd*>(app->m_pMainWnd) : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    HINSTANCE instance = app ? static_cast<HINSTANCE>(app->m_hInstance) : nullptr;
    return instance ? instance : ::GetCurrentInstance();
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    // A null override means the program's own instance, so AfxSetResourceHandle(NULL) goes back to
    // it.
    HINSTANCE overridden = AfxGetTaskState().hResource;
    return overridden ? overridden : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    AfxGetTaskState().hResource = hInstResource;
}

LPCSTR AFXAPI AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

int AFXAPI AfxRunApp(CWinApp* pApp, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    if (!pApp)
        return -1;
    uint32_t taskId = runningTaskId();
    AfxTaskState& state = AfxGetTaskState();
    // TaskState compares this field, so it must be set before InitInstance assigns m_pMainWnd;
    // otherwise the value would land in m_outsideTask.
    state.app = pApp;
    state.hInstance = hInstance;
    state.hPrevInstance = hPrevInstance;
    state.lpCmdLine = lpCmdLine;
    state.nCmdShow = nCmdShow;
    state.pMainWnd = nullptr;

    // Once loaded, the title stays with the application object, and later starts skip this step.
    if (!pApp->m_pszAppName) {
        CString title;
        if (title.LoadString(AFX_IDS_APP_TITLE)) {
            pApp->m_strAppName = title;
            pApp->m_pszAppName = pApp->m_strAppName;
        }
    }

    int result;
    // InitApplication runs only for the first instance. If it fails, the result is -1 and
    // ExitInstance is not called; if InitInstance fails, ExitInstance still gives the result.
    if (!hPrevInstance && !pApp->InitApplication()) {
        result = -1;
    } else if (!pApp->InitInstance()) {
        CWnd* mainWnd = pApp->m_pMainWnd;
        if (mainWnd && mainWnd->m_hWnd)
            mainWnd->DestroyWindow();
        result = pApp->ExitInstance();
    } else {
        result = pApp->Run();
    }

    // Looked up again because the record may have gone while the program ran. The windows must go
    // before the record does, since detaching an object needs the map kept there.
    if (AfxTaskState* ending = AfxFindTaskState(taskId)) {
        destroyRemainingWindows(*ending);
        user::setTaskIdleHandler(taskId, nullptr);
    }
    AfxReleaseTaskState(taskId);
    return result;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    auto& list = applications();
    return AfxRunApp(list.empty() ? nullptr : list.back(), hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* app = AfxGetApp();
    if (app)
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBox(::GetActiveWindow(), lpszText, "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    // A missing string shows no box and returns 0.
    if (!text.LoadString(nIDPrompt))
        return 0;
    CWinApp* app = AfxGetApp();
    // The default nIDHelp of -1 makes the prompt's own id serve as the help id.
    if (app)
        return app->DoMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
    return AfxMessageBox(text, nType, nIDHelp);
}
