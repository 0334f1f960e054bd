/*
 * Joins C++ objects to window handles and turns window messages into calls on those objects.
 * CreateEx announces its object, the create hook attaches it before the window's first message,
 * and from then on AfxWndProc finds the object by handle and sends the message either straight to
 * the default procedure or through the message map. While a handler runs, g_currentMessage holds
 * its message, which Default passes on. WM_NCDESTROY ends the link: finishNcDestroy detaches the
 * object and calls PostNcDestroy, after which the object may no longer exist. Many other methods
 * hand m_hWnd to the system function of the same name.
 */
#include "platform/framework/CWnd.h"

#include "platform/framework/AttachedWindows.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CException.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/HandleMaps.h"
#include "platform/framework/WindowCreation.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Session.h"

#include <cstdio>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The object whose window CreateEx or DoModal is creating: the next new
// window is attached to it, before that window's first message.
CWnd* g_pWndInit = nullptr;

// The message being handled by the innermost framework handler, which
// lives on callWndProc's stack while it runs; none outside every handler.
const MSG g_noMessage {};
const MSG* g_currentMessage = &g_noMessage;

// A message being handled: the task's handlers are on the stack, and the
// message is the current one until the handler returns or throws.
class Handling {
public:
    // Handlers nest when one sends another message: the depth goes from 1 to 2 and back, and the
    // outer message becomes current again. Default therefore still sees the right message after a
    // nested SendMessage.
    Handling(AfxTaskState& state, const MSG& message)
        : m_state(state)
        , m_outer(g_currentMessage)
    {
        ++m_state.nDispatchDepth;
        g_currentMessage = &message;
    }
    ~Handling()
    {
        g_currentMessage = m_outer;
        --m_state.nDispatchDepth;
    }
    // A copy would lower the depth and restore the outer message a second time.
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

private:
    AfxTaskState& m_state;
    const MSG* m_outer;
};

// Called for each new window once the hook is installed. With no object pending, the window was
// not announced by a CWnd and gets none attached.
void onWindowCreated(HWND hWnd)
{
    CWnd* pending = g_pWndInit;
    if (!pending) {
        afx::greyDialogWindow(hWnd);
        return;
    }
    // Cleared before attaching, so that windows created while this one handles its first messages,
    // such as its children, are not attached to the same object.
    g_pWndInit = nullptr;
    pending->SubclassWindow(hWnd);
}

}

namespace afx {

void installCreateHook()
{
    static bool installed = false;
    if (!installed) {
        user::setWindowCreateHook(onWindowCreated);
        installed = true;
    }
}

// Returns the object pending before, which the caller hands back to endWindowCreation, so that one
// creation can begin inside another.
CWnd* setWindowBeingCreated(CWnd* wnd)
{
    CWnd* previous = g_pWndInit;
    g_pWndInit = wnd;
    return previous;
}

void endWindowCreation(CWnd* wnd, CWnd* previous)
{
    // Still pending means that no window was created and the hook never took the object. It has to
    // be withdrawn, or the next window created by anyone would be attached to it.
    if (g_pWndInit == wnd)
        g_pWndInit = previous;
}

// A class already registered under the name counts as success, whatever its attributes. A name
// must therefore stand for one set of attributes, as the names built by AfxRegisterWndClass do.
bool registerFrameworkClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS existing {};
    if (::GetClassInfo(instance, name, &existing))
        return true;
    WNDCLASS wc {};
    wc.style = style;
    // With AfxWndProc as the class procedure, SubclassWindow finds nothing to replace and
    // m_pfnSuper is left alone.
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return ::RegisterClass(&wc) != 0;
}

}

namespace {

// Records whether a command's update handler disables it, asked before
// the command is routed.
class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_bEnabled = bOn;
    }
    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

[[gnu::noinline]] CWnd* attachedInMap(AfxTaskState& state, HWND hWnd)
{
    return afx::mapsOf(state).windows.permanent(hWnd);
}

// The remembered entry is used only if it belongs to the record asked for; in every other case
// that record's own map decides.
inline CWnd* attachedIn(AfxTaskState& state, HWND hWnd)
{
    const afx::AttachedWindows::Entry* known = afx::AttachedWindows::the().find(hWnd);
    if (known && known->state == &state)
        return known->wnd;
    return attachedInMap(state, hWnd);
}

}

// Attach enters an object in the map of the task running at that moment, which need not be the
// task that owns the window. So the owner's record is searched first and then the running task's.
CWnd* AFXAPI AfxFindAttachedWindow(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* wnd = attachedIn(AfxTaskStateOfWindow(hWnd), hWnd))
        return wnd;
    return attachedIn(AfxGetTaskState(), hWnd);
}

CWnd::CWnd() = default;

// Only stores the handle and enters it in no map. The destructor destroys just attached windows,
// so wndTop and its siblings can wrap placement values such as HWND_TOP this way.
CWnd::CWnd(HWND hWnd)
    : m_hWnd(hWnd)
{
}

CWnd::~CWnd()
{
    // Destroying the window normally detaches the object through WM_NCDESTROY; the second test
    // catches the case where it did not. The derived parts are already gone here, so virtual calls
    // made meanwhile reach CWnd's own versions.
    if (m_bAttached && m_hWnd)
        DestroyWindow();
    if (m_bAttached)
        Detach();
    m_hWnd = nullptr;
}

HWND CWnd::GetSafeHwnd() const
{
    const CWnd* self = this;
    // Framework code calls this through pointers that may be NULL; the
    // barrier keeps the compiler from assuming otherwise.
    asm("" : "+r"(self));
    return self ? self->m_hWnd : nullptr;
}

// Looks for an attached object, then for a temporary one, and only then makes a new temporary one.
// Idle work deletes the temporary objects, so a caller must not keep the pointer beyond the
// message it is handling.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    AfxTaskState& state = AfxGetTaskState();
    if (CWnd* wnd = attachedIn(state, hWnd))
        return wnd;
    afx::HandleMaps& maps = afx::mapsOf(state);
    if (CWnd* wnd = maps.windows.temporary(hWnd))
        return wnd;
    auto wnd = std::make_unique<CWnd>();
    // Set directly and not through Attach, so the object does not count as attached and its
    // deletion leaves the window alone.
    wnd->m_hWnd = hWnd;
    return maps.windows.addTemporary(hWnd, std::move(wnd));
}

// Unlike FromHandle this never makes an object: a window without an attached one gives NULL.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? attachedIn(AfxGetTaskState(), hWnd) : nullptr;
}

void PASCAL CWnd::DeleteTempMap()
{
    afx::deleteTemporaryObjects(AfxGetTaskState());
}

// Refuses a null handle and an object that already has a window. The window's procedure stays as
// it is; SubclassWindow is the method that also replaces it.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (m_hWnd || !hWndNew)
        return FALSE;
    AfxTaskState& state = AfxGetTaskState();
    m_hWnd = hWndNew;
    // Remembers whose map holds the entry, so that Detach finds the same map even when another
    // task is running by then.
    m_nMapTask = state.taskId;
    m_bAttached = true;
    afx::mapsOf(state).windows.setPermanent(hWndNew, this);
    // Drops what was remembered for this handle before, which could name another object.
    // AfxWndProc then takes the long way once and wndProcOfUnknown can remember the new one.
    afx::AttachedWindows::the().forgetWindow(hWndNew);
    return TRUE;
}

// Gives up the link but leaves the window alive, and returns its handle. Both the map entry and
// the remembered one must go, or messages would still reach an object that may be deleted next.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return nullptr;
    if (m_bAttached) {
        // The record may have been released already, and then there is no map to clean.
        if (AfxTaskState* state = AfxFindTaskState(m_nMapTask))
            afx::mapsOf(*state).windows.removePermanent(hWnd, this);
        afx::AttachedWindows::the().forgetWindow(hWnd);
        m_bAttached = false;
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attached before the procedure is replaced, so that AfxWndProc finds the object from its
    // first message on.
    if (!Attach(hWnd))
        return FALSE;
    WNDPROC current = user::GetWindowProc(hWnd);
    if (current != AfxWndProc) {
        WNDPROC previous = user::SetWindowProc(hWnd, AfxWndProc);
        // AfxWndProc is never kept as the earlier procedure, since handing a message on to it
        // would lead back to this object.
        m_pfnSuper = previous == AfxWndProc ? nullptr : previous;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = pParent ? ::GetDlgItem(pParent->m_hWnd, nID) : nullptr;
    return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

// The earlier procedure is put back while the object is still attached; afterwards the window
// works without the framework.
HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    if (m_pfnSuper) {
        user::SetWindowProc(m_hWnd, m_pfnSuper);
        m_pfnSuper = nullptr;
    }
    return Detach();
}

namespace {

// AfxWndProc for a window not remembered: its task's record is looked up
// and, when that record's map holds the window's object, remembered.
[[gnu::noinline]] LRESULT wndProcOfUnknown(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AfxTaskState& state = AfxTaskStateOfWindow(hWnd);
    CWnd* wnd = afx::mapsOf(state).windows.permanent(hWnd);
    // Remembered only when the record really is that of the window's own task. An object found
    // through the running task below is not remembered, because that answer depends on which task
    // runs.
    if (wnd && state.taskId != 0 && state.taskId == user::windowTask(hWnd))
        afx::AttachedWindows::the().remember(hWnd, state, wnd);
    if (!wnd)
        wnd = attachedIn(AfxGetTaskState(), hWnd);
    if (!wnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    return afx::callWndProc(hWnd, message, wParam, lParam, state, wnd);
}

}

// The order matters. The main window test needs the object as it was, clearing m_pMainWnd comes
// before the quit message that ends CWinApp::Run, and PostNcDestroy comes last because an override
// may delete the object.
void CWnd::finishNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && static_cast<CWnd*>(app->m_pMainWnd) == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Detach();
    m_pfnSuper = nullptr;
    PostNcDestroy();
}

// Works out once how messages of this object travel and stores it in m_dispatch. Both tests
// compare the exact dynamic type, so a class derived from a marked one without marks of its own
// gets the cautious choice: full-way routes and no straight path to the default.
void CWnd::learnDispatch() const
{
    const std::type_info* type = &typeid(*this);
    const AFX_MSGMAP* map = GetMessageMap();
    const CRuntimeClass* runtimeClass = GetRuntimeClass();
    bool framework = map
        && (map->pFrameworkDispatchType == type || (runtimeClass && runtimeClass->m_pFrameworkDispatchType == type));
    bool plainDefault
        = map && (map->pPlainDefaultType == type || (runtimeClass && runtimeClass->m_pPlainDefaultType == type));
    using Index = afx::WindowMessageIndex;
    const uint8_t* routes = framework ? map->windowMessages.routes() : Index::fullWayRoutes();
    // WM_NCDESTROY never goes straight, as the object is detached after
    // its handling. CWnd's own map answers it, so every chain has an entry
    // for it; a class whose chain had none would take no message straight.
    const bool straight = plainDefault && routes[WM_NCDESTROY] != Index::ToDefault;
    m_dispatch = { type, map, routes, straight ? Index::ToDefault : Index::NoRoute };
}

// The handler may delete the object, so afterwards wnd is not touched. The handle is looked up
// again instead, and finding an object means that nobody has detached it yet.
[[gnu::noinline]] LRESULT CWnd::callWndProcOfNcDestroy(
    HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd)
{
    const MSG msg { hWnd, message, wParam, lParam, ::GetMessageTime(), {} };
    Handling handling(state, msg);
    wnd->dispatch();
    LRESULT result = wnd->dispatchMessage({ message, wnd->knownRouteOf(message) }, wParam, lParam);
    // A derived handler that did not pass WM_NCDESTROY on still gets its
    // object detached.
    if (CWnd* still = AfxFindAttachedWindow(hWnd))
        still->finishNcDestroy();
    return result;
}

[[gnu::noinline]] LRESULT CWnd::callWndProcHandling(
    HWND hWnd, RoutedMessage routed, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd)
{
    if (routed.message == WM_NCDESTROY) [[unlikely]]
        return callWndProcOfNcDestroy(hWnd, routed.message, wParam, lParam, state, wnd);
    // Filled field by field, without clearing the room between them
    // first; GetMessageTime read inline from the queue: this runs for
    // every handled message, and a call here would cost more than the
    // read.
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = routed.message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = user::MessageQueue::the().lastMessageTime();
    msg.pt = {};
    // Declared after msg, so it is destroyed first and g_currentMessage never points to a message
    // that is gone.
    Handling handling(state, msg);
    return wnd->dispatchMessage(routed, wParam, lParam);
}

[[gnu::noinline]] LRESULT CWnd::callWndProcLearning(
    HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd)
{
    // The dispatch is stored before the message starts over; if it were still unknown, the second
    // pass would come back here without end.
    wnd->learnDispatch();
    return afx::callWndProc(hWnd, message, wParam, lParam, state, wnd);
}

// Every call it makes is its last step, so that the way of most messages
// keeps nothing on the stack.
[[gnu::always_inline]] inline LRESULT CWnd::routeToObject(
    HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd)
{
    if (!wnd->knowsDispatch()) [[unlikely]]
        return CWnd::callWndProcLearning(hWnd, message, wParam, lParam, state, wnd);
    // No handler runs for a message that goes straight to the default, so
    // none is current or counted while the default handling runs. That is
    // never WM_NCDESTROY (learnDispatch sees to it), which the handling
    // asks for.
    const uint8_t route = wnd->knownRouteOf(message);
    if (wnd->goesStraightToDefault(route))
        return wnd->plainDefWindowProc(message, wParam, lParam);
    return CWnd::callWndProcHandling(hWnd, { message, route }, wParam, lParam, state, wnd);
}

LRESULT afx::callWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, AfxTaskState& state, CWnd* wnd)
{
    return CWnd::routeToObject(hWnd, message, wParam, lParam, state, wnd);
}

// For a remembered window the record comes from the entry, so the message is counted for the task
// the object belongs to, whichever task is running.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const afx::AttachedWindows::Entry* known = afx::AttachedWindows::the().find(hWnd)) [[likely]]
        return CWnd::routeToObject(hWnd, message, wParam, lParam, *known->state, known->wnd);
    return wndProcOfUnknown(hWnd, message, wParam, lParam);
}

namespace {

[[gnu::noinline]] LRESULT callWndProcOfRunningTask(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return afx::callWndProc(hWnd, message, wParam, lParam, afx::detail::taskStateOfRunningTask(), pWnd);
}

}

// The running task's record found inline, so that the way of the idle
// updates keeps nothing on the stack.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Uses the last record if it is still that of the running task; otherwise the slower lookup
    // fetches it.
    if (AfxTaskState* state = afx::detail::lastStateIfRunning())
        return afx::callWndProc(hWnd, message, wParam, lParam, *state, pWnd);
    return callWndProcOfRunningTask(pWnd, hWnd, message, wParam, lParam);
}

// The result is never NULL: outside every handler it points to a message of zeros. Inside one it
// points into a stack frame, so copy what has to outlast the handler.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    return g_currentMessage;
}

// Builds the class name from the attributes themselves, so equal arguments share one class.
// Instance 0x400, style 8 and three null handles give "Afx:400:8:0:0:0".
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    std::set<std::string>& names = AfxGetTaskState().classNames;
    HINSTANCE instance = AfxGetInstanceHandle();
    // Room for the longest name: with 64-bit values in all four long fields it takes 80 characters
    // and the terminator.
    char name[96];
    snprintf(name, sizeof name, "Afx:%lx:%x:%lx:%lx:%lx",
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(instance)), nClassStyle,
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hCursor)),
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hbrBackground)),
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hIcon)));
    // The set owns the text and its elements do not move when others are added, so the returned
    // pointer stays valid as long as the name stays in the task's record.
    LPCSTR stored = names.insert(name).first->c_str();
    return afx::registerFrameworkClass(stored, nClassStyle, hCursor, hbrBackground, hIcon) ? stored : nullptr;
}

// The last chance to change the creation data; an override that returns FALSE makes CreateEx give
// up before any window exists. CS_DBLCLKS in the fallback class is what lets double-click messages
// arrive.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
    UINT nID, CCreateContext* pContext)
{
    // The rectangle's edges become position and size: (10, 20, 110, 60) gives 100 x 40 at (10,
    // 20). For a child window the menu parameter carries its id.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, AfxHwndOf(pParentWnd), reinterpret_cast<HMENU>(static_cast<uintptr_t>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // One object stands for one window at a time.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    // Position and size are cut to signed 16 bits, so 32768 becomes -32768. PreCreateWindow
    // already sees the narrowed values.
    cs.x = static_cast<int16_t>(x);
    cs.y = static_cast<int16_t>(y);
    cs.cx = static_cast<int16_t>(nWidth);
    cs.cy = static_cast<int16_t>(nHeight);
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;

    // The hook and the pending object must both be in place before CreateWindowEx, which sends the
    // first messages before it returns. m_hWnd is set by the hook during that call, not from the
    // returned handle.
    afx::installCreateHook();
    CWnd* outer = afx::setWindowBeingCreated(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
        cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    afx::endWindowCreation(this, outer);
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Copied first, since an attached object may be deleted during the call and its members can't
    // be read afterwards.
    bool attached = m_bAttached;
    HWND hWnd = m_hWnd;
    BOOL result = ::DestroyWindow(hWnd);
    // An attached object is detached by WM_NCDESTROY (and may be deleted
    // by then); a temporary one heard nothing and lets go here.
    if (!attached)
        m_hWnd = nullptr;
    return result;
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

// Bits named in both arguments end up set, because removal comes first: style 5 with 1 removed and
// 2 added becomes 6. FALSE means that nothing had to change.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetStyle();
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(newStyle));
    // Flags such as SWP_FRAMECHANGED make the new style show, while size, position and stacking
    // order stay as they are.
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

namespace {

// A message for a window's descendants: with bDeep to all of them, else to
// its children. `permanentIn` names the task whose window objects alone
// get the message, straight to their procedure; NULL sends it to every
// window. Handed on whole, so that the walk keeps little for each window.
struct DescendantsMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    BOOL bDeep;
    AfxTaskState* permanentIn;
};

// The message to `first` and the siblings after it, and to their
// descendants as it says.
void sendToSiblings(HWND first, const DescendantsMessage& sent)
{
    // A child that a handler destroyed has neither children nor a next
    // sibling: the walk ends there.
    for (HWND child = first; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // With permanentIn set, a window without an object of that task gets no message, but its
        // children are still visited below. After the call only the handle is used, as the handler
        // may have deleted the object.
        if (!sent.permanentIn)
            ::SendMessage(child, sent.message, sent.wParam, sent.lParam);
        else if (CWnd* wnd = attachedIn(*sent.permanentIn, child))
            afx::callWndProc(child, sent.message, sent.wParam, sent.lParam, *sent.permanentIn, wnd);
        // Most windows have no children: they cost no call of the walk.
        if (!sent.bDeep)
            continue;
        if (HWND grandchild = ::GetWindow(child, GW_CHILD))
            sendToSiblings(grandchild, sent);
    }
}

}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // The record of the task running now decides which objects count as permanent. The structure
    // stays on this stack frame and serves the whole walk.
    const DescendantsMessage sent { message, wParam, lParam, bDeep, bOnlyPerm ? &AfxGetTaskState() : nullptr };
    sendToSiblings(::GetWindow(m_hWnd, GW_CHILD), sent);
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    // A text of 5 characters needs a buffer of 6 for its terminator; ReleaseBuffer then sets the
    // string's length from the text found there.
    int length = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBufferSetLength(length + 1), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // NULL means the top of the stacking order, not "leave it": pass SWP_NOZORDER to keep the
    // order.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// left and top lie next to each other like the members of a POINT, as do right and bottom, so each
// corner is converted as a point.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, AfxHwndOf(pwndTo), lpPoint, nCount);
}

// The rectangle is passed as an array of two points, hence the count of 2.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, AfxHwndOf(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Centres a child in its parent's client coordinates, anything else in screen coordinates. The
// window to centre on is the given one, else the parent for a child or the owner for others; a
// top-level window falls back to the desktop if that one is missing, minimized or hidden.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    bool child = (GetStyle() & WS_CHILD) != 0;
    HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : (child ? ::GetParent(m_hWnd) : m_hWndOwner);
    if (!center && !child)
        center = ::GetParent(m_hWnd);
    CRect area;
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &area);
        // Another window than the parent was given: its screen rectangle is converted to the
        // parent's client coordinates, in which a child is positioned.
        if (center && center != ::GetParent(m_hWnd)) {
            ::GetWindowRect(center, &area);
            ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&area.left));
            ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&area.right));
        }
    } else if (center && !::IsIconic(center) && ::IsWindowVisible(center)) {
        ::GetWindowRect(center, &area);
    } else {
        ::GetWindowRect(::GetDesktopWindow(), &area);
    }
    CRect rect;
    GetWindowRect(&rect);
    if (child) {
        ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rect.left));
        ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rect.right));
    }
    // Half the window's size is taken off the middle of the area: edges 0 and 640 with a width of
    // 200 give 320 - 100 = 220.
    int x = (area.left + area.right) / 2 - rect.Width() / 2;
    int y = (area.top + area.bottom) / 2 - rect.Height() / 2;
    // Right and bottom are corrected before left and top, so a window larger than the screen keeps
    // its top left corner in view. On a screen from 0 to 640, a width of 700 gives first x = -60
    // and then 0.
    if (!child) {
        CRect screen;
        ::GetWindowRect(::GetDesktopWindow(), &screen);
        if (x + rect.Width() > screen.right)
            x = screen.right - rect.Width();
        if (y + rect.Height() > screen.bottom)
            y = screen.bottom - rect.Height();
        if (x < screen.left)
            x = screen.left;
        if (y < screen.top)
            y = screen.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The context has to be given back through ReleaseDC of the same window.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    HRGN region = prgnUpdate ? static_cast<HRGN>(*prgnUpdate) : nullptr;
    return ::RedrawWindow(m_hWnd, lpRectUpdate, region, flags);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

// Like the other methods here that return a window through FromHandle, this can give a temporary
// object that must not be kept, and NULL when there is no such window.
CWnd* PASCAL CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* PASCAL CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

// Returns the window that had the capture before, not this one.
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* PASCAL CWnd::FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, AfxHwndOf(pWndNewParent)));
}

CWnd* CWnd::GetOwner() const
{
    // The object is found afresh from the handle at each call, so an owner whose object has since
    // been deleted leaves no dangling pointer here.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

// Noted in this object only; the window's parent in the system does not change.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    m_hWndOwner = AfxHwndOf(pOwnerWnd);
}

// Starts at the parent, so a frame does not find itself. Windows without an attached object are
// passed over, since a temporary object is a plain CWnd and can't be a frame.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

// Climbs only while the window has WS_CHILD. For a button in a dialog owned by a frame it
// therefore returns the dialog, not the frame.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    while (top && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD)) {
        HWND parent = ::GetParent(top);
        if (!parent)
            break;
        top = parent;
    }
    return FromHandle(top);
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetNextWindow(m_hWnd, nFlag));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return ::IsChild(m_hWnd, AfxHwndOf(pWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // Ids are 16 bits wide here. The former id comes back with its sign extended, so a stored
    // 0xFFFF is returned as -1.
    return static_cast<int16_t>(::SetWindowWord(m_hWnd, GWW_ID, static_cast<WORD>(nID)));
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const
{
    return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND item = ::GetDlgItem(m_hWnd, nID);
    // A missing control and an empty one look the same to the caller: an empty string and 0.
    if (!item) {
        rString.Empty();
        return 0;
    }
    CWnd::FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, AfxHwndOf(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxHwndOf(pWndCtl), bPrevious));
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

// Only a NULL caption is replaced by the application title; an empty one is shown as given.
int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

// Any CUserException thrown during the exchange means failure and is deleted here; other
// exceptions pass through to the caller. Nothing is rolled back, so values transferred before the
// failure stay.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange* pDX)
{
}

// FALSE lets CWinApp::PreTranslateMessage go on to the next parent and finally lets the message be
// dispatched. TRUE consumes it.
BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    return FALSE;
}

// FALSE from OnWndMsg means that no handler took the message, and only then does the default
// procedure supply the result.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    using Index = afx::WindowMessageIndex;
    const AFX_MSGMAP* map = dispatch().map;
    // The index answers most quickly: ToDefault says there is no handler, a numbered route leads
    // directly to the entry, and FullWay leaves the message to the special cases and the search
    // below.
    const uint8_t route = map ? map->windowMessages.routeOf(message) : Index::FullWay;
    if (route == Index::ToDefault)
        return FALSE;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (route != Index::FullWay) {
        entry = map->windowMessages.entryOfRoute(route);
    } else if (message == WM_COMMAND) {
        // Commands are matched by id and notification code in OnCmdMsg, not by a message entry.
        // FALSE passes an unclaimed command to the default procedure.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    } else if (message == WM_SETCURSOR && AfxGetTaskState().nWaitCursorCount > 0) {
        // While a wait cursor is counted, it is shown again and TRUE is returned, so that the
        // default handling does not put the class cursor back.
        AfxDoWaitCursor(0);
        *pResult = TRUE;
        return TRUE;
    } else {
        entry = FindMessageEntry(map, afx::entryKeyOf(message), 0, 0);
        if (!entry)
            return FALSE;
    }
    *pResult = callEntry(entry, message, wParam, lParam);
    return TRUE;
}

// lParam holds the control for a notification and is null for a menu or accelerator command. Only
// the latter is checked for being disabled; a control's notification is routed at once with its
// own code.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (!hWndCtrl) {
        if (nID == 0)
            return FALSE;
        // A command whose update handler disables it is dropped, so that
        // a command posted before its element was disabled does not run.
        CTestCmdUI state;
        state.m_nID = nID;
        // Asks the same route the command itself will take. If no update handler answers, the
        // state keeps its initial TRUE and the command runs.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE reports the command as handled, so the default procedure does not see it either.
        if (!state.m_bEnabled)
            return TRUE;
        // Replaces the code that came with the message, so that menu and accelerator commands
        // reach the same entry.
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Serves WindowProc and Default. Messages that routeToObject sends straight to the default do not
// come through here.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return plainDefWindowProc(message, wParam, lParam);
}

void CWnd::PostNcDestroy()
{
}

// Repeats the message as it arrived, so changing a handler's by-value arguments before calling
// this has no effect. Called outside every handler it passes on message 0.
LRESULT CWnd::Default()
{
    const MSG& msg = *g_currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The result decides whether the window comes to life: -1 makes the creation fail.
int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

// The default handling runs while object and handle are still joined. After finishNcDestroy the
// object may be deleted, so nothing may follow it.
void CWnd::OnNcDestroy()
{
    Default();
    finishNcDestroy();
}

// The default handling destroys the window; an override that does not call it keeps the window
// open.
void CWnd::OnClose()
{
    Default();
}

// An override has to validate the update region, as BeginPaint does, or WM_PAINT keeps coming.
void CWnd::OnPaint()
{
    Default();
}

// A nonzero result says that the background has been erased.
BOOL CWnd::OnEraseBkgnd(CDC* pDC)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnSize(UINT nType, int cx, int cy)
{
    Default();
}

void CWnd::OnMove(int x, int y)
{
    Default();
}

void CWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    Default();
}

void CWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    Default();
}

void CWnd::OnSetFocus(CWnd* pOldWnd)
{
    Default();
}

void CWnd::OnKillFocus(CWnd* pNewWnd)
{
    Default();
}

void CWnd::OnEnable(BOOL bEnable)
{
    Default();
}

void CWnd::OnCancelMode()
{
    Default();
}

void CWnd::OnSysColorChange()
{
    Default();
}

void CWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return static_cast<BOOL>(Default());
}

int CWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    return static_cast<int>(Default());
}

// The point is in screen coordinates, unlike that of the client mouse messages, and the result is
// a code such as HTCLIENT.
UINT CWnd::OnNcHitTest(CPoint point)
{
    return static_cast<UINT>(Default());
}

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Default();
}

// The returned brush is used for the control's background but not deleted by the system, so an
// override has to keep it alive and delete it itself.
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnTimer(UINT nIDEvent)
{
    Default();
}

void CWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

void CWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

void CWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

// The default handling carries out moving, sizing and closing, so an override has to pass on the
// commands it does not handle. The low four bits of nID are the system's own: mask with 0xFFF0
// before comparing, so that 0xF012 matches SC_MOVE, 0xF010.
void CWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    Default();
}

// lpMMI points to the sender's structure, so changes made through it do reach the sender, unlike
// changes to by-value arguments.
void CWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    Default();
}

void CWnd::OnPaletteChanged(CWnd* pFocusWnd)
{
    Default();
}

BOOL CWnd::OnQueryNewPalette()
{
    return static_cast<BOOL>(Default());
}
