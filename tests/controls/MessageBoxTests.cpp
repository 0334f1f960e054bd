/*
 * Opens message boxes over an owner window and works them from inside their modal loop, since
 * MessageBox does not return until the box is closed. The fixture's show passes the call and a
 * list of steps to runModal; the steps inject keys or clicks or inspect the box, and the last one
 * closes it. Findings are copied into local variables captured by reference, because the box is
 * gone by the time show returns. The tests then compare those values, the returned button id and
 * the beep count.
 */
#include "tests/controls/ControlsTestSupport.h"

namespace controls::test {

namespace {

    class MessageBoxTest : public ControlsTest {
    protected:
        void SetUp() override
        {
            useScreenWithOwner();
        }

        // The result is the id of the button that ended the box. The last step has to close the
        // box, or the call would not come back.
        int show(UINT type, std::vector<std::function<void()>> steps, const char* text = "Something happened.",
            const char* caption = "Title")
        {
            return runModal([&] { return MessageBox(m_owner, text, caption, type); }, std::move(steps));
        }

        // The open box is the active window. This holds while the box is up, so the function is
        // called from within steps.
        static HWND box() { return GetActiveWindow(); }

        static std::vector<std::string> buttonTexts()
        {
            std::vector<std::string> texts;
            // The children come in window order, which for the buttons is the order the cases
            // list. The text and icon controls are passed over by class name, compared without
            // regard to case.
            for (HWND child = GetWindow(box(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                char name[32] = {}, text[32] = {};
                GetClassName(child, name, sizeof name);
                GetWindowText(child, text, sizeof text);
                if (strcasecmp(name, "BUTTON") == 0)
                    texts.push_back(text);
            }
            return texts;
        }
    };

    TEST_F(MessageBoxTest, TheTypeChoosesTheButtonsTheDefaultAndWhatEscapeDoes)
    {
        struct Case {
            UINT type;
            std::vector<std::string> buttons;
            int onEnter;
            int onEscape; // 0: Escape does nothing
        };
        // Escape gives IDCANCEL where there is a Cancel button, and IDOK where OK is the sole
        // button. Yes/No and Abort/Retry/Ignore have neither, so Escape is ignored there. The
        // MB_DEFBUTTON flags move what Enter chooses and leave Escape as it was.
        const Case cases[] = {
            { MB_OK, { "OK" }, IDOK, IDOK },
            { MB_OKCANCEL, { "OK", "Cancel" }, IDOK, IDCANCEL },
            { MB_OKCANCEL | MB_DEFBUTTON2, { "OK", "Cancel" }, IDCANCEL, IDCANCEL },
            { MB_YESNO, { "Yes", "No" }, IDYES, 0 },
            { MB_YESNOCANCEL | MB_DEFBUTTON2, { "Yes", "No", "Cancel" }, IDNO, IDCANCEL },
            { MB_RETRYCANCEL, { "Retry", "Cancel" }, IDRETRY, IDCANCEL },
            { MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, { "Abort", "Retry", "Ignore" }, IDIGNORE, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            std::vector<std::string> buttons;
            // The button texts are collected in the first step, before Enter closes the box.
            EXPECT_EQ(
                show(c.type, { [&] { buttons = buttonTexts(); }, [this] { injectKeyStroke(VK_RETURN); } }), c.onEnter);
            EXPECT_EQ(buttons, c.buttons);
            if (c.onEscape) {
                EXPECT_EQ(show(c.type, { [this] { injectKeyStroke(VK_ESCAPE); } }), c.onEscape);
            } else {
                // Escape leaves the box open; its last button closes it.
                const std::string last = c.buttons.back();
                // The button is looked up inside the step, because the box does not exist while
                // the list of steps is being built.
                EXPECT_EQ(show(c.type,
                              { [this] { injectKeyStroke(VK_ESCAPE); },
                                  [this, last] { injectClickOn(childWithText(box(), last.c_str(), "BUTTON")); } }),
                    c.type == MB_YESNO ? IDNO : IDIGNORE);
            }
        }
    }

    TEST_F(MessageBoxTest, TheCaptionIsTheArgumentOrError)
    {
        std::string caption;
        auto read = [&] {
            // The longer caption takes 38 bytes in UTF-8, so 64 are enough to read it whole.
            char text[64] = {};
            GetWindowText(box(), text, sizeof text);
            caption = text;
        };
        show(MB_OK, { read, [this] { injectKeyStroke(VK_RETURN); } }, "text", "Windows アプリケーション ORVEN");
        EXPECT_EQ(caption, "Windows アプリケーション ORVEN");
        // A null caption is replaced by "Error".
        show(MB_OK, { read, [this] { injectKeyStroke(VK_RETURN); } }, "text", nullptr);
        EXPECT_EQ(caption, "Error");
    }

    TEST_F(MessageBoxTest, AnIconBeepsAndShowsBesideTheText)
    {
        HWND icon = nullptr;
        int beeps = user::beepCount();
        show(MB_OK | MB_ICONINFORMATION,
            {
                [&] {
                    // The icon control is recognised by its answer: STM_GETICON gives a handle
                    // from a control that holds an icon and zero from the others.
                    for (HWND child = GetWindow(box(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                        if (SendMessage(child, STM_GETICON, 0, 0))
                            icon = child;
                    }
                },
                [this] { injectKeyStroke(VK_RETURN); },
            });
        // The window has been destroyed by now, so the handle serves just as a sign that an icon
        // was found.
        EXPECT_TRUE(icon);
        EXPECT_EQ(user::beepCount(), beeps + 1);
        // The count is taken afresh, so the beep of the first box is left out and the plain box
        // must add none.
        beeps = user::beepCount();
        show(MB_OK, { [this] { injectKeyStroke(VK_RETURN); } });
        EXPECT_EQ(user::beepCount(), beeps);
    }

    TEST_F(MessageBoxTest, TheBoxIsModalToItsOwnerAndCentred)
    {
        bool ownerEnabled = true;
        RECT rect {};
        show(MB_OK,
            {
                [&] {
                    // The owner is disabled only while the box is open, so its state has to be
                    // read from a step. After the return it must be enabled again.
                    ownerEnabled = IsWindowEnabled(m_owner);
                    GetWindowRect(box(), &rect);
                },
                [this] { injectKeyStroke(VK_RETURN); },
            });
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
        // The centre of the box is compared with that of a 640 x 480 screen. The tolerance of one
        // pixel allows for halving an odd size.
        EXPECT_LE(std::abs((rect.left + rect.right) / 2 - 320), 1);
        EXPECT_LE(std::abs((rect.top + rect.bottom) / 2 - 240), 1);
    }

    TEST_F(MessageBoxTest, LongTextIsWrappedWithinTheScreen)
    {
        std::string text;
        // Thirty words of five characters make 150, or 1200 pixels at eight pixels a character,
        // nearly twice the width of the screen.
        for (int i = 0; i < 30; ++i)
            text += "word ";
        RECT box {}, label {};
        show(MB_OK,
            {
                [&] {
                    // The class name is needed because the local rectangle `box` hides the
                    // function of the same name.
                    GetWindowRect(MessageBoxTest::box(), &box);
                    GetWindowRect(childWithText(MessageBoxTest::box(), text.c_str(), "STATIC"), &label);
                },
                [this] { injectKeyStroke(VK_RETURN); },
            },
            text.c_str());
        EXPECT_LE(box.right - box.left, 640);
        EXPECT_GE(label.bottom - label.top, 32); // at least two lines
    }

}

}
