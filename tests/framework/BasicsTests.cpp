// Strings, rectangles, word arrays, the application's profile and
// resource functions, message boxes and the wait cursor.
#include "tests/framework/FrameworkTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace fwtest;

// Checks the string, rectangle and word array classes on plain values, then the services of the
// application object through a fixture. AppServicesTest binds a TestApp and points the Windows
// directory at a temporary folder of its own, so profile entries are written and read back there.
// A call that blocks on a message box goes to runModal with steps that act on the open box; they
// copy what they see into locals, which are checked once the call has returned.
TEST(StringTest, PiecesFindAndBuffers)
{
    CString s("ORVEN.INI");
    struct Case {
        CString piece;
        const char* expected;
    };
    // Counts and positions outside the text are clipped, not refused: Left(99) of nine characters
    // gives all nine, while Left(-1) and Mid(20) give an empty string. Positions count from zero,
    // so Mid(6) skips "ORVEN.".
    const Case cases[] = {
        { s.Left(5), "ORVEN" },
        { s.Right(3), "INI" },
        { s.Mid(6), "INI" },
        { s.Mid(2, 3), "VEN" },
        { s.Left(99), "ORVEN.INI" },
        { s.Left(-1), "" },
        { s.Mid(20), "" },
        { s.Right(0), "" },
        { CString("a") + "b" + CString('c', 2), "abcc" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.piece, c.expected);
    EXPECT_EQ(s.Find('.'), 5);
    EXPECT_EQ(s.Find("INI"), 6);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_TRUE(s == "ORVEN.INI");
    EXPECT_TRUE(s != "orven.ini");
    EXPECT_EQ(s.CompareNoCase("orven.ini"), 0);

    CString u("整数");
    EXPECT_EQ(u.GetLength(), 6); // bytes of UTF-8

    CString b;
    char* buffer = b.GetBuffer(16);
    strcpy(buffer, "abc");
    // Writing through the raw buffer does not tell the string its new length. ReleaseBuffer
    // without an argument measures up to the terminating zero, here 3.
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 3);
    buffer = b.GetBuffer(10);
    // An explicit length cuts the text instead of measuring it. Nothing was written since
    // GetBuffer(10), so this also needs the earlier "abc" to survive that call.
    b.ReleaseBuffer(2);
    EXPECT_STREQ(b, "ab");
}

TEST(RectTest, ArithmeticInSixteenBits)
{
    CRect a(0, 0, 10, 10), b(5, 5, 20, 8);
    CRect c;
    EXPECT_TRUE(c.IntersectRect(&a, &b));
    // The larger of the left and top edges and the smaller of the right and bottom ones: max(0,
    // 5), max(0, 5), min(10, 20), min(10, 8).
    EXPECT_EQ(c, CRect(5, 5, 10, 8));
    // Right and bottom edges lie outside a rectangle. With x running from 0 to 9 in a, one that
    // starts at 10 only touches it, and the failed call also clears c.
    EXPECT_FALSE(c.IntersectRect(&a, CRect(10, 0, 20, 10)));
    EXPECT_TRUE(c.IsRectNull());
    EXPECT_TRUE(c.UnionRect(&a, &b));
    EXPECT_EQ(c, CRect(0, 0, 20, 10));
    EXPECT_TRUE(a.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(a.PtInRect(CPoint(10, 9)));
    a.InflateRect(2, 1);
    EXPECT_EQ(a, CRect(-2, -1, 12, 11));
    EXPECT_EQ(a.Width(), 14);
    // 32760 + 10 is 32770, which less 65536 gives -32766; likewise 32777 becomes -32759.
    EXPECT_EQ(CRect(32760, 0, 32767, 1) + CPoint(10, 0), CRect(-32766, 0, -32759, 1)); // wraps as 16 bits
    CRect topLeft(1, 2, 3, 4);
    // TopLeft gives a reference into the rectangle, so assigning to it moves left and top alone.
    // Nothing is put back in order, though left 7 now exceeds right 3.
    topLeft.TopLeft() = CPoint(7, 8);
    EXPECT_EQ(topLeft, CRect(7, 8, 3, 4));
}

TEST(WordArrayTest, GrowsEmptiesAndGuardsItsEnds)
{
    CWordArray ids;
    ids.SetSize(0);
    EXPECT_EQ(ids.GetSize(), 0);
    // Add returns the index of the new word, not the count. Values from 32768 up would come back
    // negative if the words were signed.
    EXPECT_EQ(ids.Add(32768), 0);
    EXPECT_EQ(ids.Add(32782), 1);
    EXPECT_EQ(ids[1], 32782);
    ids[0] = 32773;
    EXPECT_EQ(ids.GetAt(0), 32773);
    EXPECT_EQ(ids.GetAt(5), 0);
    EXPECT_EQ(ids.GetAt(-1), 0);
    ids.SetSize(4);
    EXPECT_EQ(ids.GetAt(3), 0);
    ids.RemoveAll();
    EXPECT_EQ(ids.GetSize(), 0);
}

namespace {

class AppServicesTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        bind(m_app);
        m_dir = std::filesystem::temp_directory_path()
            / ("orven-profile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-"
                + std::to_string(::getpid()));
        // A folder left under the same test name and process id could hold entries that hide the
        // defaults expected below.
        std::filesystem::remove_all(m_dir);
        ASSERT_TRUE(kernel::setWindowsDirectory(m_dir.string()));
    }
    void TearDown() override
    {
        FrameworkTest::TearDown();
        std::filesystem::remove_all(m_dir);
    }
    TestApp m_app;
    std::filesystem::path m_dir;
};

}

TEST_F(AppServicesTest, ProfileFunctionsUseThePrivateFile)
{
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Size", 3), 3u);
    EXPECT_STREQ(m_app.GetProfileString("Settings", "Color", "000000"), "000000");
    EXPECT_TRUE(m_app.WriteProfileInt("Settings", "Version", 310));
    EXPECT_TRUE(m_app.WriteProfileInt("Settings", "Position", -5));
    EXPECT_TRUE(m_app.WriteProfileString("Settings", "Color", "0000ff"));
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Version", 0), 310u);
    EXPECT_STREQ(m_app.GetProfileString("Settings", "Color"), "0000ff");

    // Reads the file directly, not through the profile functions, to show that the negative number
    // reached the disk as signed text.
    std::ifstream in(m_dir / "FWTEST.INI");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Position=-5"), std::string::npos);
}

TEST_F(AppServicesTest, ResourcesAndMessageBoxesOfTheProgram)
{
    CString title;
    EXPECT_TRUE(title.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_EQ(title, AppTitle);
    // A failed load also empties the string, which still held the title from the load before.
    EXPECT_FALSE(title.LoadString(4321));
    EXPECT_TRUE(title.IsEmpty());
    EXPECT_EQ(AfxGetResourceHandle(), instance());
    EXPECT_EQ(AfxGetApp(), &m_app);

    std::vector<MessageBoxInfo> boxes;
    int answer = 0;
    runModal([&] { answer = AfxMessageBox("メモリが不足です", MB_ICONINFORMATION); },
        {
            [&] {
                boxes = messageBoxes();
                injectKeyStroke(VK_RETURN);
            },
        });
    EXPECT_EQ(answer, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, AppTitle);
    EXPECT_EQ(boxes[0].text, "メモリが不足です");
    EXPECT_TRUE(boxes[0].hasIcon);

    runModal([&] { answer = AfxMessageBox(AFX_IDS_APP_TITLE, MB_YESNO); },
        {
            [&] {
                boxes = messageBoxes();
                // The box must survive this key, because the next step clicks "No" in the window
                // recorded here.
                injectKeyStroke(VK_ESCAPE); // a yes-or-no box cannot be escaped
            },
            [&] { injectClickButton(boxes[0].window, "No"); },
        });
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(boxes[0].text, AppTitle);
}

TEST_F(AppServicesTest, WaitCursorShowsWhileHeld)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    m_app.BeginWaitCursor();
    EXPECT_EQ(user::cursorState().shapeName, "wait");
    // Calls nest: after two begins and one end the wait shape stays, and the last matching end
    // brings back the arrow set beforehand.
    m_app.BeginWaitCursor();
    m_app.EndWaitCursor();
    EXPECT_EQ(user::cursorState().shapeName, "wait");
    m_app.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    m_app.EndWaitCursor(); // one too many changes nothing
    EXPECT_EQ(GetCursor(), arrow);
}
