// Frame windows: creation with the framework's class, the messages that
// arrive before Create returns, control bar layout, and the frame object
// deleting itself with its window.
#include "tests/framework/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

// Shared by the recording frames and kept outside them, because a frame deletes itself with its
// window and its members could not be read afterwards. SetUp empties it before each test.
std::vector<std::string> g_events;

class CRecordingFrame : public CFrameWnd {
public:
    // Only a createResult of -1 has an effect: it makes OnCreate fail. With any other value
    // OnCreate still returns 0 on success.
    explicit CRecordingFrame(bool* deleted = nullptr, int createResult = 0)
        : m_pDeleted(deleted)
        , m_nCreateResult(createResult)
    {
    }
    // Reports through a pointer to the test's own flag, which is still valid once the frame is
    // gone. The flag must therefore outlive the frame.
    ~CRecordingFrame() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

    CToolBar m_wndToolBar;
    // Read in OnCreate, so it has to be set between construction and Create.
    bool m_bWithToolBar = false;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // Logged before the base handler runs, so an attempt that fails later still leaves its
        // event.
        g_events.push_back(std::string("create ") + (lpCreateStruct ? lpCreateStruct->lpszName : "?"));
        // The base handler runs even when failure was requested. Returning -1 from WM_CREATE makes
        // Windows abandon the window, and Create then reports failure.
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1 || m_nCreateResult == -1)
            return -1;
        if (m_bWithToolBar) {
            static const UINT buttons[] = { 100, ID_SEPARATOR, 101 };
            if (!m_wndToolBar.Create(this) || !m_wndToolBar.SetButtons(buttons, 3))
                return -1;
            m_wndToolBar.SetHeight(24);
        }
        return 0;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        // The base handler goes first, so the event is noted after the frame's own work on the new
        // size.
        CFrameWnd::OnSize(nType, cx, cy);
        g_events.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()

private:
    bool* m_pDeleted;
    int m_nCreateResult;
};

BEGIN_MESSAGE_MAP(CRecordingFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

class FrameWndTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Has to follow the base SetUp, which starts the task and enters it; bind writes to the
        // state of the current task.
        bind(m_app);
        g_events.clear();
    }
    // The task state holds a pointer to this object. TearDown releases that state before the
    // fixture's members are destroyed.
    TestApp m_app;
};

}

TEST_F(FrameWndTest, CreateDeliversCreateAndSizeBeforeItReturns)
{
    bool deleted = false;
    auto* frame = new CRecordingFrame(&deleted);
    ASSERT_TRUE(frame->Create(nullptr, "ORVEN", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, CRect(5, 6, 105, 36), nullptr,
        nullptr, WS_EX_TOPMOST));
    // The popup has no border or caption, so the client area is the whole rectangle: 105 - 5 = 100
    // wide and 36 - 6 = 30 high. The 0 is SIZE_RESTORED.
    EXPECT_EQ(g_events, (std::vector<std::string> { "create ORVEN", "size 0 100x30" }));
    EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_hWnd), frame);

    // The framework's frame class.
    UINT style = GetClassWord(frame->m_hWnd, GCW_STYLE);
    EXPECT_EQ(style & (CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(reinterpret_cast<HICON>(static_cast<uintptr_t>(GetClassLong(frame->m_hWnd, GCW_HICON))),
        LoadIcon(instance(), MAKEINTRESOURCE(2))); // the program's icon 2
    EXPECT_EQ(reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(GetClassLong(frame->m_hWnd, GCW_HCURSOR))),
        LoadCursor(nullptr, IDC_ARROW));
    EXPECT_TRUE(GetWindowLong(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // Copied now because DestroyWindow also deletes the frame, after which frame->m_hWnd must not
    // be read.
    HWND window = frame->m_hWnd;
    frame->DestroyWindow();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(FrameWndTest, ClosingDestroysTheFrameAndItsObject)
{
    bool deleted = false;
    auto* frame = new CRecordingFrame(&deleted);
    ASSERT_TRUE(frame->Create(nullptr, "closing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 80)));
    // Nothing in CRecordingFrame handles WM_CLOSE, so the inherited handling destroys the window,
    // and the object goes with it.
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(deleted);
}

TEST_F(FrameWndTest, FailedCreationKeepsTheObjectForItsCreator)
{
    bool deleted = false;
    auto* frame = new CRecordingFrame(&deleted, -1);
    // OnCreate returns -1 here. The window is given up but the object is not deleted, so the
    // caller can still read m_hWnd and has to delete the frame itself.
    EXPECT_FALSE(frame->Create(nullptr, "failing", WS_POPUP, CRect(0, 0, 50, 20)));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(frame->m_hWnd, nullptr);
    delete frame;
    EXPECT_TRUE(deleted);
}

TEST_F(FrameWndTest, ToolBarLiesAcrossTheTopOfTheClientAreaUnlessMinimised)
{
    auto* frame = new CRecordingFrame;
    frame->m_bWithToolBar = true;
    ASSERT_TRUE(frame->Create(nullptr, "bar", WS_POPUP | WS_VISIBLE | WS_MINIMIZEBOX, CRect(10, 20, 130, 44)));
    CRect bar;
    frame->m_wndToolBar.GetWindowRect(&bar);
    // The frame is 44 - 20 = 24 high, the same as the bar's height, so the bar fills the
    // borderless client area and both share one screen rectangle.
    EXPECT_EQ(bar, CRect(10, 20, 130, 44));

    // SWP_NOMOVE keeps the origin at (10, 20), so only the width changes: the right edge becomes
    // 10 + 200 = 210, and the bar has to follow it.
    frame->SetWindowPos(nullptr, 0, 0, 200, 24, SWP_NOMOVE | SWP_NOZORDER);
    frame->m_wndToolBar.GetWindowRect(&bar);
    EXPECT_EQ(bar, CRect(10, 20, 210, 44));

    frame->ShowWindow(SW_MINIMIZE);
    frame->m_wndToolBar.GetWindowRect(&bar);
    // Minimising must not lay the bar out again for the tiny client area; it keeps the width of
    // 200 from the resize before.
    EXPECT_EQ(bar.Width(), 200);
    frame->DestroyWindow();
}

TEST_F(FrameWndTest, WindowsOfOtherClassesReachTheirObject)
{
    CWnd wnd;
    LPCSTR className = AfxRegisterWndClass(CS_CLASSDC | CS_GLOBALCLASS);
    ASSERT_NE(className, nullptr);
    EXPECT_STREQ(AfxRegisterWndClass(CS_CLASSDC | CS_GLOBALCLASS), className); // once per set of attributes
    EXPECT_STRNE(AfxRegisterWndClass(CS_CLASSDC), className);
    ASSERT_TRUE(wnd.CreateEx(0, className, "Orven WB", WS_POPUP | WS_VISIBLE, 0, 0, 16, 16, nullptr, nullptr));
    EXPECT_EQ(GetClassWord(wnd.m_hWnd, GCW_STYLE) & (CS_CLASSDC | CS_GLOBALCLASS), CS_CLASSDC | CS_GLOBALCLASS);
    // AfxRegisterWndClass was given only a style, so the class has no background brush.
    EXPECT_EQ(GetClassLong(wnd.m_hWnd, GCW_HBRBACKGROUND), 0);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    wnd.ShowWindow(SW_HIDE);
    EXPECT_FALSE(wnd.IsWindowVisible());
    // A plain CWnd on the stack is not deleted with its window, but its m_hWnd is cleared, so the
    // handle is saved for the IsWindow check.
    HWND window = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(FrameWndTest, InsertAfterValuesStandForTheirHandles)
{
    EXPECT_EQ(CWnd::wndTop.m_hWnd, HWND_TOP);
    EXPECT_EQ(CWnd::wndBottom.m_hWnd, HWND_BOTTOM);
    EXPECT_EQ(CWnd::wndTopMost.m_hWnd, HWND_TOPMOST);
    EXPECT_EQ(CWnd::wndNoTopMost.m_hWnd, HWND_NOTOPMOST);

    auto* frame = new CRecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "z", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 20)));
    // The position and size arguments are ignored because of SWP_NOMOVE and SWP_NOSIZE. Without
    // SWP_NOZORDER the insert-after window counts, and it alone switches WS_EX_TOPMOST on here and
    // off below.
    frame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLong(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    frame->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLong(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    frame->DestroyWindow();
}
