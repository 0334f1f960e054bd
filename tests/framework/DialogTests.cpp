// Dialogs: modal runs and their results, data exchange in both directions,
// the messages of failed reads and ranges, the owner, and the dialog
// colours of the application.
#include "tests/framework/FrameworkTestSupport.h"

#include <cstring>

using namespace fwtest;

namespace {

// Runs dialogs under injected input and compares their members, results and message boxes with
// what is expected. CFieldsDlg ties its members to controls in DoDataExchange, which fills the
// controls on opening and reads them back on OK. DialogTest supplies the application and a main
// window to own the dialogs. While DoModal blocks, the steps given to runModal act on the open
// window and save what they see in captured locals; the expectations follow after the return.
class CFieldsDlg : public CDialog {
public:
    CFieldsDlg()
        : CDialog(DialogWithFields)
    {
    }

    CScrollBar m_sbWidth;
    // A starting value that the tests do not type in: a 7 still here after a dialog closes shows
    // that the control was not read back.
    UINT m_nWidth = 7;
    BOOL m_bCheck = TRUE;
    // Zero-based place within the radio group, so 1 checks the second button and 0 the first.
    int m_nPoint = 1;
    // Both limits are inclusive. They are members so that a test can widen them before the
    // exchange runs.
    UINT m_nMin = 1, m_nMax = 64;
    bool m_bInitialised = false;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, ScrollId, m_sbWidth);
        DDX_Check(pDX, CheckId, m_bCheck);
        DDX_Radio(pDX, FirstRadioId, m_nPoint);
        DDX_Text(pDX, EditId, m_nWidth);
        // Has to follow the DDX_Text of the same field: the value must be read before it is
        // checked, and a failed check sends the focus back to the control exchanged last.
        DDV_MinMaxUInt(pDX, m_nWidth, m_nMin, m_nMax);
    }
    BOOL OnInitDialog() override
    {
        // Must come first. The base class runs the exchange that attaches m_sbWidth to its
        // control, and the scroll bar calls below need that window.
        CDialog::OnInitDialog();
        m_bInitialised = true;
        m_sbWidth.SetScrollRange(1, 64);
        m_sbWidth.SetScrollPos(static_cast<int>(m_nWidth));
        // TRUE leaves it to the dialog manager to set the initial focus; FALSE would mean that
        // this method had already set it.
        return TRUE;
    }
};

class CPlainDlg : public CDialog {
public:
    CPlainDlg()
        : CDialog(PlainDialog)
    {
    }
};

class DialogTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        bind(m_app);
        // Made with new and not deleted here, because a CFrameWnd deletes itself when its window
        // is destroyed. TearDown therefore calls only DestroyWindow.
        m_main = new CFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(200, 150, 300, 180)));
        m_app.m_pMainWnd = m_main;
        user::runUntilIdle();
    }
    void TearDown() override
    {
        CWnd* main = m_app.m_pMainWnd;
        // Cleared before the window goes, so that the application does not hold a pointer to a
        // frame that has deleted itself. The pointer is null if SetUp stopped before storing it.
        m_app.m_pMainWnd = nullptr;
        if (main)
            main->DestroyWindow();
        FrameworkTest::TearDown();
    }
    // While a message box is open over a dialog, this is the box and not the dialog. Steps must
    // ask again instead of keeping a handle from an earlier step.
    HWND activeDialog() const { return GetActiveWindow(); }
    std::string editText(HWND dialog) const
    {
        char text[64] = {};
        GetDlgItemText(dialog, EditId, text, sizeof text);
        return text;
    }
    void replaceEditText(const std::string& text) { SetDlgItemText(activeDialog(), EditId, text.c_str()); }

    TestApp m_app;
    CFrameWnd* m_main = nullptr;
};

}

TEST_F(DialogTest, OkReadsTheControlsAndEndsWithIdOk)
{
    CFieldsDlg dialog;
    int result = 0;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    std::string shown;
    int shownCheck = -1, shownRadio = -1;
    runModal([&] { result = dialog.DoModal(); },
        {
            [&] {
                HWND box = activeDialog();
                owner = GetWindow(box, GW_OWNER);
                ownerEnabled = IsWindowEnabled(m_main->m_hWnd);
                shown = editText(box);
                shownCheck = IsDlgButtonChecked(box, CheckId);
                shownRadio = IsDlgButtonChecked(box, SecondRadioId);
                // The blanks around the number are skipped when it is read, so the member becomes
                // 42.
                replaceEditText(" 42 ");
                CheckDlgButton(box, CheckId, 0);
                CheckRadioButton(box, FirstRadioId, SecondRadioId, FirstRadioId);
                injectClickButton(box, "OK");
            },
        });
    EXPECT_TRUE(dialog.m_bInitialised);
    EXPECT_EQ(shown, "7");
    EXPECT_EQ(shownCheck, 1);
    EXPECT_EQ(shownRadio, 1);
    EXPECT_EQ(owner, m_main->m_hWnd); // no parent given: the main window owns it
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nWidth, 42u);
    EXPECT_EQ(dialog.m_bCheck, 0);
    EXPECT_EQ(dialog.m_nPoint, 0);
    EXPECT_TRUE(IsWindowEnabled(m_main->m_hWnd));
    // The C++ object outlives its window: after DoModal both the dialog and the attached scroll
    // bar have let go of their handles, while the values read stay in the members.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_sbWidth.m_hWnd, nullptr);
}

TEST_F(DialogTest, CancelAndEscapeEndWithoutReading)
{
    // Zero stands for a click on Cancel, anything else is the key to press. A new dialog for each
    // way keeps the first run from affecting the second.
    for (UINT way : { UINT(0), UINT(VK_ESCAPE) }) {
        CFieldsDlg dialog;
        int result = 0;
        runModal([&] { result = dialog.DoModal(); },
            {
                [&] {
                    replaceEditText("9");
                    if (way)
                        injectKeyStroke(way);
                    else
                        injectClickButton(activeDialog(), "Cancel");
                },
            });
        EXPECT_EQ(result, IDCANCEL);
        // The 9 typed into the edit field is dropped, as only OK copies the controls into the
        // members.
        EXPECT_EQ(dialog.m_nWidth, 7u);
    }
}

TEST_F(DialogTest, EndDialogGivesItsValueToDoModal)
{
    CPlainDlg dialog;
    int result = 0;
    runModal([&] { result = dialog.DoModal(); }, { [&] { dialog.EndDialog(12); } });
    EXPECT_EQ(result, 12);

    CDialog missing(999);
    // No dialog resource has this number, so no window opens and DoModal returns at once. That is
    // why runModal is not needed here.
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, BadEntriesKeepTheDialogOpenWithTheFrameworkMessage)
{
    CFieldsDlg dialog;
    int result = 0;
    std::vector<MessageBoxInfo> boxes;
    std::vector<MessageBoxInfo> rangeBoxes;
    int focusAfter = 0;
    DWORD selection = 0;
    // One DoModal spans all five steps. "abc" fails to parse and 65 exceeds the maximum of 64;
    // each opens a box that the following step closes with Return, leaving the dialog up. Only the
    // last entry, 64, lets OK end it.
    runModal([&] { result = dialog.DoModal(); },
        {
            [&] {
                replaceEditText("abc");
                injectClickButton(activeDialog(), "OK");
            },
            [&] {
                boxes = messageBoxes();
                injectKeyStroke(VK_RETURN);
            },
            [&] {
                focusAfter = GetDlgCtrlID(GetFocus());
                // EM_GETSEL packs the start of the selection into the low word and its end into
                // the high word, so "abc" fully selected gives 0 and 3.
                selection = static_cast<DWORD>(SendDlgItemMessage(activeDialog(), EditId, EM_GETSEL, 0, 0));
                replaceEditText("65");
                injectClickButton(activeDialog(), "OK");
            },
            [&] {
                rangeBoxes = messageBoxes();
                injectKeyStroke(VK_RETURN);
            },
            [&] {
                replaceEditText("64");
                injectClickButton(activeDialog(), "OK");
            },
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nWidth, 64u);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "整数を入力してください。");
    EXPECT_EQ(boxes[0].caption, AppTitle);
    EXPECT_EQ(boxes[0].buttons, std::vector<std::string> { "OK" });
    EXPECT_FALSE(boxes[0].hasIcon);
    EXPECT_EQ(focusAfter, EditId);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 3); // the whole text selected

    ASSERT_EQ(rangeBoxes.size(), 1u);
    EXPECT_EQ(rangeBoxes[0].text, "1 から 64 迄の整数を入力してください。");
    EXPECT_TRUE(rangeBoxes[0].hasIcon);
}

TEST_F(DialogTest, UnsignedTextAcceptsBlanksAndSixteenBits)
{
    struct Case {
        const char* text;
        bool accepted;
        UINT value;
    };
    // Blanks may surround the digits but not split them, and a plus sign is allowed. 65535 is the
    // largest 16-bit value, so 65536 is the first number refused for its size.
    const Case cases[] = {
        { "0", true, 0 },
        { "  12\t", true, 12 },
        { "+5", true, 5 },
        { "65535", true, 65535 },
        { "65536", false, 0 },
        { "-1", false, 0 },
        { "", false, 0 },
        { "1 2", false, 0 },
        { "0x10", false, 0 },
        { "99999999999", false, 0 },
    };
    CFieldsDlg dialog;
    // Opens the range to all 16-bit values, so that a refusal below comes from reading the text
    // and not from the range check.
    dialog.m_nMax = 65535;
    dialog.m_nMin = 0;
    // Created modeless, so UpdateData can be called for one case after another on the same window
    // without closing it.
    ASSERT_TRUE(dialog.Create(DialogWithFields));
    for (const Case& c : cases) {
        SetDlgItemText(dialog.m_hWnd, EditId, c.text);
        // Put back before each case so that a value read by the previous one cannot pass for this
        // one.
        dialog.m_nWidth = 7;
        BOOL read = TRUE;
        int boxes = 0;
        if (c.accepted) {
            read = dialog.UpdateData(TRUE);
        } else {
            // A refused text opens a message box inside UpdateData, which returns only when the
            // box is closed. An accepted text opens none, so the branch above calls it directly.
            runModal([&] { read = dialog.UpdateData(TRUE); },
                {
                    [&] {
                        boxes = static_cast<int>(messageBoxes().size());
                        injectKeyStroke(VK_RETURN);
                    },
                });
        }
        EXPECT_EQ(read, c.accepted ? TRUE : FALSE) << c.text;
        EXPECT_EQ(boxes, c.accepted ? 0 : 1) << c.text;
        if (c.accepted) {
            EXPECT_EQ(dialog.m_nWidth, c.value) << c.text;
        }
    }
    dialog.DestroyWindow();
}

TEST_F(DialogTest, DialogsAndMessageBoxesTakeTheApplicationColours)
{
    m_app.SetDialogBkColor(RGB(0, 0, 255), RGB(255, 255, 0));
    CPlainDlg dialog;
    uint32_t dialogGround = 0, boxGround = 0;
    runModal([&] { dialog.DoModal(); },
        {
            [&] {
                RECT client;
                HWND box = activeDialog();
                GetClientRect(box, &client);
                // Right and bottom are one past the last client pixel; three less lands just
                // inside the corner, on bare background.
                POINT at { static_cast<int16_t>(client.right - 3), static_cast<int16_t>(client.bottom - 3) };
                ClientToScreen(box, &at);
                dialogGround = pixel(at.x, at.y);
                // This step stays blocked here while the next one samples and closes the message
                // box. The third step then closes the dialog itself.
                AfxMessageBox("note", MB_ICONINFORMATION);
            },
            [&] {
                HWND box = activeDialog();
                RECT client;
                GetClientRect(box, &client);
                POINT at { 2, 2 };
                ClientToScreen(box, &at);
                boxGround = pixel(at.x, at.y);
                injectKeyStroke(VK_RETURN);
            },
            [&] { injectKeyStroke(VK_RETURN); },
        });
    // The blue of RGB(0, 0, 255) is 0xFF0000 as a COLORREF, but pixel gives red in the high byte
    // and blue in the low one.
    EXPECT_EQ(dialogGround, 0x0000FFu);
    EXPECT_EQ(boxGround, 0x0000FFu);
}
