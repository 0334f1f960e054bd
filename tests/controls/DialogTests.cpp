/*
 * Exercises the dialog manager with templates built in memory: keyboard navigation, default
 * buttons, cancelling, ownership, placement, item integers and colours. The fixture registers
 * three variants of one form, and run opens one modally while input steps are fed whenever its
 * loop is idle. formProc notes the dialog handle and the clicked ids in a shared log, through
 * which the steps find the open dialog. As the dialog is gone once run returns, steps save what
 * they see in local variables for the test to compare afterwards. Tests with a modeless dialog
 * create and destroy it themselves.
 */
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    // The 16-bit base type matches the id parameter of item. The radio ids must stay consecutive,
    // because CheckRadioButton is given them as a range.
    enum : int16_t { Name = 10, Apply = 20, Check = 30, RadioA = 40, RadioB = 41, RadioC = 42, Off = 50, Label = 60 };

    // An edit, OK (the default button), Cancel, a check box, a group of three
    // radio buttons closed by a label, and a disabled button.
    kernel::DialogTemplate formTemplate()
    {
        kernel::DialogTemplate t;
        // WS_VISIBLE is left out, so a modeless dialog made from this template stays hidden unless
        // the test adds the bit.
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.caption = "Form";
        t.x = 10;
        t.y = 5;
        t.cx = 120;
        t.cy = 80;
        // The order is the tab order, and tests also pick items by index: 2 is Cancel, 3 is Apply
        // and 4 is Check. WS_GROUP on A opens the radio group and WS_GROUP on the label ends it.
        t.items = {
            item("EDIT", "text", Name, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 4, 60, 12),
            item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 4, 40, 14),
            item("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 20, 40, 14),
            item("BUTTON", "Apply", Apply, BS_PUSHBUTTON | WS_TABSTOP, 70, 36, 40, 14),
            item("BUTTON", "Check", Check, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 10),
            item("BUTTON", "A", RadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 32, 30, 10),
            item("BUTTON", "B", RadioB, BS_AUTORADIOBUTTON, 4, 44, 30, 10),
            item("BUTTON", "C", RadioC, BS_AUTORADIOBUTTON, 4, 56, 30, 10),
            item("STATIC", "label", Label, SS_LEFT | WS_GROUP, 40, 56, 30, 8),
            item("BUTTON", "Off", Off, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 70, 52, 40, 14),
        };
        return t;
    }

    // Carries settings into formProc and observations out of it, since a dialog procedure has no
    // access to the fixture.
    struct DialogLog {
        // Ids of clicked controls in order, including clicks that leave the dialog open.
        std::vector<int> commands;
        HWND dialog = nullptr;
        // TRUE lets the dialog manager set the first focus; FALSE keeps the focus the procedure
        // has set.
        BOOL initialAnswer = TRUE;
        // Id of the control to focus during initialisation, or 0 to leave the focus alone.
        int focusOnInit = 0;
        // Result to end with during initialisation. Negative means do not end, so 0 remains usable
        // as a result.
        int endOnInit = -1;
    };

    DialogLog& dialogLog()
    {
        static DialogLog log;
        return log;
    }

    BOOL formProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG:
            dialogLog().dialog = dialog;
            if (dialogLog().endOnInit >= 0)
                EndDialog(dialog, dialogLog().endOnInit);
            if (dialogLog().focusOnInit)
                SetFocus(GetDlgItem(dialog, dialogLog().focusOnInit));
            return dialogLog().initialAnswer;
        // Private message that opens a message box from inside the dialog, so that a second modal
        // loop runs within the first.
        case WM_USER + 5:
            MessageBox(dialog, "A question", "Form", MB_OK);
            return TRUE;
        case WM_COMMAND:
            // BN_CLICKED is 0, so this drops the edit's notifications, whose codes are not 0, and
            // keeps button clicks and the commands made from Enter and Escape.
            if (HIWORD(wParam) != BN_CLICKED)
                return TRUE;
            dialogLog().commands.push_back(LOWORD(wParam));
            // The id doubles as the dialog's result, which is how tests tell which button ended
            // it. The check box and radio buttons are logged but do not close the form.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == Apply)
                EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    }

    class DialogTest : public ControlsTest {
    protected:
        // Replaces the base SetUp instead of extending it, so the session starts once, directly at
        // 640 x 480.
        void SetUp() override
        {
            useScreen(640, 480);
            // The log is static, so settings such as endOnInit would otherwise carry over into the
            // next test.
            dialogLog() = {};
            kernel::DialogTemplate withoutCancel = formTemplate();
            // Index 2 is the Cancel button in formTemplate, here and in the disabled variant
            // below.
            withoutCancel.items.erase(withoutCancel.items.begin() + 2);
            kernel::DialogTemplate cancelDisabled = formTemplate();
            cancelDisabled.items[2].style |= WS_DISABLED;
            m_instance = instanceWith({ { 1, formTemplate() }, { 2, withoutCancel }, { 3, cancelDisabled } });
            // The owner stands away from the screen corner, so owner-relative and screen-relative
            // placement give different results.
            m_owner = CreateWindow("ControlsTestParent", "owner", WS_POPUP | WS_VISIBLE, 40, 30, 100, 60, nullptr,
                nullptr, nullptr, nullptr);
            user::runUntilIdle();
        }

        // Uses the current m_instance, so a test can swap in its own templates before calling it.
        // The result is the value passed to EndDialog.
        int run(int templateId, std::vector<std::function<void()>> steps)
        {
            return runModal(
                [&] { return DialogBoxParam(m_instance, MAKEINTRESOURCE(templateId), m_owner, formProc, 0); },
                std::move(steps));
        }

        // Looks the control up in the most recently initialised dialog, so it must be called while
        // that dialog is open. It also hides the free function item, which tests reach as
        // test::item.
        static HWND item(int id) { return GetDlgItem(dialogLog().dialog, id); }
        static int focusedId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
        // The low four bits of a button's style hold its type; the other bits, such as WS_TABSTOP,
        // have to be masked off before comparing.
        static bool isDefault(int id) { return (styleOf(item(id)) & 0x0F) == BS_DEFPUSHBUTTON; }

        HINSTANCE m_instance = nullptr;
    };

    TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsInTemplateOrder)
    {
        std::vector<int> forwards, backwards;
        // Builds a step that appends the focused id to the given list when it runs, not when the
        // steps are put together.
        auto note = [](std::vector<int>& into) { return [&into] { into.push_back(focusedId()); }; };
        std::vector<std::function<void()>> steps { note(forwards) };
        // Six tabs plus the note taken before them give seven entries, the last one showing the
        // wrap from the radio group back to the edit.
        for (int i = 0; i < 6; ++i) {
            steps.push_back([this] { injectKeyStroke(VK_TAB); });
            steps.push_back(note(forwards));
        }
        // Starts from the edit again, so the first step back wraps to the radio group and the
        // second reaches the check box.
        for (int i = 0; i < 2; ++i) {
            steps.push_back([this] { injectKeyStroke(VK_TAB, true); });
            steps.push_back(note(backwards));
        }
        steps.push_back([this] { injectKeyStroke(VK_ESCAPE); });
        EXPECT_EQ(run(1, steps), IDCANCEL);
        // The disabled button and the radio buttons after the first are no stops.
        EXPECT_EQ(forwards, (std::vector<int> { Name, IDOK, IDCANCEL, Apply, Check, RadioA, Name }));
        EXPECT_EQ(backwards, (std::vector<int> { RadioA, Check }));
    }

    TEST_F(DialogTest, TheFirstFocusSelectsTheEditsTextUnlessInitialisationChoseItsOwn)
    {
        std::pair<int, int> selection;
        int focus = 0;
        auto look = [&] {
            focus = focusedId();
            // EM_GETSEL packs the start into the low word and the end into the high word. With all
            // four characters of the edit selected that is 0 and 4.
            auto s = static_cast<DWORD>(SendMessage(item(Name), EM_GETSEL, 0, 0));
            selection = { LOWORD(s), HIWORD(s) };
        };
        run(1, { look, [this] { injectKeyStroke(VK_ESCAPE); } });
        EXPECT_EQ(focus, Name);
        EXPECT_EQ(selection, std::make_pair(0, 4));

        // The second run reuses the log with the focus moved by the procedure itself. The edit
        // never gets the first focus, so its selection stays empty.
        dialogLog().initialAnswer = FALSE;
        dialogLog().focusOnInit = Check;
        run(1, { look, [this] { injectKeyStroke(VK_ESCAPE); } });
        EXPECT_EQ(focus, Check);
        EXPECT_EQ(selection, std::make_pair(0, 0));
    }

    TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndCheckTheRadioButtons)
    {
        std::vector<std::pair<int, UINT>> seen; // focus, checked radio
        auto note = [&] {
            UINT checked = 0;
            // Keeps the id of the checked button, or 0 if none is checked, so the pairs show that
            // focus and check mark move together.
            for (int id : { RadioA, RadioB, RadioC })
                checked = IsDlgButtonChecked(dialogLog().dialog, id) ? id : checked;
            seen.emplace_back(focusedId(), checked);
        };
        // Down and Right step forwards, Up steps backwards. From A the path is B, C, round to A,
        // and back round to C, without touching controls outside the group.
        run(1,
            {
                [this] { SetFocus(item(RadioA)); },
                [this] { injectKeyStroke(VK_DOWN); },
                note,
                [this] { injectKeyStroke(VK_RIGHT); },
                note,
                [this] { injectKeyStroke(VK_DOWN); }, // past the label, back to the first
                note,
                [this] { injectKeyStroke(VK_UP); },
                note,
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(seen,
            (std::vector<std::pair<int, UINT>> {
                { RadioB, RadioB }, { RadioC, RadioC }, { RadioA, RadioA }, { RadioC, RadioC } }));
    }

    TEST_F(DialogTest, TabbingIntoARadioGroupLandsOnItsCheckedButton)
    {
        int focus = 0;
        run(1,
            {
                [this] {
                    // With B checked, Tab from the check box must skip A, although A comes first
                    // in the template and is the one with WS_TABSTOP.
                    CheckRadioButton(dialogLog().dialog, RadioA, RadioC, RadioB);
                    SetFocus(item(Check));
                },
                [this] { injectKeyStroke(VK_TAB); },
                [&] { focus = focusedId(); },
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(focus, RadioB);
    }

    TEST_F(DialogTest, EnterPressesTheDefaultOrTheFocusedPushButton)
    {
        EXPECT_EQ(run(1, { [this] { injectKeyStroke(VK_RETURN); } }), IDOK);
        // TRUE tells WM_NEXTDLGCTL that wParam is a control handle. The dialog manager then moves
        // the default button along with the focus, which a bare SetFocus does not. The handle is
        // looked up when the step runs, because no dialog exists while the list is built.
        auto focus = [](int id) {
            return [id] { SendMessage(dialogLog().dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(id)), TRUE); };
        };
        EXPECT_EQ(run(1, { focus(Apply), [this] { injectKeyStroke(VK_RETURN); } }), Apply);
        // From a check box Enter goes to the default button again.
        EXPECT_EQ(run(1, { focus(Apply), focus(Check), [this] { injectKeyStroke(VK_RETURN); } }), IDOK);
        // A push button that got the focus without the dialog manager is not the default.
        EXPECT_EQ(run(1, { [] { SetFocus(item(Apply)); }, [this] { injectKeyStroke(VK_RETURN); } }), IDOK);
    }

    TEST_F(DialogTest, TheDefaultButtonFollowsTheFocus)
    {
        std::vector<std::pair<bool, bool>> seen; // OK default, Apply default
        auto note = [&] { seen.emplace_back(isDefault(IDOK), isDefault(Apply)); };
        // Three tabs lead from the edit over OK and Cancel to Apply, which becomes the default.
        // The fourth reaches the check box, which cannot be a default button, so OK takes the role
        // back.
        run(1,
            {
                note,
                [this] { injectKeyStroke(VK_TAB); }, // OK
                [this] { injectKeyStroke(VK_TAB); }, // Cancel
                [this] { injectKeyStroke(VK_TAB); }, // Apply
                note,
                [this] { injectKeyStroke(VK_TAB); }, // the check box
                note,
                [this] { injectClickOn(item(Apply)); },
            });
        EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>> { { true, false }, { false, true }, { true, false } }));
        EXPECT_EQ(dialogLog().commands, (std::vector<int> { Apply }));
    }

    TEST_F(DialogTest, EscapeAndCloseCancelUnlessTheCancelButtonIsDisabled)
    {
        struct Case {
            int templateId;
            bool beeps;
        };
        // Template 2 has no Cancel button at all and still ends with IDCANCEL. Template 3 has a
        // disabled one, which makes the dialog beep and stay open.
        const Case cases[] = { { 1, false }, { 2, false }, { 3, true } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.templateId);
            for (bool useClose : { false, true }) {
                // The count keeps running across dialogs, so it is read before each run and only
                // the difference is checked.
                int beeps = user::beepCount();
                std::vector<std::function<void()>> steps {
                    [&] {
                        if (useClose)
                            PostMessage(dialogLog().dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                        else
                            injectKeyStroke(VK_ESCAPE);
                    },
                };
                // The refused cancel leaves the dialog open, so another step has to end it;
                // runModal fails a test whose dialog outlives its steps.
                if (c.beeps) {
                    steps.push_back([this] { injectClickOn(item(IDOK)); });
                }
                EXPECT_EQ(run(c.templateId, steps), c.beeps ? IDOK : IDCANCEL);
                EXPECT_EQ(user::beepCount(), beeps + (c.beeps ? 1 : 0)) << useClose;
            }
        }
    }

    TEST_F(DialogTest, TheOwnerIsDisabledAndLosesItsCaptureWhileTheDialogRuns)
    {
        SetCapture(m_owner);
        SetActiveWindow(m_owner);
        // The starting values are the opposite of what is expected, so the test fails if the
        // observing step never runs.
        bool enabledDuring = true;
        HWND captureDuring = m_owner, activeDuring = nullptr;
        run(1,
            {
                [&] {
                    enabledDuring = IsWindowEnabled(m_owner);
                    captureDuring = GetCapture();
                    activeDuring = GetActiveWindow();
                },
                [this] { injectKeyStroke(VK_RETURN); },
            });
        EXPECT_FALSE(enabledDuring);
        EXPECT_EQ(captureDuring, nullptr);
        EXPECT_EQ(activeDuring, dialogLog().dialog);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
        EXPECT_EQ(GetActiveWindow(), m_owner);
        // The log still holds the old handle, which must no longer name a window once the modal
        // call has returned.
        EXPECT_FALSE(IsWindow(dialogLog().dialog));
    }

    TEST_F(DialogTest, TheTemplatePlacesTheClientAreaRelativeToTheOwnerOrTheScreen)
    {
        kernel::DialogTemplate screenAligned = formTemplate();
        // DS_ABSALIGN makes the template position count from the screen corner: 10, 30 units
        // become 20, 60 pixels, with no owner offset added.
        screenAligned.style |= DS_ABSALIGN;
        screenAligned.y = 30;
        m_instance = instanceWith({ { 1, formTemplate() }, { 4, screenAligned } });
        // The owner's client area starts at 40, 30; a dialog unit is 2 pixels.
        const std::pair<int, POINT> cases[] = { { 1, { 40 + 20, 30 + 10 } }, { 4, { 20, 60 } } };
        for (auto [templateId, expected] : cases) {
            RECT client {};
            POINT origin { 0, 0 };
            run(templateId,
                {
                    [&] {
                        GetClientRect(dialogLog().dialog, &client);
                        // Maps the client corner to the screen, so the caption and frame do not
                        // enter the comparison. The template's 120 x 80 units are the client size,
                        // 240 x 160 pixels.
                        ClientToScreen(dialogLog().dialog, &origin);
                    },
                    [this] { injectKeyStroke(VK_ESCAPE); },
                });
            EXPECT_EQ(origin.x, expected.x) << templateId;
            EXPECT_EQ(origin.y, expected.y) << templateId;
            EXPECT_EQ(client.right, 240);
            EXPECT_EQ(client.bottom, 160);
        }
    }

    TEST_F(DialogTest, ADialogThatWouldLeaveTheScreenIsMovedOntoIt)
    {
        // From here the client area would start at 620, 460 and, being 240 x 160, reach 860, 620.
        // The dialog has to be moved until its right and bottom edges touch those of the screen.
        MoveWindow(m_owner, 600, 450, 60, 20, TRUE);
        RECT window {};
        run(1,
            {
                [&] { GetWindowRect(dialogLog().dialog, &window); },
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(window.right, 640);
        EXPECT_EQ(window.bottom, 480);
    }

    TEST_F(DialogTest, EndingDuringInitialisationReturnsAtOnce)
    {
        dialogLog().endOnInit = 77;
        // No steps are given, so the dialog has to finish without any input. The owner must be
        // enabled again on this path too.
        EXPECT_EQ(run(1, {}), 77);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
    }

    TEST_F(DialogTest, AQuitEndsTheDialogAndIsPostedAgain)
    {
        // The modal loop takes the quit message, ends the dialog as cancelled and posts the
        // message again for the loop outside it, with exit code 3 still in wParam.
        EXPECT_EQ(run(1, { [] { PostQuitMessage(3); } }), IDCANCEL);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, 3u);
    }

    TEST_F(DialogTest, AMissingTemplateFails)
    {
        // Calls the API directly, since no dialog opens to which steps could be fed. The modal
        // call reports failure as -1, the modeless one as null, and the owner must not be left
        // disabled.
        EXPECT_EQ(DialogBoxParam(m_instance, MAKEINTRESOURCE(99), m_owner, formProc, 0), -1);
        EXPECT_EQ(CreateDialog(m_instance, MAKEINTRESOURCE(99), m_owner, formProc), nullptr);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
    }

    TEST_F(DialogTest, TheDefaultIdCanBeReadAndMoved)
    {
        HWND dialog = CreateDialog(m_instance, MAKEINTRESOURCE(1), m_owner, formProc);
        ASSERT_TRUE(dialog);
        // The answer holds the id in the low word and DC_HASDEFID in the high word, which tells a
        // real id from no default at all.
        EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        // Setting the id must also restyle both buttons, which the two isDefault checks below
        // confirm.
        SendMessage(dialog, DM_SETDEFID, Apply, 0);
        EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(Apply, DC_HASDEFID));
        EXPECT_TRUE(isDefault(Apply));
        EXPECT_FALSE(isDefault(IDOK));
        EXPECT_FALSE(IsWindowVisible(dialog)); // the template has no WS_VISIBLE
        DestroyWindow(dialog);
    }

    TEST_F(DialogTest, AModelessDialogAnswersKeysThroughIsDialogMessage)
    {
        kernel::DialogTemplate t = formTemplate();
        t.style |= WS_VISIBLE;
        HINSTANCE instance = instanceWith({ { 7, t } });
        HWND dialog = CreateDialog(instance, MAKEINTRESOURCE(7), m_owner, formProc);
        ASSERT_TRUE(dialog);
        user::runUntilIdle();
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Name));
        // The key is only queued here, so that the loop below can pass it to IsDialogMessage.
        injectKeyStroke(VK_TAB);
        MSG msg;
        // A modeless dialog has no loop of its own, so the test supplies one. A message that
        // IsDialogMessage has handled must not be dispatched again.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
        DestroyWindow(dialog);
    }

    TEST_F(DialogTest, ItemIntegersAreReadStrictly)
    {
        struct Case {
            const char* text;
            BOOL isSigned;
            BOOL translated;
            UINT value;
        };
        // Values must fit 16 bits: up to 65535 unsigned, -32768 to 32767 signed. Spaces around the
        // number are accepted, but any other stray character, an empty text or a value out of
        // range gives 0 with the flag FALSE.
        const Case cases[] = {
            { "42", FALSE, TRUE, 42 },
            { "  42  ", FALSE, TRUE, 42 },
            { "65535", FALSE, TRUE, 65535 },
            { "65536", FALSE, FALSE, 0 },
            { "-5", FALSE, FALSE, 0 },
            { "-5", TRUE, TRUE, static_cast<UINT>(-5) },
            { "32767", TRUE, TRUE, 32767 },
            { "32768", TRUE, FALSE, 0 },
            { "-32768", TRUE, TRUE, 0x8000 },
            { "", FALSE, FALSE, 0 },
            { " ", FALSE, FALSE, 0 },
            { "12a", FALSE, FALSE, 0 },
            { "1 2", FALSE, FALSE, 0 },
            { "99999999999", FALSE, FALSE, 0 },
        };
        // The item functions need just a parent and a child id, so a plain window serves here in
        // place of a dialog.
        makeParent();
        makeControl("EDIT", "", ES_AUTOHSCROLL, 0, 0, 100, 20, 5);
        for (const Case& c : cases) {
            SetDlgItemText(m_parent, 5, c.text);
            // Neither TRUE nor FALSE, so the check below also shows that the call wrote the flag.
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(m_parent, 5, &translated, c.isSigned), c.value) << c.text;
            EXPECT_EQ(translated, c.translated) << c.text;
        }
        // No control has id 6, so the result is 0, and the flag pointer may be null.
        EXPECT_EQ(GetDlgItemInt(m_parent, 6, nullptr, FALSE), 0u);
        SetDlgItemInt(m_parent, 5, static_cast<UINT>(-12), TRUE);
        char text[16] = {};
        GetDlgItemText(m_parent, 5, text, sizeof text);
        EXPECT_STREQ(text, "-12");
        // Read as signed 16-bit, 65000 would be -536, so this shows that the last argument decides
        // how the value is written.
        SetDlgItemInt(m_parent, 5, 65000, FALSE);
        GetDlgItemText(m_parent, 5, text, sizeof text);
        EXPECT_STREQ(text, "65000");
    }

    TEST_F(DialogTest, DialogUnitsAreTwoPixels)
    {
        RECT rect { 1, 2, 3, 4 };
        MapDialogRect(nullptr, &rect);
        EXPECT_EQ(rect.left, 2);
        EXPECT_EQ(rect.top, 4);
        EXPECT_EQ(rect.right, 6);
        EXPECT_EQ(rect.bottom, 8);
        // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
        // base height: 8 / 4 and 16 / 8 both give 2 pixels.
        EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(8, 16)));
    }

    TEST_F(DialogTest, TheFocusComesBackWhereItWasAfterAMessageBox)
    {
        int focus = 0;
        HWND active = nullptr;
        // The message is posted, so its step returns before the box opens. The next Enter goes to
        // the box, whose loop is then the one running, and the focus is read once the form is
        // active again.
        run(1,
            {
                [this] { injectClickOn(item(Check)); },
                [] { PostMessage(dialogLog().dialog, WM_USER + 5, 0, 0); },
                [this] { injectKeyStroke(VK_RETURN); },
                [&] {
                    focus = focusedId();
                    active = GetActiveWindow();
                },
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(focus, Check);
        EXPECT_EQ(active, dialogLog().dialog);
    }

    BOOL redProc(HWND dialog, UINT message, WPARAM, LPARAM)
    {
        static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        if (message == WM_INITDIALOG)
            return TRUE;
        if (message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC) {
            // The brush travels in DWL_MSGRESULT because the procedure's own return value just
            // says whether the message was handled.
            SetWindowLong(dialog, DWL_MSGRESULT, static_cast<LONG>(reinterpret_cast<uintptr_t>(red)));
            return TRUE;
        }
        return FALSE;
    }

    TEST_F(DialogTest, ADialogProcedureChoosesTheColoursThroughTheMessageResult)
    {
        kernel::DialogTemplate t;
        t.style = WS_POPUP | WS_VISIBLE;
        t.cx = 40;
        t.cy = 20;
        // The dialog is 80 x 40 pixels and the label fills its right half from x = 40. The pixel
        // at 5 therefore tests the dialog's own background and the one at 45 the label's.
        t.items = { test::item("STATIC", "", 5, SS_LEFT, 20, 0, 20, 20) };
        HWND dialog = CreateDialog(instanceWith({ { 8, t } }), MAKEINTRESOURCE(8), nullptr, redProc);
        ASSERT_TRUE(dialog);
        user::runUntilIdle();
        EXPECT_EQ(pixel(5, 5), 0xFF0000u);
        EXPECT_EQ(pixel(45, 5), 0xFF0000u);
        DestroyWindow(dialog);
    }

    TEST_F(DialogTest, MnemonicsPickTheirControls)
    {
        kernel::DialogTemplate t = formTemplate();
        // The label goes in front of the edit, so its mnemonic leads to the edit, the next control
        // that takes the focus. Every later index moves up by one, hence the 1 + below.
        t.items.insert(t.items.begin(), test::item("STATIC", "&Name:", Label, SS_LEFT, 4, 70, 30, 8));
        t.items[1 + 3].text = "&Apply";
        t.items[1 + 4].text = "C&heck";
        m_instance = instanceWith({ { 9, t } });
        std::vector<int> focus;
        UINT checked = 0;
        auto alt = [this](UINT key) {
            return [this, key] {
                // Alt is held around the whole key stroke, so the key arrives as a mnemonic and
                // not as typed text.
                user::injectKey(VK_MENU, user::KeyAction::Press);
                injectKeyStroke(key);
                user::injectKey(VK_MENU, user::KeyAction::Release);
            };
        };
        // Alt+H focuses and checks the box, and Alt+N goes to the edit. An edit would take a plain
        // letter as text, so the focus moves to OK before "a" is typed; that presses Apply, which
        // ends the dialog without an Escape.
        int result = run(9,
            {
                alt('H'),
                [&] {
                    focus.push_back(focusedId());
                    checked = IsDlgButtonChecked(dialogLog().dialog, Check);
                },
                alt('N'),
                [&] { focus.push_back(focusedId()); },
                [this] { injectKeyStroke(VK_TAB); }, // on to OK, a push button
                [this] { injectText("a"); },
            });
        EXPECT_EQ(focus, (std::vector<int> { Check, Name }));
        EXPECT_EQ(checked, 1u);
        EXPECT_EQ(result, Apply);
    }

    TEST_F(DialogTest, ADialogOfATopmostOwnerShowsAboveIt)
    {
        HWND strip = CreateWindowEx(WS_EX_TOPMOST, "ControlsTestParent", "strip", WS_POPUP | WS_VISIBLE, 0, 0, 640, 24,
            nullptr, nullptr, nullptr, nullptr);
        // Created after the strip and also topmost, so it lies above it. The dialog must come out
        // on top of both, not merely above its owner.
        HWND other = CreateWindowEx(WS_EX_TOPMOST, "ControlsTestParent", "other", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
            nullptr, nullptr, nullptr, nullptr);
        user::runUntilIdle();
        HWND top = nullptr;
        // Calls runModal directly because the owner is the strip, while run would pass m_owner.
        runModal([&] { return DialogBoxParam(m_instance, MAKEINTRESOURCE(1), strip, formProc, 0); },
            {
                [&] { top = GetTopWindow(nullptr); },
                [this] { injectKeyStroke(VK_ESCAPE); },
            });
        EXPECT_EQ(top, dialogLog().dialog);
        (void)other;
    }

}

}
