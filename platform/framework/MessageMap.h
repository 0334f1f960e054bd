// Message maps: static tables that route window messages, commands and
// command updates to member functions. Each class with a map writes
// DECLARE_MESSAGE_MAP() in its declaration and
//
//     BEGIN_MESSAGE_MAP(CMyWnd, CBaseWnd)
//         ON_WM_CREATE()
//         ON_COMMAND(ID_PEN_MODE, OnPenMode)
//     END_MESSAGE_MAP()
//
// in its source. A message is looked up in the map of the object's own
// class first, then in its base class's map and so on; the first entry
// that matches wins. Every entry calls its handler through a small
// function that unpacks wParam and lParam into the handler's arguments.
#pragma once

#include "platform/framework/CPoint.h"
#include "platform/framework/FrameworkDispatch.h"

class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;
class CCmdUI;

// One message or command on its way to a handler.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    void* pExtra = nullptr; // the CCmdUI of a command update
    LRESULT result = 0;
};

typedef void (*AFX_PMSGTHUNK)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, or WM_COMMAND for commands and their updates
    UINT nCode; // control notification, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID; // command or control id (0 for window messages)
    UINT nLastID; // last id of a range
    AFX_PMSGTHUNK pfn; // NULL ends the table
};

struct AFX_MSGMAP;

namespace afx {

// The message whose entry answers a window message: ON_WM_CTLCOLOR
// answers every control colour message.
constexpr UINT entryKeyOf(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? WM_CTLCOLOR : message;
}

// The messages that CWnd::OnWndMsg handles itself before it asks the map:
// commands, and WM_SETCURSOR while the wait cursor shows.
constexpr bool isHandledBeforeTheMap(UINT message)
{
    return message == WM_COMMAND || message == WM_SETCURSOR;
}

// Which entry of a map's chain answers each window message below
// WM_USER: the first one that names it, in the map itself or in its base
// maps, or none. Every message a window gets asks this, and most have no
// entry anywhere on the chain. The maps are static tables, so the index
// made when a map is first asked for holds for the whole run.
class WindowMessageIndex {
public:
    // An index not made: it answers nothing.
    constexpr WindowMessageIndex() = default;
    WindowMessageIndex(const AFX_MSGMAP* (*pfnGetBaseMap)(), const AFX_MSGMAP_ENTRY* lpEntries);

    // Commands (WM_COMMAND) are looked up by their code and id instead.
    bool answers(UINT message) const { return m_bMade && message < WM_USER && message != WM_COMMAND; }
    // The entry for a message it answers, NULL for none.
    const AFX_MSGMAP_ENTRY* entryFor(UINT message) const
    {
        uint8_t slot = m_slots[message];
        return slot ? m_entries[FirstEntryRoute + slot - 1] : nullptr;
    }

    // Which way CWnd::OnWndMsg takes a window message: FullWay (the
    // framework's own messages, those from WM_USER on, and every message
    // when the index is not made), ToDefault (no entry of the chain
    // answers it, nor the framework: DefWindowProc gets it), or else to
    // the handler of entryOfRoute(route), the entry for afx::entryKeyOf.
    static constexpr uint8_t FullWay = 0;
    static constexpr uint8_t ToDefault = 1;
    // A value that is no message's route.
    static constexpr uint8_t NoRoute = 0xFF;
    uint8_t routeOf(UINT message) const { return message < WM_USER ? m_routes[message] : FullWay; }
    // The routes of the messages below WM_USER, by message.
    const uint8_t* routes() const { return m_routes; }
    // Routes that take every message below WM_USER the full way.
    static const uint8_t* fullWayRoutes();
    static bool isEntryRoute(uint8_t route) { return route >= FirstEntryRoute; }
    const AFX_MSGMAP_ENTRY* entryOfRoute(uint8_t route) const { return m_entries[route]; }

private:
    bool add(const AFX_MSGMAP_ENTRY* entries);
    void makeRoutes();

    static constexpr uint8_t FirstEntryRoute = 2;
    static constexpr size_t MaxEntries = 64; // a longer chain is searched
    bool m_bMade = false;
    uint8_t m_slots[WM_USER] {}; // 1 + the place of the message's entry, 0 for none
    uint8_t m_routes[WM_USER] {};
    // The entries from FirstEntryRoute on, so that a route is the place
    // of its entry.
    const AFX_MSGMAP_ENTRY* m_entries[FirstEntryRoute + MaxEntries] {};
    size_t m_nEntries = 0;
};

}

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
    afx::WindowMessageIndex windowMessages;
    // The map's class when it takes its messages through CWnd's own
    // WindowProc and OnWndMsg, NULL otherwise.
    const std::type_info* pFrameworkDispatchType = nullptr;
    // The same, when it also keeps CWnd's DefWindowProc.
    const std::type_info* pPlainDefaultType = nullptr;
};

// Unpacking of message parameters, shared by every map entry.
namespace afx {
LPCREATESTRUCT createStructOf(const AFX_MSGCALL& call);
CWnd* windowOfWParam(const AFX_MSGCALL& call);
CDC* dcOfWParam(const AFX_MSGCALL& call);
void ctlColorArgs(const AFX_MSGCALL& call, CDC*& pDC, CWnd*& pWnd, UINT& nCtlColor);
LRESULT brushResult(HBRUSH brush);
void scrollArgs(const AFX_MSGCALL& call, UINT& nSBCode, UINT& nPos, CScrollBar*& pScrollBar);
void activateArgs(const AFX_MSGCALL& call, UINT& nState, CWnd*& pWndOther, BOOL& bMinimized);
MINMAXINFO* minMaxInfoOf(const AFX_MSGCALL& call);
inline CPoint pointOf(const AFX_MSGCALL& call)
{
    return CPoint(static_cast<DWORD>(call.lParam));
}
}

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                                               \
    const AFX_MSGMAP* GetMessageMap() const override;                                                                  \
                                                                                                                       \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                                             \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        typedef baseClass TheBaseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr                                                                                            \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0],                      \
        afx::WindowMessageIndex(&TheBaseClass::GetThisMessageMap, &_messageEntries[0]),                                \
        afx::typeWithFrameworkDispatch<ThisClass>(), afx::typeWithPlainDefault<ThisClass>() };                         \
    return &messageMap;                                                                                                \
    }

#define AFX_THUNK(body)                                                                                                \
    [](CCmdTarget* _afxTarget, AFX_MSGCALL& _afxCall) {                                                                \
        ThisClass* _afxThis = static_cast<ThisClass*>(_afxTarget);                                                     \
        (void)_afxThis;                                                                                                \
        (void)_afxCall;                                                                                                \
        body;                                                                                                          \
    }

#define AFX_WM_ENTRY(msg, body) { msg, 0, 0, 0, AFX_THUNK(body) },

// Commands, command updates and control notifications.
#define ON_COMMAND(id, memberFxn) { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AFX_THUNK(_afxThis->memberFxn()) },
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),                                                        \
        AFX_THUNK(_afxThis->memberFxn(static_cast<CCmdUI*>(_afxCall.pExtra))) },
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                                         \
    { WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AFX_THUNK(_afxThis->memberFxn()) },
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    AFX_WM_ENTRY(message, _afxCall.result = _afxThis->memberFxn(_afxCall.wParam, _afxCall.lParam))

// Window messages, with the framework's handler names and arguments.
// Parameters are packed as the message parameters of this system pack
// them (User.h): WM_COMMAND and the scroll messages carry the control in
// lParam; ON_WM_CTLCOLOR answers every WM_CTLCOLORxxx message.
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, _afxCall.result = _afxThis->OnCreate(afx::createStructOf(_afxCall)))
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, _afxThis->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, _afxThis->OnNcDestroy())
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, _afxThis->OnClose())
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, _afxThis->OnPaint())
#define ON_WM_SIZE()                                                                                                   \
    AFX_WM_ENTRY(WM_SIZE,                                                                                              \
        _afxThis->OnSize(_afxCall.wParam, (int16_t)LOWORD(_afxCall.lParam), (int16_t)HIWORD(_afxCall.lParam)))
#define ON_WM_MOVE()                                                                                                   \
    AFX_WM_ENTRY(WM_MOVE, _afxThis->OnMove((int16_t)LOWORD(_afxCall.lParam), (int16_t)HIWORD(_afxCall.lParam)))
#define ON_WM_ERASEBKGND()                                                                                             \
    AFX_WM_ENTRY(WM_ERASEBKGND, _afxCall.result = _afxThis->OnEraseBkgnd(afx::dcOfWParam(_afxCall)))
#define AFX_MOUSE_ENTRY(msg, fn) AFX_WM_ENTRY(msg, _afxThis->fn(_afxCall.wParam, afx::pointOf(_afxCall)))
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_WM_ENTRY(WM_SETCURSOR,                                                                                         \
        _afxCall.result                                                                                                \
        = _afxThis->OnSetCursor(afx::windowOfWParam(_afxCall), LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)))
#define AFX_SCROLL_ENTRY(msg, fn)                                                                                      \
    AFX_WM_ENTRY(msg, UINT _code; UINT _pos; CScrollBar * _bar; afx::scrollArgs(_afxCall, _code, _pos, _bar);          \
                 _afxThis->fn(_code, _pos, _bar))
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_WM_ENTRY(WM_CTLCOLOR, CDC* _dc; CWnd * _wnd; UINT _type; afx::ctlColorArgs(_afxCall, _dc, _wnd, _type);        \
                 _afxCall.result = afx::brushResult(_afxThis->OnCtlColor(_dc, _wnd, _type)))
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, _afxThis->OnTimer(_afxCall.wParam))
#define ON_WM_SHOWWINDOW()                                                                                             \
    AFX_WM_ENTRY(WM_SHOWWINDOW, _afxThis->OnShowWindow((BOOL)_afxCall.wParam, LOWORD(_afxCall.lParam)))
#define ON_WM_ACTIVATE()                                                                                               \
    AFX_WM_ENTRY(WM_ACTIVATE, UINT _state; CWnd * _other; BOOL _min;                                                   \
                 afx::activateArgs(_afxCall, _state, _other, _min); _afxThis->OnActivate(_state, _other, _min))
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, _afxThis->OnSetFocus(afx::windowOfWParam(_afxCall)))
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, _afxThis->OnKillFocus(afx::windowOfWParam(_afxCall)))
#define AFX_KEY_ENTRY(msg, fn)                                                                                         \
    AFX_WM_ENTRY(msg, _afxThis->fn(_afxCall.wParam, LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, _afxThis->OnSysCommand(_afxCall.wParam, _afxCall.lParam))
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY(WM_GETMINMAXINFO, _afxThis->OnGetMinMaxInfo(afx::minMaxInfoOf(_afxCall)))
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, _afxThis->OnEnable((BOOL)_afxCall.wParam))
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, _afxThis->OnCancelMode())
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, _afxThis->OnSysColorChange())
#define ON_WM_NCHITTEST()                                                                                              \
    AFX_WM_ENTRY(WM_NCHITTEST, _afxCall.result = (LRESULT)(int16_t)_afxThis->OnNcHitTest(afx::pointOf(_afxCall)))
#define ON_WM_MOUSEACTIVATE()                                                                                          \
    AFX_WM_ENTRY(WM_MOUSEACTIVATE,                                                                                     \
        _afxCall.result                                                                                                \
        = _afxThis->OnMouseActivate(afx::windowOfWParam(_afxCall), LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)))
#define ON_WM_PALETTECHANGED()                                                                                         \
    AFX_WM_ENTRY(WM_PALETTECHANGED, _afxThis->OnPaletteChanged(afx::windowOfWParam(_afxCall)))
#define ON_WM_QUERYNEWPALETTE() AFX_WM_ENTRY(WM_QUERYNEWPALETTE, _afxCall.result = _afxThis->OnQueryNewPalette())
