// Message maps: which entry a message reaches, what Default passes on,
// and how commands and command updates travel from the frame to the
// application.
#include "platform/framework/AfxTaskState.h"
#include "platform/framework/AttachedWindows.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <algorithm>
#include <stdexcept>

using namespace fwtest;

namespace {

std::vector<std::string> g_calls;

class CBaseWnd : public CFrameWnd {
public:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { g_calls.push_back("base down"); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { g_calls.push_back("base up"); }
    afx_msg void OnCommon() { g_calls.push_back("base common"); }
    afx_msg void OnBaseOnly() { g_calls.push_back("base only"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CFrameWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_COMMAND(40001, OnCommon)
ON_COMMAND(40002, OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    int m_nDefaultResult = 0;
    CPoint m_ptDown;
    UINT m_nSizeType = 99;
    int m_cx = 0, m_cy = 0;
    BOOL m_bPressed = FALSE;
    BOOL m_bEnabled = TRUE;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        g_calls.push_back("derived down");
        m_ptDown = point;
    }
    afx_msg void OnCommon() { g_calls.push_back("derived common"); }
    afx_msg void OnDisabled() { g_calls.push_back("disabled ran"); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnabled); }
    afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam)
    {
        g_calls.push_back("custom");
        return static_cast<LRESULT>(wParam + lParam);
    }
    afx_msg LRESULT OnPassOn(WPARAM wParam, LPARAM lParam)
    {
        // WM_GETTEXTLENGTH has a default answer: the title's length.
        return Default() + 100;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CBaseWnd::OnSize(nType, cx, cy);
        m_nSizeType = nType;
        m_cx = cx;
        m_cy = cy;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
ON_COMMAND(40001, OnCommon)
ON_COMMAND(40003, OnDisabled)
ON_UPDATE_COMMAND_UI(40003, OnUpdateDisabled)
ON_MESSAGE(WM_USER + 7, OnCustom)
ON_MESSAGE(WM_GETTEXTLENGTH, OnPassOn)
END_MESSAGE_MAP()

// A window object that notes the idle updates it gets.
class CIdleChild : public CWnd {
public:
    std::string m_strName;
    BOOL m_bDestroyOnUpdate = FALSE;
    BOOL m_bThrowOnUpdate = FALSE;
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
    {
        g_calls.push_back(m_strName + " " + std::to_string(wParam));
        if (m_bDestroyOnUpdate)
            DestroyWindow();
        if (m_bThrowOnUpdate)
            throw std::runtime_error("handler failed");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleChild, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// Window objects that override the steps of a message's way to the
// default handling, each noting the messages its override sees; some
// with a map or a run-time class record of their own, some without.
class CWindowProcWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_seen;
};

class CDynamicWindowProcWnd : public CWindowProcWnd {
    DECLARE_DYNAMIC(CDynamicWindowProcWnd)
};

IMPLEMENT_DYNAMIC(CDynamicWindowProcWnd, CWnd)

class CMappedWindowProcWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnTimer(UINT nIDEvent) { }
    std::vector<UINT> m_seen;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMappedWindowProcWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class COnWndMsgWnd : public CWnd {
    DECLARE_DYNAMIC(COnWndMsgWnd)
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        m_seen.push_back(message);
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
    std::vector<UINT> m_seen;
};

IMPLEMENT_DYNAMIC(COnWndMsgWnd, CWnd)

template<class Base> class CDefWindowProcOver : public Base {
public:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_seen.push_back(message);
        return Base::DefWindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_seen;
};

class CDefWindowProcWnd : public CDefWindowProcOver<CWnd> {
    DECLARE_DYNAMIC(CDefWindowProcWnd)
};

IMPLEMENT_DYNAMIC(CDefWindowProcWnd, CWnd)

// The same override in a class with neither a map nor a run-time class
// record of its own, below one with a map that keeps CWnd's DefWindowProc.
using CChildDefWindowProcWnd = CDefWindowProcOver<CIdleChild>;

// A window object whose base creates the window, so that its first
// messages come while the object is still of the base class.
class CCreatingBase : public CWnd {
public:
    CCreatingBase()
    {
        CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        SendMessage(WM_MOVE, 0, MAKELONG(1, 1));
    }
};

class CMovedWnd : public CCreatingBase {
public:
    afx_msg void OnMove(int x, int y) { g_calls.push_back("moved " + std::to_string(x)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMovedWnd, CCreatingBase)
ON_WM_MOVE()
END_MESSAGE_MAP()

class CMapApp : public TestApp {
public:
    afx_msg void OnAppCommand() { g_calls.push_back("app command"); }
    afx_msg void OnCommon() { g_calls.push_back("app common"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMapApp, TestApp)
ON_COMMAND(40010, OnAppCommand)
ON_COMMAND(40001, OnCommon)
END_MESSAGE_MAP()

// Searches a frame object's map chain entry by entry, as the maps read.
class CMapReader : public CDerivedWnd {
public:
    const AFX_MSGMAP_ENTRY* searched(UINT message) const
    {
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
                if (entry->nMessage == message)
                    return entry;
            }
        }
        return nullptr;
    }
};

class MessageMapTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        g_calls.clear();
        bind(m_app);
        m_frame = new CDerivedWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(10, 10, 110, 60)));
        m_app.m_pMainWnd = m_frame;
        user::runUntilIdle();
        g_calls.clear();
    }
    void TearDown() override
    {
        CWnd* frame = m_app.m_pMainWnd;
        m_app.m_pMainWnd = nullptr;
        if (frame)
            frame->DestroyWindow();
        FrameworkTest::TearDown();
    }
    CMapApp m_app;
    CDerivedWnd* m_frame = nullptr;
};

}

TEST_F(MessageMapTest, WindowMessagesReachTheMostDerivedEntryThenTheBase)
{
    pressAt(30, 25);
    releaseAt(30, 25);
    EXPECT_EQ(g_calls, (std::vector<std::string> { "derived down", "base up" }));
    EXPECT_EQ(m_frame->m_ptDown, CPoint(20, 15)); // client coordinates
}

TEST_F(MessageMapTest, EveryWindowMessageFindsTheFirstEntryOnItsChain)
{
    CMapReader reader;
    int found = 0;
    for (UINT message = 0; message < WM_USER + 16; ++message) {
        if (message == WM_COMMAND)
            continue;
        const AFX_MSGMAP_ENTRY* entry = reader.FindMessageEntry(message, 0, 0);
        EXPECT_EQ(entry, reader.searched(message)) << message;
        found += entry != nullptr;
    }
    // The derived map's own, its base's and the framework's entries.
    EXPECT_GE(found, 5);
}

// Messages that no map entry answers go to the default handling, through
// every override of WindowProc, OnWndMsg and DefWindowProc on the way,
// whether the overriding class has a map or a run-time class record of
// its own or not.
TEST_F(MessageMapTest, OverridesOnTheWayToTheDefaultSeeEveryMessage)
{
    CWindowProcWnd windowProc;
    CDynamicWindowProcWnd dynamicWindowProc;
    CMappedWindowProcWnd mappedWindowProc;
    COnWndMsgWnd onWndMsg;
    CDefWindowProcWnd defWindowProc;
    CChildDefWindowProcWnd childDefWindowProc;
    struct Case {
        CWnd* wnd;
        std::vector<UINT>* seen;
    };
    const Case cases[] = { { &windowProc, &windowProc.m_seen }, { &dynamicWindowProc, &dynamicWindowProc.m_seen },
        { &mappedWindowProc, &mappedWindowProc.m_seen }, { &onWndMsg, &onWndMsg.m_seen },
        { &defWindowProc, &defWindowProc.m_seen }, { &childDefWindowProc, &childDefWindowProc.m_seen } };
    LPCSTR windowClass = AfxRegisterWndClass(0);
    for (const Case& c : cases) {
        ASSERT_TRUE(c.wnd->CreateEx(0, windowClass, "title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        c.seen->clear();
        // The default handling answers with the title's length.
        EXPECT_EQ(c.wnd->SendMessage(WM_GETTEXTLENGTH), 5);
        c.wnd->SendMessage(WM_MOVE, 0, MAKELONG(3, 4));
        EXPECT_EQ(*c.seen, (std::vector<UINT> { WM_GETTEXTLENGTH, WM_MOVE }));
        c.wnd->DestroyWindow();
    }
    // The framework's own classes note that they take the full way of CWnd.
    EXPECT_EQ(afx::typeWithFrameworkDispatch<CFrameWnd>(), &typeid(CFrameWnd));
    EXPECT_EQ(afx::typeWithFrameworkDispatch<CDerivedWnd>(), &typeid(CDerivedWnd));
    EXPECT_EQ(afx::typeWithFrameworkDispatch<CDynamicWindowProcWnd>(), nullptr);
    EXPECT_EQ(afx::typeWithFrameworkDispatch<CMapApp>(), nullptr);
    // Only those that keep CWnd's DefWindowProc too pass what their map
    // does not answer straight to the default handling.
    EXPECT_EQ(afx::typeWithPlainDefault<CFrameWnd>(), &typeid(CFrameWnd));
    EXPECT_EQ(afx::typeWithPlainDefault<CDefWindowProcWnd>(), nullptr);
    EXPECT_EQ(afx::typeWithPlainDefault<CDialog>(), nullptr);
    EXPECT_EQ(afx::typeWithPlainDefault<CDynamicWindowProcWnd>(), nullptr);
}

// What a window object's class does with messages is asked again once
// the object has become of its own class: the messages during its base's
// construction went the base's way, the later ones reach its own map.
TEST_F(MessageMapTest, AnObjectBuiltOnAWindowAlreadyGettingMessagesReachesItsOwnMap)
{
    CMovedWnd wnd;
    EXPECT_TRUE(g_calls.empty());
    wnd.SendMessage(WM_MOVE, 0, MAKELONG(2, 2));
    EXPECT_EQ(g_calls, std::vector<std::string> { "moved 2" });
    wnd.DestroyWindow();
}

// A window whose object lets go of it and another takes it sends its
// messages to the new one, and to none in between.
TEST_F(MessageMapTest, AWindowHandedToAnotherObjectSendsItsMessagesThere)
{
    CIdleChild first, second;
    first.m_strName = "first";
    second.m_strName = "second";
    ASSERT_TRUE(first.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND hWnd = first.m_hWnd;
    ::SendMessage(hWnd, WM_IDLEUPDATECMDUI, 1, 0);
    EXPECT_EQ(first.UnsubclassWindow(), hWnd);
    ::SendMessage(hWnd, WM_IDLEUPDATECMDUI, 2, 0);
    ASSERT_TRUE(second.SubclassWindow(hWnd));
    ::SendMessage(hWnd, WM_IDLEUPDATECMDUI, 3, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string> { "first 1", "second 3" }));
    second.DestroyWindow();
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

namespace {

// What the window procedure below the object saw of the framework's
// current message while it handled WM_GETTEXTLENGTH.
UINT g_currentSeenBelow = 0xFFFF;
int g_depthSeenBelow = -1;

LRESULT recordingWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETTEXTLENGTH) {
        g_currentSeenBelow = CWnd::GetCurrentMessage()->message;
        g_depthSeenBelow = AfxGetTaskState().nDispatchDepth;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

}

// A message that no entry of the object's map answers runs none of its
// handlers: it passes to the window's own procedure with the message
// current before it still current, and no handler counted as running.
TEST_F(MessageMapTest, AMessageNoEntryAnswersIsNotMadeCurrent)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = recordingWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "RecordingWindow";
    ASSERT_TRUE(::RegisterClass(&wc));
    HWND hWnd = ::CreateWindow(
        "RecordingWindow", "title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
    ASSERT_TRUE(hWnd);
    CWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    const int depth = AfxGetTaskState().nDispatchDepth;
    EXPECT_EQ(::SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(g_currentSeenBelow, 0u);
    EXPECT_EQ(g_depthSeenBelow, depth);
    wnd.DestroyWindow();
    ::UnregisterClass("RecordingWindow", AfxGetInstanceHandle());
}

// A handler that throws leaves no message current and no handler counted
// as running, so that temporary objects are freed at idle time again.
TEST_F(MessageMapTest, AHandlerThatThrowsLeavesNoHandlerRunning)
{
    CIdleChild child;
    child.m_bThrowOnUpdate = TRUE;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const int depth = AfxGetTaskState().nDispatchDepth;
    EXPECT_THROW(::SendMessage(child.m_hWnd, WM_IDLEUPDATECMDUI, 1, 0), std::runtime_error);
    EXPECT_EQ(AfxGetTaskState().nDispatchDepth, depth);
    EXPECT_EQ(CWnd::GetCurrentMessage()->message, 0u);
    child.DestroyWindow();
}

TEST_F(MessageMapTest, CommandsGoToTheFrameFirstThenTheApplication)
{
    struct Case {
        UINT id;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        { 40001, { "derived common" } }, // the frame's own entry wins over its base and the application
        { 40002, { "base only" } }, { 40010, { "app command" } }, // the frame lacks it
        { 40099, {} }, // nobody has it
    };
    for (const Case& c : cases) {
        g_calls.clear();
        m_frame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

TEST_F(MessageMapTest, PostedCommandsRunFromTheLoopAndDisabledOnesAreDropped)
{
    m_frame->PostMessage(WM_COMMAND, 40003, 0);
    EXPECT_TRUE(g_calls.empty());
    user::runUntilIdle();
    EXPECT_EQ(g_calls, std::vector<std::string> { "disabled ran" });

    g_calls.clear();
    m_frame->m_bEnabled = FALSE;
    m_frame->PostMessage(WM_COMMAND, 40003, 0);
    user::runUntilIdle();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MessageMapTest, MessageHandlersGetTheirParametersAndResults)
{
    EXPECT_EQ(m_frame->SendMessage(WM_USER + 7, 3, 4), 7);
    EXPECT_EQ(g_calls, std::vector<std::string> { "custom" });
    // Default passes the message on to the window's default handling.
    EXPECT_EQ(m_frame->SendMessage(WM_GETTEXTLENGTH), 105);

    m_frame->SetWindowPos(nullptr, 0, 0, 70, 33, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(m_frame->m_nSizeType, (UINT)SIZE_RESTORED);
    EXPECT_EQ(m_frame->m_cx, 70);
    EXPECT_EQ(m_frame->m_cy, 33);
}

TEST_F(MessageMapTest, UpdateRuleEnablesHandledCommandsAndDisablesOthers)
{
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL bOn) override
        {
            CCmdUI::Enable(bOn);
            enabled = bOn ? 1 : 0;
        }
    };
    struct Case {
        UINT id;
        BOOL frameEnables;
        int enabled;
    };
    const Case cases[] = {
        { 40001, TRUE, 1 }, // command handler only: enabled
        { 40010, TRUE, 1 }, // handled by the application
        { 40099, TRUE, 0 }, // no handler at all: disabled
        { 40003, FALSE, 0 }, // the update handler decides
        { 40003, TRUE, 1 },
    };
    for (const Case& c : cases) {
        m_frame->m_bEnabled = c.frameEnables;
        Probe probe;
        probe.m_nID = c.id;
        probe.DoUpdate(m_frame, TRUE);
        EXPECT_EQ(probe.enabled, c.enabled) << c.id;
    }
}

// The idle updates go to the frame's window objects at every depth, below
// windows that have none as well.
TEST_F(MessageMapTest, IdleUpdatesReachEveryWindowObjectBelowTheFrame)
{
    CIdleChild nearChild, deepChild;
    nearChild.m_strName = "near";
    deepChild.m_strName = "deep";
    LPCSTR windowClass = AfxRegisterWndClass(0);
    ASSERT_TRUE(
        nearChild.CreateEx(0, windowClass, "near", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_frame->m_hWnd, nullptr));
    HWND plain = ::CreateWindow(
        "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 0, 20, 20, m_frame->m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(deepChild.CreateEx(0, windowClass, "deep", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, plain, nullptr));
    g_calls.clear();

    m_app.OnIdle(0);
    std::sort(g_calls.begin(), g_calls.end());
    EXPECT_EQ(g_calls, (std::vector<std::string> { "deep 1", "near 1" }));
    deepChild.DestroyWindow();
    nearChild.DestroyWindow();
    ::DestroyWindow(plain);
}

// A window that its idle update destroys ends the walk there: the windows
// before it got the update, those after it do not, and nothing breaks.
TEST_F(MessageMapTest, IdleUpdatesStopAtAWindowThatTheirHandlerDestroyed)
{
    CIdleChild children[3];
    LPCSTR windowClass = AfxRegisterWndClass(0);
    for (int i = 0; i < 3; ++i) {
        children[i].m_strName = "child" + std::to_string(i);
        ASSERT_TRUE(children[i].CreateEx(
            0, windowClass, "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_frame->m_hWnd, nullptr));
    }
    std::vector<std::string> order;
    for (HWND child = ::GetWindow(m_frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        order.push_back(static_cast<CIdleChild*>(CWnd::FromHandlePermanent(child))->m_strName + " 1");
    ASSERT_EQ(order.size(), 3u);
    auto* middle = static_cast<CIdleChild*>(CWnd::FromHandlePermanent(::GetWindow(children[0].m_hWnd, GW_HWNDFIRST)));
    middle = static_cast<CIdleChild*>(CWnd::FromHandlePermanent(::GetWindow(middle->m_hWnd, GW_HWNDNEXT)));
    middle->m_bDestroyOnUpdate = TRUE;
    g_calls.clear();

    m_app.OnIdle(0);
    EXPECT_EQ(g_calls, (std::vector<std::string> { order[0], order[1] }));
    EXPECT_FALSE(::IsWindow(middle->m_hWnd));
    for (CIdleChild& child : children) {
        if (child.m_hWnd)
            child.DestroyWindow();
    }
}

TEST(AttachedWindowsTest, FindsOnlyWhatIsRememberedUnderExactlyThatHandle)
{
    afx::AttachedWindows windows;
    AfxTaskState state;
    CWnd wnd;
    auto handle = [](uintptr_t value) { return reinterpret_cast<HWND>(value); };
    // Empty slots, NULL among them, and the handles an empty slot could be
    // mistaken for find nothing.
    for (uintptr_t value : { 0u, 1u, 2u, 127u, 128u, 129u })
        EXPECT_EQ(windows.find(handle(value)), nullptr) << value;

    windows.remember(handle(0x105), state, &wnd);
    const afx::AttachedWindows::Entry* found = windows.find(handle(0x105));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->state, &state);
    EXPECT_EQ(found->wnd, &wnd);
    EXPECT_EQ(windows.find(handle(0x185)), nullptr); // the same slot, another handle
    windows.remember(nullptr, state, &wnd);
    EXPECT_EQ(windows.find(nullptr), nullptr);

    windows.forgetWindow(handle(0x185)); // not the one remembered: kept
    EXPECT_NE(windows.find(handle(0x105)), nullptr);
    windows.forgetWindow(handle(0x105));
    EXPECT_EQ(windows.find(handle(0x105)), nullptr);
    EXPECT_EQ(windows.find(handle(0x6)), nullptr); // what the emptied slot names

    windows.remember(handle(0x7), state, &wnd);
    windows.forgetTask(state);
    EXPECT_EQ(windows.find(handle(0x7)), nullptr);
    EXPECT_EQ(windows.find(handle(0x8)), nullptr);
}

TEST(RuntimeClassTest, RecordsNamesBasesAndCreation)
{
    EXPECT_STREQ(RUNTIME_CLASS(CFrameWnd)->m_lpszClassName, "CFrameWnd");
    EXPECT_TRUE(RUNTIME_CLASS(CToolBar)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CToolBar)));
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr); // not dynamically creatable

    std::unique_ptr<CObject> created(RUNTIME_CLASS(CFrameWnd)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(created->IsKindOf(RUNTIME_CLASS(CDialog)));
}
