// A frame window: the main window of a program. It lays its control bars
// out over its client area, routes commands it does not handle to the
// application, updates its control bars when the task is idle, ends the
// program when it is the main window and is closed, and deletes its own
// object when its window has gone.
#pragma once

#include "platform/framework/CWnd.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    // Asks for the system's default place and size.
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    // Without a class name, the framework's frame class: CS_DBLCLKS |
    // CS_HREDRAW | CS_VREDRAW, the arrow cursor, icon 2 of the program and
    // the COLOR_WINDOW background. WM_CREATE and the first WM_SIZE arrive
    // before Create returns. lpszMenuName is accepted and ignored: the
    // session has no menus.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
        const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCSTR lpszMenuName = NULL, DWORD dwExStyle = 0,
        CCreateContext* pContext = NULL);

    // Places the control bars: top-aligned bars across the top of the
    // client area at their height, bottom-aligned ones across the bottom.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);

    // This frame's map, then the application's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Asks each visible control bar of the frame for its command updates.
    void OnUpdateControlBars(BOOL bDisableIfNoHndler);

    BOOL m_bAutoMenuEnable = TRUE;

    // The name of the framework's frame class for the task's instance.
    static LPCSTR PASCAL DefaultClassName();

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // A frame whose window is destroyed while Create runs (OnCreate
    // returned -1) is not deleted: its creator still holds it and learns
    // of the failure from Create.
    bool m_bInCreate = false;
};
