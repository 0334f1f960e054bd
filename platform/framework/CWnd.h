// A window object: the framework's wrapper of one window handle, the
// target of that window's messages through its message map, and the
// usual window operations.
//
// A CWnd is attached to its window when the framework creates the window
// (Create, CreateEx, a dialog's DoModal) or by Attach/SubclassWindow; the
// attachment is kept in the permanent handle map of the task. FromHandle
// gives the attached object, or a temporary one that lives until the task
// is next idle. When the window is destroyed the object is detached at
// WM_NCDESTROY and PostNcDestroy runs (frames delete themselves there).
#pragma once

#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CRect.h"
#include "platform/framework/CString.h"

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CWnd* m_pCurrentFrame = nullptr;
};

struct AfxTaskState;

namespace afx {

// A message handed to a window object of the task `state` belongs to.
// The parameters come in the order of a window procedure's, followed by
// the task's record and the object, so that AfxWndProc hands them on as
// they came.
LRESULT callWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd);

}

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // NULL also when called through a NULL pointer, as framework code does.
    HWND GetSafeHwnd() const;
    operator HWND() const { return GetSafeHwnd(); }
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // Insert-after values of SetWindowPos: HWND_TOP, HWND_BOTTOM,
    // HWND_TOPMOST and HWND_NOTOPMOST.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // The attached object, or a temporary one; NULL for a NULL handle.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // The attached object only.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through this object's map;
    // Default passes them to the window's own procedure.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Creation. The window's messages reach this object's map from the
    // first one on, so WM_CREATE reaches OnCreate.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, CCreateContext* pContext = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
        int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // With bOnlyPerm only the descendants that have a window object of
    // this task get the message, handed straight to their window
    // procedure as AfxCallWndProc does; the idle updates go so.
    void SendMessageToDescendants(
        UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);

    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // Size and position
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    // Centres the window over its owner (or pAlternateOwner, or the screen).
    void CenterWindow(CWnd* pAlternateOwner = NULL);

    // Painting
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL RedrawWindow(
        LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // State
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    static CWnd* PASCAL GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetCapture();
    CWnd* SetCapture();
    static CWnd* PASCAL GetFocus();
    CWnd* SetFocus();
    static CWnd* PASCAL GetDesktopWindow();
    static CWnd* PASCAL FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName);

    // Relations
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CFrameWnd* GetParentFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopWindow() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    BOOL IsChild(const CWnd* pWnd) const;

    // Dialog items
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    UINT IsDlgButtonChecked(int nIDButton) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    // Scroll bars of the window (SB_HORZ, SB_VERT) or of a scroll bar control (SB_CTL)
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;

    // A message box owned by this window; without a caption, the
    // application title.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = NULL, UINT nType = MB_OK);

    // Dialog data exchange: TRUE reads the controls into the members
    // (validating), FALSE moves the members into the controls. FALSE when
    // reading fails; the user has been told.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Message handling
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy();
    // Passes the message being handled on to the default handling.
    LRESULT Default();

    // The message being handled by the innermost handler, while it runs.
    static const MSG* PASCAL GetCurrentMessage();

protected:
    // Handlers whose default is the window's default handling.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCancelMode();
    afx_msg void OnSysColorChange();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg UINT OnNcHitTest(CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg BOOL OnQueryNewPalette();

    WNDPROC m_pfnSuper = nullptr; // the window's own procedure when subclassed
    HWND m_hWndOwner = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    explicit CWnd(HWND hWnd); // the insert-after values
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT afx::callWndProc(HWND, UINT, WPARAM, LPARAM, AfxTaskState&, CWnd*);
    // After WM_NCDESTROY: ends the loop if this is the main window,
    // detaches, and runs PostNcDestroy.
    void finishNcDestroy();
    // The message map of the object's class, which every message asks
    // for; the routes its messages take: those of the map's index when
    // the class dispatches as CWnd does (it overrides neither WindowProc
    // nor OnWndMsg, as its message map or its run-time class record
    // notes), the full way for every message otherwise; and the route of
    // the messages that run none of the class's code: ToDefault when the
    // class also keeps CWnd's DefWindowProc, none otherwise. A class's map
    // is one static table, so this holds while the object's class is the
    // one remembered; an object changes class only while it is
    // constructed or destroyed, and is then asked again.
    struct Dispatch {
        const std::type_info* type = nullptr;
        const AFX_MSGMAP* map = nullptr;
        const uint8_t* routes = nullptr;
        uint8_t straightRoute = afx::WindowMessageIndex::NoRoute;
    };
    const Dispatch& dispatch() const
    {
        if (!knowsDispatch())
            learnDispatch();
        return m_dispatch;
    }
    bool knowsDispatch() const { return m_dispatch.type == &typeid(*this); }
    void learnDispatch() const;
    // The way of a message once the dispatch is known: the route of the
    // map's index for a class that dispatches as CWnd does, the full way
    // for every other class.
    uint8_t knownRouteOf(UINT message) const
    {
        return message < WM_USER ? m_dispatch.routes[message] : afx::WindowMessageIndex::FullWay;
    }
    // Whether a message on that route runs no code of the object's class:
    // no entry of its map answers it, nor the framework, and the class
    // keeps CWnd's DefWindowProc. Most messages a window gets go so.
    bool goesStraightToDefault(uint8_t route) const { return route == m_dispatch.straightRoute; }
    // A message with its route, small enough to be handed on in one
    // register.
    struct RoutedMessage {
        UINT message;
        uint8_t route;
    };
    // CWnd's own DefWindowProc, called without its virtual call.
    LRESULT plainDefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (m_pfnSuper)
            return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
    // What callWndProc does with a message on its route (knownRouteOf).
    // For a class that dispatches as CWnd does, it takes the message the
    // way CWnd's WindowProc and OnWndMsg would: to DefWindowProc when no
    // entry of the map, nor the framework, answers it, or to the handler
    // of its entry; every other message goes to WindowProc.
    LRESULT dispatchMessage(RoutedMessage routed, WPARAM wParam, LPARAM lParam)
    {
        using Index = afx::WindowMessageIndex;
        if (Index::isEntryRoute(routed.route)) {
            const AFX_MSGMAP_ENTRY* entry = m_dispatch.map->windowMessages.entryOfRoute(routed.route);
            return callEntry(entry, routed.message, wParam, lParam);
        }
        if (routed.route == Index::ToDefault)
            return DefWindowProc(routed.message, wParam, lParam);
        return WindowProc(routed.message, wParam, lParam);
    }
    // The handler of a window message's entry, and its result.
    LRESULT callEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam)
    {
        AFX_MSGCALL call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        CallHandler(entry, call);
        return call.result;
    }
    // callWndProc for WM_NCDESTROY, apart so that the way of every other
    // message keeps nothing for after its handler.
    static LRESULT callWndProcOfNcDestroy(
        HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd);
    // callWndProc for an object whose dispatch is not known yet.
    static LRESULT callWndProcLearning(
        HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd);
    // What callWndProc does, inline where a window procedure hands a
    // message on.
    static LRESULT routeToObject(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd);
    // callWndProc for a message that may run the object's handlers, once
    // the object's dispatch is known: the message is current, and a
    // handler counted as running, meanwhile. WM_NCDESTROY goes on to
    // callWndProcOfNcDestroy.
    static LRESULT callWndProcHandling(
        HWND hWnd, RoutedMessage routed, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd);
    mutable Dispatch m_dispatch;
    uint32_t m_nMapTask = 0; // the task whose handle map holds this object
    bool m_bAttached = false;
};

// The window of a window object, NULL for a NULL object.
inline HWND AfxHwndOf(const CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

// The object attached to a window by whichever task: for the session host,
// which reads the framework's windows (tool bars) from outside the tasks.
CWnd* AFXAPI AfxFindAttachedWindow(HWND hWnd);

// The window procedure of every window class the framework registers.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// A message handed to the window object of this task's window at once,
// without the system's dispatching: what AfxWndProc does once it has
// found the object.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A window class with these attributes, registered for the task's
// instance the first time it is asked for (CS_GLOBALCLASS makes it known
// to every program); returns its generated name, the same for the same
// attributes. Windows of it reach their CWnd's message map.
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0, HICON hIcon = 0);
