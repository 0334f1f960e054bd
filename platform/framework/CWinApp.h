// The application object: one object of static storage duration per
// program, constructed before any of its tasks runs. Its per-start members
// (m_hInstance, m_hPrevInstance, m_lpCmdLine, m_nCmdShow, m_pMainWnd) read
// and write the record of the task that runs now (AfxTaskState.h), so a
// second start of the program, nested in the first one's message loop,
// leaves the first start's values untouched. They keep the framework's
// member syntax: `m_pMainWnd = pFrame;`, `m_pMainWnd->ShowWindow(m_nCmdShow);`.
#pragma once

#include "platform/framework/AfxTaskState.h"
#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CString.h"

template<class T, T AfxTaskState::*Field> class CTaskMember {
public:
    explicit CTaskMember(CWinApp* owner)
        : m_owner(owner)
    {
    }
    CTaskMember(const CTaskMember&) = delete;
    CTaskMember& operator=(const CTaskMember& other) { return *this = static_cast<T>(other); }
    CTaskMember& operator=(T value);
    operator T() const;
    T operator->() const { return static_cast<T>(*this); }

private:
    CWinApp* m_owner;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Registers the application object of the program. Without a name the
    // application title comes from string AFX_IDS_APP_TITLE (57344) of the
    // program's resources when its first task starts.
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    ~CWinApp() override;

    CTaskMember<HINSTANCE, &AfxTaskState::hInstance> m_hInstance { this };
    CTaskMember<HINSTANCE, &AfxTaskState::hPrevInstance> m_hPrevInstance { this };
    CTaskMember<LPSTR, &AfxTaskState::lpCmdLine> m_lpCmdLine { this };
    CTaskMember<int, &AfxTaskState::nCmdShow> m_nCmdShow { this };
    // The main window; when its window is destroyed the message loop ends.
    CTaskMember<CWnd*, &AfxTaskState::pMainWnd> m_pMainWnd { this };

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    // The private profile file of GetProfileInt and the rest; a name
    // without a directory lies in the Windows directory.
    LPCSTR m_pszProfileName = nullptr;

    // Resources of the program (the task's instance).
    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;

    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue); // written as "%d"
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = NULL);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    virtual BOOL InitApplication();
    // FALSE ends the program at once.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: returns when the main window has been destroyed
    // (or the session ends), with the result of ExitInstance.
    virtual int Run();
    // Idle work when the message queue runs empty: command updates of the
    // control bars of the main window, then deletion of temporary objects.
    // TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    virtual void DoWaitCursor(int nCode);

    // Every dialog and message box of the task gets this background and
    // text colour from now on.
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));

    // The record of the task that runs now, if it runs this application;
    // otherwise the record used outside this application's tasks.
    AfxTaskState& TaskState() const;

protected:
    afx_msg void OnAppExit();
    DECLARE_MESSAGE_MAP()

private:
    friend int AFXAPI AfxRunApp(CWinApp*, HINSTANCE, HINSTANCE, LPSTR, int);
    CString m_strAppName;
    mutable AfxTaskState m_outsideTask;
};

template<class T, T AfxTaskState::*Field> CTaskMember<T, Field>& CTaskMember<T, Field>::operator=(T value)
{
    m_owner->TaskState().*Field = value;
    return *this;
}

template<class T, T AfxTaskState::*Field> CTaskMember<T, Field>::operator T() const
{
    return m_owner->TaskState().*Field;
}

// The application of the task that runs now; outside any task, the last
// application object constructed.
CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
LPCSTR AFXAPI AfxGetAppName();

// The entry a program registers as its task entry: runs the registered
// application object (InitInstance, Run, ExitInstance) as the task that
// runs now, and returns the program's result.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// The same for a given application object, for hosts of several programs.
int AFXAPI AfxRunApp(CWinApp* pApp, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// A message box captioned with the application title, owned by the task's
// active window or its main window.
int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
