// One application object, two starts of the program: the second start
// runs as a new task inside the first one's message loop, and each keeps
// its own main window, show command, instance and idle work.
#include "tests/framework/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

// The single button on the tool bar gives idle time something to update, so m_nUpdates shows
// whether idle work has reached this particular window.
class CCountingFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    int m_nUpdates = 0;

protected:
    // A result of -1 makes window creation fail, so a frame without its tool bar also makes Create
    // in InitInstance fail.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        static const UINT buttons[] = { 500 };
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1 || !m_wndToolBar.Create(this)
            || !m_wndToolBar.SetButtons(buttons, 1))
            return -1;
        return 0;
    }
    afx_msg void OnCommand500() { }
    afx_msg void OnUpdate500(CCmdUI* pCmdUI) { ++m_nUpdates; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(500, OnCommand500)
ON_UPDATE_COMMAND_UI(500, OnUpdate500)
END_MESSAGE_MAP()

class CNestApp : public TestApp {
public:
    bool m_bRefuse = false;
    int m_nExitCode = 3;
    std::vector<std::string> m_log;

    BOOL InitInstance() override
    {
        // Logged before this start stores a frame, so main=0 on the second start means it does not
        // see the first one's window. SW_SHOWNORMAL appears as 1 and SW_SHOWMINIMIZED as 2.
        m_log.push_back("init main=" + std::to_string(m_pMainWnd != nullptr) + " show=" + std::to_string(m_nCmdShow));
        if (m_bRefuse)
            return FALSE;
        auto* frame = new CCountingFrame;
        if (!frame->Create(nullptr, "nest", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 30))) {
            delete frame;
            return FALSE;
        }
        m_pMainWnd = frame;
        return TRUE;
    }
    // This value becomes the task's result, even when InitInstance has returned FALSE.
    int ExitInstance() override { return m_nExitCode; }
};

// The entry point is a plain function and can't carry an object, so it finds the application here.
// SetUp must set the pointer before a task starts; both starts then run the same object.
CNestApp* g_app = nullptr;

int nestEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int cmdShow)
{
    return AfxRunApp(g_app, instance, previous, commandLine, cmdShow);
}

class TaskStateTest : public FrameworkTest {
protected:
    // The module name must match the one given to startTask. Its title string ends up in
    // m_pszAppName.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        g_app = &m_app;
        auto module = std::make_shared<kernel::Module>();
        module->name = "nest";
        module->strings[AFX_IDS_APP_TITLE] = "Nest";
        kernel::registerModule(module);
    }
    void TearDown() override
    {
        g_app = nullptr;
        FrameworkTest::TearDown();
    }

    CNestApp m_app;
};

}

TEST_F(TaskStateTest, SecondStartInsideTheFirstLoopLeavesTheFirstUntouched)
{
    uint32_t first = 0, second = 0;
    CWnd* firstMain = nullptr;
    CWnd* secondMain = nullptr;
    CWnd* firstMainAfter = nullptr;
    int firstShowAfter = -1;
    HINSTANCE firstInstance = nullptr, secondInstance = nullptr, firstInstanceAfter = nullptr;
    int secondResult = -1;
    int updatesOfFirst = 0;

    // The counter moves on before the case body runs. Case 0 starts a nested loop that calls this
    // same hook again, so that call lands in case 1, and the first loop later continues with case
    // 2.
    int step = 0;
    user::setIdleHook([&] {
        switch (step++) {
        case 0: {
            first = kernel::currentTask()->id;
            firstMain = m_app.m_pMainWnd;
            firstInstance = m_app.m_hInstance;
            uint32_t started = kernel::startTask("nest", nestEntry, SW_SHOWMINIMIZED);
            // Case 1 fills in second while startTask is still running, so the comparison has to
            // come after the call.
            EXPECT_EQ(started, second);
            // The second start has run and ended inside this call.
            secondResult = kernel::taskById(second)->result;
            // The members of m_app answer for the current task, so the scope names the first task
            // before they are read again.
            kernel::TaskScope scope(first);
            firstMainAfter = m_app.m_pMainWnd;
            firstShowAfter = m_app.m_nCmdShow;
            firstInstanceAfter = m_app.m_hInstance;
            updatesOfFirst = static_cast<CCountingFrame*>(firstMainAfter)->m_nUpdates;
            return true;
        }
        case 1: {
            // Inside the second start's loop, which runs as the second task.
            second = kernel::currentTask()->id;
            EXPECT_NE(second, first);
            kernel::TaskScope scope(second);
            secondMain = m_app.m_pMainWnd;
            secondInstance = m_app.m_hInstance;
            // Posting lets the hook return first. The second loop then handles the close and ends,
            // which lets startTask in case 0 return.
            secondMain->PostMessage(WM_CLOSE);
            return true;
        }
        case 2: {
            kernel::TaskScope scope(first);
            static_cast<CWnd*>(m_app.m_pMainWnd)->PostMessage(WM_CLOSE);
            return true;
        }
        default:
            ADD_FAILURE() << "the loops outlived their steps";
            return false;
        }
    });
    uint32_t started = kernel::startTask("nest", nestEntry, SW_SHOWNORMAL);
    // The hook holds references to this function's locals, so it must be gone before they are.
    user::setIdleHook(nullptr);

    EXPECT_EQ(started, first);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(m_app.m_log, (std::vector<std::string> { "init main=0 show=1", "init main=0 show=2" }));
    ASSERT_NE(firstMain, nullptr);
    ASSERT_NE(secondMain, nullptr);
    EXPECT_NE(firstMain, secondMain);
    EXPECT_EQ(firstMainAfter, firstMain);
    EXPECT_EQ(firstShowAfter, SW_SHOWNORMAL);
    EXPECT_NE(firstInstance, secondInstance);
    EXPECT_EQ(firstInstanceAfter, firstInstance);
    EXPECT_EQ(secondResult, 3);
    EXPECT_GT(updatesOfFirst, 0); // the first start's idle work ran in the second one's loop
    // A task's record can still be looked up after its end, which is how the result is read.
    EXPECT_FALSE(kernel::taskById(first)->running);
    EXPECT_EQ(kernel::taskById(first)->result, 3);
}

TEST_F(TaskStateTest, InitInstanceFalseEndsTheProgramAtOnce)
{
    // The refusal comes before a frame is made, so the window count must not change. Exit code 9
    // differs from the default 3, which shows that ExitInstance supplied the result.
    m_app.m_bRefuse = true;
    m_app.m_nExitCode = 9;
    size_t windows = liveHandles(kernel::HandleKind::Window);
    uint32_t task = kernel::startTask("nest", nestEntry, SW_SHOWNORMAL);
    EXPECT_EQ(kernel::taskById(task)->result, 9);
    EXPECT_FALSE(kernel::taskById(task)->running);
    EXPECT_EQ(liveHandles(kernel::HandleKind::Window), windows);
    EXPECT_STREQ(m_app.m_pszAppName, "Nest"); // the title string of the program
}
