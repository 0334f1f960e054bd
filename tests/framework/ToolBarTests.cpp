// The tool bar: element geometry, replacing elements, the colours of the
// loaded images, pressed, checked and disabled drawing, press tracking and
// the command updates of idle time.
#include "tests/framework/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

constexpr UINT Buttons[] = { 32772, ID_SEPARATOR, 32768, 57664, 32773, 32771, 32770, 57633, ID_SEPARATOR, ID_SEPARATOR,
    ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR };

constexpr uint32_t Face = 0xC0C0C0;
constexpr uint32_t Shadow = 0x808080;
constexpr uint32_t Highlight = 0xFFFFFF;
constexpr uint32_t Text = 0x000000;
constexpr uint32_t Red = 0xFF0000;

class CStripFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    std::vector<UINT> m_commands;
    BOOL m_bChecked = FALSE;
    BOOL m_bEnableEraser = TRUE;
    BOOL m_bPassWidthOn = FALSE;
    int m_nWidthUpdates = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR)
            || !m_wndToolBar.LoadBitmap(ToolBarBitmap) || !m_wndToolBar.SetButtons(Buttons, 13))
            return -1;
        m_wndToolBar.SetHeight(24);
        return 0;
    }
    afx_msg void OnOperation() { m_commands.push_back(32772); }
    afx_msg void OnPenMode() { m_commands.push_back(32768); }
    afx_msg void OnUpdatePenMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bChecked); }
    afx_msg void OnEraser() { m_commands.push_back(32773); }
    afx_msg void OnUpdateEraser(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableEraser); }
    afx_msg void OnWidth() { m_commands.push_back(32771); }
    afx_msg void OnUpdateWidth(CCmdUI* pCmdUI)
    {
        ++m_nWidthUpdates;
        if (m_bPassWidthOn)
            pCmdUI->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

// The application's own update of the width button, which the frame's
// handler can pass the update on to.
class CStripApp : public TestApp {
public:
    int m_nWidthUpdates = 0;

protected:
    afx_msg void OnUpdateWidth(CCmdUI* pCmdUI)
    {
        ++m_nWidthUpdates;
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStripApp, TestApp)
ON_UPDATE_COMMAND_UI(32771, OnUpdateWidth)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CStripFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(32772, OnOperation)
ON_COMMAND(32768, OnPenMode)
ON_UPDATE_COMMAND_UI(32768, OnUpdatePenMode)
ON_COMMAND(32773, OnEraser)
ON_UPDATE_COMMAND_UI(32773, OnUpdateEraser)
ON_COMMAND(32771, OnWidth)
ON_UPDATE_COMMAND_UI(32771, OnUpdateWidth)
END_MESSAGE_MAP()

class ToolBarTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        bind(m_app);
        m_frame = new CStripFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "ORVEN", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 24)));
        m_app.m_pMainWnd = m_frame;
        m_bar = &m_frame->m_wndToolBar;
        idle();
    }
    void TearDown() override
    {
        CWnd* frame = m_app.m_pMainWnd;
        m_app.m_pMainWnd = nullptr;
        if (frame)
            frame->DestroyWindow();
        FrameworkTest::TearDown();
    }
    // The framework's idle work, then painting.
    void idle()
    {
        m_app.OnIdle(0);
        user::runUntilIdle();
    }
    CPoint centreOf(int index) const
    {
        CRect rect;
        m_bar->GetItemRect(index, &rect);
        return rect.CenterPoint();
    }

    CStripApp m_app;
    CStripFrame* m_frame = nullptr;
    CToolBar* m_bar = nullptr;
};

}

TEST_F(ToolBarTest, ElementsOverlapByOnePixelFromEightPixelsIn)
{
    ASSERT_EQ(m_bar->GetCount(), 13);
    struct Case {
        int index;
        CRect rect; // right and bottom exclusive
    };
    const Case cases[] = {
        { 0, CRect(8, 1, 32, 23) },
        { 1, CRect(31, 1, 39, 23) },
        { 2, CRect(38, 1, 62, 23) },
        { 3, CRect(61, 1, 85, 23) },
        { 7, CRect(38 + 23 * 5, 1, 62 + 23 * 5, 23) },
        { 8, CRect(176, 1, 184, 23) },
        { 12, CRect(176 + 7 * 4, 1, 184 + 7 * 4, 23) },
    };
    for (const Case& c : cases) {
        CRect rect;
        m_bar->GetItemRect(c.index, &rect);
        EXPECT_EQ(rect, c.rect) << c.index;
    }
    CRect bar;
    m_bar->GetWindowRect(&bar);
    EXPECT_EQ(bar, CRect(0, 0, 300, 24));

    UINT id, style;
    int image;
    m_bar->GetButtonInfo(5, id, style, image);
    EXPECT_EQ(id, 32771u);
    EXPECT_EQ(style & TBBS_SEPARATOR, 0u);
    EXPECT_EQ(image, 4); // the fifth button takes the fifth image
    m_bar->GetButtonInfo(1, id, style, image);
    EXPECT_EQ(style & TBBS_SEPARATOR, (UINT)TBBS_SEPARATOR);
    EXPECT_EQ(image, 8);
    EXPECT_EQ(m_bar->CommandToIndex(57633), 7);
    EXPECT_EQ(m_bar->CommandToIndex(4242), -1);
}

TEST_F(ToolBarTest, SetButtonInfoReplacesOneElementInPlace)
{
    m_bar->SetButtonInfo(3, 0, TBBS_SEPARATOR, 23);
    m_bar->SetButtonInfo(2, 32775, TBBS_BUTTON, 9);
    UINT id, style;
    int image;
    m_bar->GetButtonInfo(3, id, style, image);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(style, (UINT)TBBS_SEPARATOR);
    EXPECT_EQ(image, 23);
    m_bar->GetButtonInfo(2, id, style, image);
    EXPECT_EQ(id, 32775u);
    EXPECT_EQ(image, 9);
    m_bar->GetButtonInfo(4, id, style, image);
    EXPECT_EQ(id, 32773u);
    EXPECT_EQ(image, 3);

    CRect rect;
    m_bar->GetItemRect(3, &rect);
    EXPECT_EQ(rect, CRect(61, 1, 84, 23));
    m_bar->GetItemRect(4, &rect);
    EXPECT_EQ(rect.left, 83); // w - 1 after a separator of width w
    EXPECT_EQ(m_bar->GetCount(), 13);
}

TEST_F(ToolBarTest, ButtonsShowTheirImageInButtonColours)
{
    size_t dcs = liveHandles(kernel::HandleKind::DC);
    size_t brushes = liveHandles(kernel::HandleKind::Brush);
    m_bar->Invalidate();
    idle();
    EXPECT_EQ(liveHandles(kernel::HandleKind::DC), dcs);
    EXPECT_EQ(liveHandles(kernel::HandleKind::Brush), brushes);
    // Element 0, image 0, at x 8..31, y 1..22: its image starts at (12, 4).
    EXPECT_EQ(pixel(8, 1), Face); // the frame leaves the corners out
    EXPECT_EQ(pixel(9, 1), Text); // frame
    EXPECT_EQ(pixel(9, 2), Highlight);
    EXPECT_EQ(pixel(30, 21), Shadow);
    EXPECT_EQ(pixel(12, 4), Text); // black of the image: button text colour
    EXPECT_EQ(pixel(13, 4), Shadow);
    EXPECT_EQ(pixel(14, 4), Highlight);
    EXPECT_EQ(pixel(15, 4), Red); // other colours stay
    EXPECT_EQ(pixel(16, 4), Face);
    EXPECT_EQ(pixel(5, 10), Face); // the bar's background
    EXPECT_EQ(pixel(150, 23), Text); // the border line along the bottom edge
}

TEST_F(ToolBarTest, UpdatesDrawCheckedAndDisabledButtons)
{
    m_frame->m_bChecked = TRUE;
    m_frame->m_bEnableEraser = FALSE;
    idle();
    UINT styleOfPen = m_bar->GetButtonStyle(2);
    EXPECT_TRUE(styleOfPen & TBBS_CHECKED);
    EXPECT_TRUE(m_bar->GetButtonStyle(4) & TBBS_DISABLED);
    EXPECT_FALSE(m_bar->GetButtonStyle(0) & TBBS_DISABLED); // handler, no update handler
    EXPECT_TRUE(m_bar->GetButtonStyle(3) & TBBS_DISABLED); // 57664: no handler anywhere

    // Checked (element 2 at x 38): sunk with a dithered face, image one pixel on.
    EXPECT_EQ(pixel(39, 2), Shadow);
    uint32_t a = pixel(50, 18), b = pixel(51, 18);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == Face && b == Highlight) || (a == Highlight && b == Face));

    // Disabled (element 4 at x 84, image 2 all grey; element 6 has image 4,
    // which the strip does not hold): use element 5 with image 3 instead.
    m_bar->SetButtonInfo(5, 32771, TBBS_BUTTON | TBBS_DISABLED, 1);
    user::runUntilIdle();
    // Image 1's black square (4..11, 4..10) at element 5 (x 107): shadow,
    // with its highlight copy one pixel down and right.
    int left = 107 + 4, top = 1 + 3;
    EXPECT_EQ(pixel(left + 4, top + 4), Shadow);
    EXPECT_EQ(pixel(left + 12, top + 11), Highlight);
    EXPECT_EQ(pixel(left + 3, top + 3), Face);

    m_frame->m_bChecked = FALSE;
    idle();
    EXPECT_FALSE(m_bar->GetButtonStyle(2) & TBBS_CHECKED);
    EXPECT_EQ(pixel(39, 2), Highlight);
}

// The idle updates keep what the message maps answer for each button, so
// they must ask again when a button takes another command, and still give
// a button without an update handler back the state its handler decides.
TEST_F(ToolBarTest, UpdatesFollowEveryButtonsCurrentCommand)
{
    EXPECT_FALSE(m_bar->GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_TRUE(m_bar->GetButtonStyle(3) & TBBS_DISABLED);

    m_bar->SetButtonInfo(0, 57664, TBBS_BUTTON, 0); // no handler anywhere
    m_bar->SetButtonInfo(3, 32771, TBBS_BUTTON | TBBS_DISABLED, 1); // a handler, no update handler
    m_bar->SetButtonInfo(5, 32768, TBBS_BUTTON, 4); // an update handler that checks it
    m_frame->m_bChecked = TRUE;
    idle();
    EXPECT_TRUE(m_bar->GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_FALSE(m_bar->GetButtonStyle(3) & TBBS_DISABLED);
    EXPECT_TRUE(m_bar->GetButtonStyle(5) & TBBS_CHECKED);

    m_bar->SetButtonStyle(3, TBBS_BUTTON | TBBS_DISABLED | TBBS_PRESSED);
    idle();
    EXPECT_EQ(m_bar->GetButtonStyle(3), (UINT)(TBBS_BUTTON | TBBS_PRESSED));

    const UINT others[] = { 32773, 57664 };
    m_frame->m_bEnableEraser = FALSE;
    ASSERT_TRUE(m_bar->SetButtons(others, 2));
    idle();
    EXPECT_TRUE(m_bar->GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_TRUE(m_bar->GetButtonStyle(1) & TBBS_DISABLED);
    m_frame->m_bEnableEraser = TRUE;
    idle();
    EXPECT_FALSE(m_bar->GetButtonStyle(0) & TBBS_DISABLED);
}

// An update handler may pass the update on along the route: the next
// stop's handler runs then, and neither runs twice in one round, also on
// the rounds where only the update handlers run.
TEST_F(ToolBarTest, AnUpdatePassedOnReachesTheNextHandlerOnce)
{
    const int frameBefore = m_frame->m_nWidthUpdates;
    m_frame->m_bPassWidthOn = TRUE;
    for (int round = 1; round <= 3; ++round) {
        idle();
        EXPECT_EQ(m_frame->m_nWidthUpdates, frameBefore + round);
        EXPECT_EQ(m_app.m_nWidthUpdates, round);
    }
    EXPECT_TRUE(m_bar->GetButtonStyle(5) & TBBS_CHECKED);

    m_frame->m_bPassWidthOn = FALSE;
    idle();
    EXPECT_EQ(m_frame->m_nWidthUpdates, frameBefore + 4);
    EXPECT_EQ(m_app.m_nWidthUpdates, 3);
}

TEST_F(ToolBarTest, CommandGoesOutOnlyWhenReleasedOverThePressedButton)
{
    CPoint pen = centreOf(2);
    CPoint about = centreOf(3);

    pressAt(pen.x, pen.y);
    EXPECT_TRUE(m_bar->GetButtonStyle(2) & TBBS_PRESSED);
    EXPECT_EQ(pixel(39, 2), Shadow); // drawn sunk
    moveTo(pen.x, 60);
    EXPECT_FALSE(m_bar->GetButtonStyle(2) & TBBS_PRESSED);
    EXPECT_EQ(GetCapture(), m_bar->m_hWnd);
    moveTo(pen.x + 1, pen.y);
    EXPECT_TRUE(m_bar->GetButtonStyle(2) & TBBS_PRESSED);
    releaseAt(pen.x + 1, pen.y);
    EXPECT_EQ(m_frame->m_commands, std::vector<UINT> { 32768 });
    EXPECT_FALSE(m_bar->GetButtonStyle(2) & TBBS_PRESSED);
    EXPECT_EQ(GetCapture(), nullptr);

    // Released over another button, or away from the bar: nothing.
    m_frame->m_commands.clear();
    user::advanceClock(1000);
    pressAt(pen.x, pen.y);
    releaseAt(about.x, about.y);
    user::advanceClock(1000);
    pressAt(pen.x, pen.y);
    releaseAt(pen.x, 100);
    EXPECT_TRUE(m_frame->m_commands.empty());
    EXPECT_FALSE(m_bar->GetButtonStyle(2) & TBBS_PRESSED);
}

TEST_F(ToolBarTest, DisabledButtonsAndSeparatorsDoNothing)
{
    m_frame->m_bEnableEraser = FALSE;
    idle();
    CPoint eraser = centreOf(4);
    CPoint separator = centreOf(1);
    clickAt(eraser.x, eraser.y);
    clickAt(separator.x, separator.y);
    EXPECT_TRUE(m_frame->m_commands.empty());
    EXPECT_FALSE(m_bar->GetButtonStyle(4) & TBBS_PRESSED);
    EXPECT_EQ(GetCapture(), nullptr);

    m_frame->m_bEnableEraser = TRUE;
    idle();
    clickAt(eraser.x, eraser.y);
    EXPECT_EQ(m_frame->m_commands, std::vector<UINT> { 32773 });
}

TEST_F(ToolBarTest, SessionHostFindsTheBarFromOutsideTheTask)
{
    HWND bar = m_bar->m_hWnd;
    kernel::TaskScope outside(0);
    auto* found = DYNAMIC_DOWNCAST(CToolBar, AfxFindAttachedWindow(bar));
    EXPECT_EQ(found, m_bar);
    char name[32] = {};
    GetClassName(bar, name, sizeof name);
    EXPECT_STREQ(name, "AfxControlBar");
}
