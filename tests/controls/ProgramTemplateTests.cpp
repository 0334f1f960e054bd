// The dialog manager with the templates that the program ships.
#include "res/OrvenResources.h"
#include "res/resource.h"
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    // Set when a dialog starts, so that the steps can reach it. It keeps the old handle after the
    // dialog ends and is of use only while one is running.
    HWND g_dialog = nullptr;

    // Ends the dialog with the id of the button chosen, which makes that id the result of run.
    // Clicks on other controls are taken as handled but do nothing, so the dialog stays open. TRUE
    // for WM_INITDIALOG leaves the first focus to the dialog manager.
    BOOL endingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
    {
        if (message == WM_INITDIALOG) {
            g_dialog = dialog;
            return TRUE;
        }
        // BN_CLICKED is zero, so commands that the dialog manager makes from Enter and Escape,
        // whose high word is zero, pass this test as well as real clicks.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            WORD id = LOWORD(wParam);
            if (id == IDOK || id == IDCANCEL || id == IDC_CONFIRM)
                EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    }

    class ProgramTemplateTest : public ControlsTest {
    protected:
        void SetUp() override
        {
            useScreen(640, 480);
            // The module is registered before a task is started under its name. The task's own
            // function does nothing: the task is wanted for its instance handle, through which the
            // dialog templates are found.
            kernel::registerModule(orvenResources());
            uint32_t task = kernel::startTask(
                "orven", [](HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }, SW_SHOW, kernel::TaskLifetime::Resident);
            m_instance = kernel::taskById(task)->instance;
            m_owner = CreateWindow("ControlsTestParent", "ORVEN", WS_POPUP | WS_VISIBLE, 0, 0, 100, 24, nullptr,
                nullptr, nullptr, nullptr);
            user::runUntilIdle();
        }

        // Returns the id given to EndDialog. As with other modal calls, the last step must end the
        // dialog.
        int run(int templateId, std::vector<std::function<void()>> steps)
        {
            return runModal(
                [&] { return DialogBoxParam(m_instance, MAKEINTRESOURCE(templateId), m_owner, endingProc, 0); },
                std::move(steps));
        }

        HINSTANCE m_instance = nullptr;
    };

    TEST_F(ProgramTemplateTest, EnterAndEscapeEndEachDialogAsTheProgramExpects)
    {
        struct Case {
            int templateId;
            int onEnter;
            int onEscape; // 0: a beep, the dialog stays
        };
        // Enter presses the default button, which in IDD_OPERATION is IDC_CONFIRM and not IDOK.
        // The last two dialogs give no result for Escape.
        const Case cases[] = {
            { IDD_ABOUTBOX, IDOK, IDCANCEL },
            { IDD_OPERATION, IDC_CONFIRM, IDCANCEL },
            { IDD_CUTOUT, IDOK, 0 },
            { IDD_PEN_WIDTH, IDOK, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.templateId);
            EXPECT_EQ(run(c.templateId, { [this] { injectKeyStroke(VK_RETURN); } }), c.onEnter);
            // Taken after the run with Enter, so that beeps from that run are not counted.
            int beeps = user::beepCount();
            if (c.onEscape) {
                EXPECT_EQ(run(c.templateId, { [this] { injectKeyStroke(VK_ESCAPE); } }), c.onEscape);
            } else {
                // Escape and the posted close command must each beep and leave the dialog up.
                // Enter then has to end it with IDOK, which shows that neither of them did.
                EXPECT_EQ(run(c.templateId,
                              {
                                  [this] { injectKeyStroke(VK_ESCAPE); },
                                  [] { PostMessage(g_dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
                                  [this] { injectKeyStroke(VK_RETURN); },
                              }),
                    IDOK);
                EXPECT_EQ(user::beepCount(), beeps + 2);
            }
        }
    }

    TEST_F(ProgramTemplateTest, TheEdgeRadioButtonsFormAGroupWithoutTheScrollBar)
    {
        std::vector<int> focus;
        // The starting values are the opposite of those expected at the end, so the test fails if
        // the step that reads the buttons does not run.
        UINT topChecked = 1, bottomChecked = 0;
        run(IDD_OPERATION,
            {
                [&] {
                    focus.push_back(GetDlgCtrlID(GetFocus()));
                    // The top button is checked by hand first. Down then has to move both the
                    // focus and the check mark to the bottom button, and a second Down has to wrap
                    // to the top one instead of going on to the scroll bar.
                    CheckRadioButton(g_dialog, IDC_POINT_TOP, IDC_POINT_BOTTOM, IDC_POINT_TOP);
                },
                [this] { injectKeyStroke(VK_DOWN); },
                [&] {
                    focus.push_back(GetDlgCtrlID(GetFocus()));
                    topChecked = IsDlgButtonChecked(g_dialog, IDC_POINT_TOP);
                    bottomChecked = IsDlgButtonChecked(g_dialog, IDC_POINT_BOTTOM);
                },
                [this] { injectKeyStroke(VK_DOWN); },
                [&] { focus.push_back(GetDlgCtrlID(GetFocus())); },
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(focus, (std::vector<int> { IDC_POINT_TOP, IDC_POINT_BOTTOM, IDC_POINT_TOP }));
        EXPECT_EQ(topChecked, 0u);
        EXPECT_EQ(bottomChecked, 1u);
    }

    TEST_F(ProgramTemplateTest, TheAboutBoxIconIsTheProgramIcon)
    {
        // Starts out empty, so a dialog without an icon control fails the size checks below.
        RECT icon {};
        run(IDD_ABOUTBOX,
            {
                [&] {
                    for (HWND child = GetWindow(g_dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                        if (SendMessage(child, STM_GETICON, 0, 0))
                            GetWindowRect(child, &icon);
                    }
                },
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(icon.right - icon.left, 32);
        EXPECT_EQ(icon.bottom - icon.top, 32);
    }

}

}
