#include "app/OrvenApp.h"

#include "app/AboutDlg.h"
#include "frame/MainFrame.h"
#include "res/resource.h"

#include <new>

COrvenApp theApp;

BEGIN_MESSAGE_MAP(COrvenApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

COrvenApp::COrvenApp()
{
    m_pszProfileName = "ORVEN.INI";
}

BOOL COrvenApp::InitInstance()
{
    // The strip's title is the mark of a running copy: bring that one
    // forward and end this one before it creates anything.
    HWND hWndRunning = ::FindWindow(NULL, "ORVEN");
    if (hWndRunning != NULL) {
        ::ShowWindow(hWndRunning, SW_SHOW);
        return FALSE;
    }

    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));

    auto* pFrame = new (std::nothrow) CMainFrame;
    if (pFrame == NULL)
        return FALSE;
    if (pFrame->GetSafeHwnd() == NULL) {
        delete pFrame;
        return FALSE;
    }

    pFrame->ShowWindow(m_nCmdShow);
    pFrame->UpdateWindow();
    m_pMainWnd = pFrame;
    return TRUE;
}

void COrvenApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
