// Scripts played inside the test process against real windows and
// controls, where the state after the script can be looked at directly.
#include "desktop/Desktop.h"
#include "desktop/Programs.h"
#include "desktop/ReplacingFile.h"
#include "desktop/StateDump.h"
#include "desktop/programs/BundledPrograms.h"
#include "desktop/programs/TestWindow.h"
#include "desktop/script/ScriptPlayer.h"
#include "desktop/script/WindowSearch.h"
#include "platform/kernel/HandleTable.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"
#include "tests/desktop/FileSizeLimit.h"
#include "tests/desktop/ImageFiles.h"
#include "tests/desktop/JsonValue.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace desktop {
namespace {

    using testing::JsonValue;

    // The scripts below write these ids as plain numbers, as in "settext 12" or "choose 14", so a
    // change here has to be made there too.
    constexpr int ButtonId = 10;
    constexpr int CheckId = 11;
    constexpr int EditId = 12;
    constexpr int ScrollId = 13;
    constexpr int ListId = 14;
    constexpr int ComboId = 15;
    constexpr int GridId = 16;

    // A grid of cells that answers the list box queries as the colour
    // dialog's grids do: four 10 x 10 cells in a row.
    LRESULT gridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        static const char* const cells[] = { "FF0000", "00FF00", "0000FF", "FFFFFF" };
        // The selection is shared by all windows of this class, which works while a test has one
        // grid. WM_CREATE resets it, so a later test does not start with the cell chosen before.
        static int selected = -1;
        // Goes through 16 bits with a sign, so that an index of -1 stays negative even when it
        // arrives as 0xFFFF, and fails the range check below.
        auto index = static_cast<int>(static_cast<int16_t>(wParam));
        switch (message) {
        case WM_CREATE:
            selected = -1;
            return 0;
        case LB_GETCOUNT:
            return 4;
        case LB_GETCURSEL:
            return selected;
        case LB_GETTEXTLEN:
            // The length leaves out the terminating zero, so a caller needs a buffer of seven
            // bytes for the text.
            return index >= 0 && index < 4 ? 6 : LB_ERR;
        case LB_GETTEXT:
            // Copies without a check of its own: the index has to be 0 to 3, which LB_GETTEXTLEN
            // tells a caller beforehand.
            std::strcpy(reinterpret_cast<char*>(lParam), cells[index]);
            return 6;
        case LB_FINDSTRINGEXACT:
            for (int i = 0; i < 4; ++i) {
                if (std::strcmp(cells[i], reinterpret_cast<const char*>(lParam)) == 0)
                    return i;
            }
            return LB_ERR;
        case LB_GETITEMRECT:
            // Cell 2 gives the rectangle from (20, 0) to (30, 10), in the grid's client
            // coordinates.
            SetRect(reinterpret_cast<RECT*>(lParam), index * 10, 0, index * 10 + 10, 10);
            return 0;
        case WM_LBUTTONDOWN:
            // The reverse of LB_GETITEMRECT: a press at x = 25 selects cell 25 / 10 = 2. The
            // parent is not notified, so a test has to ask the grid for its selection.
            selected = MAKEPOINT(lParam).x / 10;
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }

    // Gives each test a desktop of its own, 160 x 120 pixels at 24 bits. Tests start real windows
    // with the start helpers, drive them with play, and then look at them through the Windows
    // calls, the message logs or dump.
    class Session : public ::testing::Test {
    protected:
        void SetUp() override
        {
            std::string error;
            ASSERT_TRUE(startDesktop({ 160, 120, 24, {} }, error)) << error;
        }
        void TearDown() override { endDesktop(); }

        // Starts the bundled test window and finds it again by its title, which is the first
        // argument. The list must not be empty, and the title should differ from those of the
        // windows already open.
        HWND startWindow(const std::vector<std::string>& arguments)
        {
            EXPECT_TRUE(ProgramRegistry::the().start("window", arguments, SW_SHOWNORMAL));
            // Handles the messages the start left behind, so that tests begin with a window that
            // has settled.
            user::runUntilIdle();
            return script::findTopLevelWindow(arguments[0]);
        }

        // A window with a push button, a check box, an edit and a scroll bar.
        HWND startFormWindow()
        {
            HWND form = startWindow({ "Form", "0", "0", "160", "120" });
            HINSTANCE instance = GetWindowInstance(form);
            // For a child window the menu parameter of CreateWindow carries the control id, hence
            // the casts.
            auto child = [&](LPCSTR className, LPCSTR text, DWORD style, int x, int y, int w, int h, int id) {
                return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, form,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
            };
            // The order of these four calls is the order in which the dump test expects the
            // children, so a new control belongs at the end.
            EXPECT_TRUE(child("BUTTON", "&Go", BS_DEFPUSHBUTTON, 4, 4, 40, 20, ButtonId));
            // A doubled & stands for one that is shown, so this box reads "Check & see", while the
            // & in "&Go" only marks the mnemonic.
            EXPECT_TRUE(child("BUTTON", "Check && see", BS_AUTO3STATE, 50, 4, 100, 20, CheckId));
            EXPECT_TRUE(child("EDIT", "old text", WS_BORDER | ES_AUTOHSCROLL, 4, 30, 100, 20, EditId));
            HWND scroll = child("SCROLLBAR", "", SBS_HORZ, 4, 60, 100, 16, ScrollId);
            // The range has to be set before the position, since a position is clamped to the
            // range in force.
            SetScrollRange(scroll, SB_CTL, 1, 64, FALSE);
            SetScrollPos(scroll, SB_CTL, 5, FALSE);
            user::runUntilIdle();
            return form;
        }

        // A window with a list box, a drop-down list combo box and a grid.
        HWND startListWindow()
        {
            HWND form = startWindow({ "Lists", "0", "0", "160", "120" });
            HINSTANCE instance = GetWindowInstance(form);
            // The braces clear the fields not set below, which leaves the class without a cursor,
            // background or menu.
            WNDCLASS grid {};
            grid.lpfnWndProc = gridProc;
            grid.lpszClassName = "ColorGrid";
            grid.hInstance = instance;
            RegisterClass(&grid);
            auto child = [&](LPCSTR className, DWORD style, int x, int y, int w, int h, int id) {
                return CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, form,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
            };
            HWND list = child("LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 4, 60, 40, ListId);
            // The height of 100 includes the list that drops down; the closed box is lower.
            HWND combo = child("COMBOBOX", CBS_DROPDOWNLIST, 70, 4, 80, 100, ComboId);
            // 40 x 10 pixels hold just the four cells that gridProc describes.
            EXPECT_TRUE(child("ColorGrid", 0, 4, 100, 40, 10, GridId));
            // List and combo box get the same five items in the same order, so in both Gamma has
            // index 2 and Epsilon index 4.
            for (const char* text : { "Alpha", "Beta", "Gamma", "Delta", "Epsilon" }) {
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
            user::runUntilIdle();
            return form;
        }

        // Plays `text` as a script, leaving the session running unless the
        // script ends inside a program's loop; returns "" or the failure.
        std::string play(const std::string& text)
        {
            // The name "test" is what failures begin with, as in "test:1: ...".
            auto script = script::Script::fromText("test", text);
            script::ScriptPlayer player(*script, { ProgramRegistry::the(), m_printers, m_output });
            // If a started program runs a message loop of its own, control does not come back to
            // the loop below until that program ends. The hook lets the script go on from inside
            // such a loop.
            user::setIdleHook([&] { return player.runNext(); });
            // Messages are handled before the first command and again after each one, so a command
            // finds the windows as the last one left them. The end of the session is tested first,
            // so nothing is played after a quit.
            do
                user::runUntilIdle();
            while (!user::sessionEnding() && player.runNext());
            // The hook refers to the local player, so it has to be taken away before this function
            // returns.
            user::setIdleHook(nullptr);
            return player.failure();
        }

        // Takes the state directly, without a script. If the text cannot be parsed the test fails,
        // but gets an empty value to go on with.
        JsonValue dump()
        {
            auto value = JsonValue::parse(dumpState(ProgramRegistry::the()));
            EXPECT_TRUE(value);
            return value.value_or(JsonValue {});
        }

        // Filled by printer commands and, like m_output, kept from one play to the next within a
        // test.
        std::vector<script::PrinterCommand> m_printers;
        // Receives dumps that name no file. A test that dumps more than once has to empty it in
        // between, or the texts run together and cannot be parsed as one value.
        std::ostringstream m_output;
    };

    // Lists the message numbers a test window has logged, oldest first. The log is found by the
    // value of the handle, so this also works for a window that is already closed; a window
    // without a log gives an empty list.
    std::vector<UINT> messagesOf(HWND window)
    {
        std::vector<UINT> messages;
        auto logs = testWindowMessageLogs();
        auto found = logs.find(kernel::HandleTable::valueOf(window));
        if (found != logs.end()) {
            for (const auto& message : found->second)
                messages.push_back(message.message);
        }
        return messages;
    }

    // Tells whether a control has reported to its parent. The low word of wParam is the control
    // id; the notification code in the high word is not looked at, so any notification counts.
    bool receivedCommand(HWND window, int id)
    {
        auto logs = testWindowMessageLogs();
        // `logs` is a local copy, so the empty entry that [] adds for an unknown window changes
        // nothing outside.
        for (const auto& message : logs[kernel::HandleTable::valueOf(window)]) {
            if (message.message == WM_COMMAND && LOWORD(message.wParam) == id)
                return true;
        }
        return false;
    }

    TEST_F(Session, ButtonFindsControlsByTheirTextAsShown)
    {
        HWND form = startFormWindow();
        EXPECT_EQ(play("button Go\nbutton \"Check & see\"\n"), "");
        EXPECT_TRUE(receivedCommand(form, ButtonId));
        // One click moves a three-state box from 0 to 1; the indeterminate state 2 would take
        // another.
        EXPECT_EQ(IsDlgButtonChecked(form, CheckId), 1u);

        // As written, with its mnemonic mark, it is found as well.
        EXPECT_EQ(play("button &Go\n"), "");

        // A disabled button has to be passed over as if it were not there, and the message says
        // so.
        EnableWindow(GetDlgItem(form, ButtonId), FALSE);
        EXPECT_EQ(play("button Go\n"), "test:1: no visible, enabled button \"Go\" in the active window \"Form\"");
        // The only text close to "old" is "old text" in the edit, which is no button and matches
        // only in part. The wait in front shows that the failure carries the number of its own
        // line.
        EXPECT_EQ(
            play("wait 1\nbutton old\n"), "test:2: no visible, enabled button \"old\" in the active window \"Form\"");
    }

    TEST_F(Session, SetTextReplacesTheWholeTextOfTheControl)
    {
        HWND form = startFormWindow();
        EXPECT_EQ(play("settext 12 \"new 文字\"\n"), "");
        EXPECT_EQ(script::windowText(GetDlgItem(form, EditId)), "new 文字");
        // The keyboard focus has to end up in the control, as it does for a user who types there.
        EXPECT_EQ(GetFocus(), GetDlgItem(form, EditId));
        EXPECT_EQ(play("settext 99 x\n"), "test:1: no control with id 99 in the active window");
    }

    TEST_F(Session, DumpDescribesEveryKindOfControl)
    {
        HWND form = startFormWindow();
        // Uses the 16-bit form of EM_SETSEL, with both ends packed into lParam: start 1 in the low
        // word, end 4 in the high word.
        SendDlgItemMessage(form, EditId, EM_SETSEL, 0, MAKELPARAM(1, 4));
        SetFocus(GetDlgItem(form, EditId));
        // State 2 is the indeterminate one, which shows that the dump gives the number and not
        // just on or off.
        CheckDlgButton(form, CheckId, 2);
        JsonValue state = dump();
        const JsonValue& window = state["windows"][0];
        ASSERT_EQ(window["title"].asString(), "Form");
        const JsonValue& children = window["children"];
        ASSERT_EQ(children.size(), 4u);

        const JsonValue& button = children[0];
        EXPECT_EQ(button["ctrl"].asInt(), ButtonId);
        // The dump keeps the mnemonic mark, while a script may name the same button as it is
        // shown.
        EXPECT_EQ(button["text"].asString(), "&Go");
        EXPECT_TRUE(button["default"].asBool());
        EXPECT_EQ(button["checked"].asInt(), 0);
        EXPECT_TRUE(button["visible"].asBool());
        EXPECT_TRUE(button["enabled"].asBool());
        EXPECT_FALSE(button["focused"].asBool());
        EXPECT_EQ(button["children"].size(), 0u);
        // The rectangle is left, top, right, bottom, so the difference is the width of 40 given at
        // creation, wherever the form stands.
        EXPECT_EQ(button["rect"][2].asInt() - button["rect"][0].asInt(), 40);

        EXPECT_EQ(children[1]["checked"].asInt(), 2);
        EXPECT_FALSE(children[1]["default"].asBool());

        const JsonValue& edit = children[2];
        EXPECT_EQ(edit["text"].asString(), "old text");
        EXPECT_TRUE(edit["focused"].asBool());
        EXPECT_EQ(edit["selection"][0].asInt(), 1);
        EXPECT_EQ(edit["selection"][1].asInt(), 4);
        // The key is missing altogether for an edit, where an unchecked button has it with the
        // value 0.
        EXPECT_FALSE(edit.has("checked"));

        const JsonValue& scroll = children[3];
        EXPECT_EQ(scroll["scroll"]["min"].asInt(), 1);
        EXPECT_EQ(scroll["scroll"]["max"].asInt(), 64);
        EXPECT_EQ(scroll["scroll"]["pos"].asInt(), 5);
        // "focus" holds the "id" of a window, which is not the control id found under "ctrl".
        EXPECT_EQ(state["focus"].asInt(), edit["id"].asInt());
    }

    TEST_F(Session, ChooseClicksTheItemOfAListAComboBoxAndAGrid)
    {
        HWND form = startListWindow();
        // The list shows two items: the fifth is scrolled into view first.
        EXPECT_EQ(play("choose 14 epsilon\nwait 500\nchoose 15 Gamma\nwait 500\nchoose 16 0000FF\n"), "");
        // The script asked for "epsilon" in small letters, so items are found without regard to
        // case; Epsilon is the fifth and has index 4.
        EXPECT_EQ(SendDlgItemMessage(form, ListId, LB_GETCURSEL, 0, 0), 4);
        EXPECT_EQ(SendDlgItemMessage(form, ComboId, CB_GETCURSEL, 0, 0), 2);
        // Choosing has to close the list again, or it would stay above the form and take the next
        // click.
        EXPECT_FALSE(SendDlgItemMessage(form, ComboId, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(script::windowText(GetDlgItem(form, ComboId)), "Gamma");
        EXPECT_TRUE(receivedCommand(form, ListId));

        // The combo box's list is a top-level window of its own, above the form.
        JsonValue windows = dump()["windows"];
        // Windows are listed from the top down, so the combo box's list comes first and the form
        // second, even while the list is hidden.
        ASSERT_EQ(windows[0]["class"].asString(), "ComboLBox");
        EXPECT_FALSE(windows[0]["visible"].asBool());
        JsonValue children = windows[1]["children"];
        ASSERT_EQ(children.size(), 3u);
        EXPECT_EQ(children[0]["items"].size(), 5u);
        EXPECT_EQ(children[0]["items"][1].asString(), "Beta");
        EXPECT_EQ(children[0]["selected"].asInt(), 4);
        EXPECT_EQ(children[1]["items"][2].asString(), "Gamma");
        EXPECT_EQ(children[1]["selected"].asInt(), 2);
        EXPECT_EQ(children[1]["text"].asString(), "Gamma");
        EXPECT_EQ(children[2]["items"][3].asString(), "FFFFFF");
        EXPECT_EQ(children[2]["selected"].asInt(), 2);

        // A failed choice has to leave no trace: the list is closed again and Gamma, index 2,
        // stays selected.
        EXPECT_EQ(play("choose 15 Omega\n"), "test:1: no item \"Omega\" in control 15");
        EXPECT_FALSE(SendDlgItemMessage(form, ComboId, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendDlgItemMessage(form, ComboId, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(play("choose 99 Alpha\n"), "test:1: no control with id 99 in the active window");
        EXPECT_EQ(play("wait 500\nchoose 14 Omega\n"), "test:2: no item \"Omega\" in control 14");
    }

    TEST_F(Session, WindowCommandsActAsTheSystemDoes)
    {
        HWND first = startWindow({ "First", "0", "0", "50", "50", "caption" });
        HWND second = startWindow({ "Second", "60", "0", "50", "50", "caption" });
        // The window started last is the active one, so the activate below has something to
        // change.
        EXPECT_EQ(GetActiveWindow(), second);

        EXPECT_EQ(play("activate First\n"), "");
        EXPECT_EQ(GetActiveWindow(), first);
        // The desktop's first child is the topmost window, so this checks that activating also
        // raised the window.
        EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), first);

        EXPECT_EQ(play("minimize First\n"), "");
        EXPECT_TRUE(IsIconic(first));
        auto log = messagesOf(first);
        // WM_SYSCOMMAND in the log shows that the window was asked to minimize, as by its menu,
        // and could have answered otherwise; a bare ShowWindow sends no such message.
        EXPECT_NE(std::find(log.begin(), log.end(), WM_SYSCOMMAND), log.end());
        EXPECT_EQ(play("restore First\n"), "");
        EXPECT_FALSE(IsIconic(first));

        EXPECT_EQ(play("hide Second\n"), "");
        EXPECT_FALSE(IsWindowVisible(second));
        EXPECT_EQ(play("show Second\n"), "");
        EXPECT_TRUE(IsWindowVisible(second));

        EXPECT_EQ(play("close Second\n"), "");
        EXPECT_FALSE(IsWindow(second));
        EXPECT_EQ(play("close Second\n"), "test:1: no window titled \"Second\"");
    }

    // A test window started where a closed one was logs its own messages
    // and paints in its own colour; the closed one's log stays as it ended.
    TEST_F(Session, ATestWindowAfterAClosedOneKeepsItsOwnLogAndColour)
    {
        HWND first = startWindow({ "First", "0", "0", "40", "40", "color=FF0000" });
        // The two private messages are markers: WM_USER + 1 goes to the first window only and
        // WM_USER + 2 to the second only, so a mixed-up log shows at once.
        SendMessage(first, WM_USER + 1, 0, 0);
        EXPECT_EQ(play("close First\n"), "");
        ASSERT_FALSE(IsWindow(first));
        HWND second = startWindow({ "Second", "0", "0", "40", "40", "color=0000FF" });
        ASSERT_TRUE(second);
        SendMessage(second, WM_USER + 2, 0, 0);
        InvalidateRect(second, nullptr, TRUE);
        // Paints at once instead of waiting for a message loop, so the pixel read below is already
        // on the screen.
        UpdateWindow(second);

        std::vector<UINT> firstMessages = messagesOf(first);
        std::vector<UINT> secondMessages = messagesOf(second);
        // WM_NCDESTROY is the last message a window gets, so nothing may follow it in the log of
        // the closed window.
        EXPECT_EQ(firstMessages.back(), static_cast<UINT>(WM_NCDESTROY));
        EXPECT_EQ(std::count(firstMessages.begin(), firstMessages.end(), WM_USER + 1), 1);
        EXPECT_EQ(std::count(secondMessages.begin(), secondMessages.end(), WM_USER + 1), 0);
        EXPECT_EQ(std::count(secondMessages.begin(), secondMessages.end(), WM_USER + 2), 1);
        HDC screen = GetDC(nullptr);
        // The point is the middle of the 40 x 40 window. Blue is the second window's colour; red
        // would mean that it paints with the first one's.
        EXPECT_EQ(GetPixel(screen, 20, 20), RGB(0, 0, 255));
        ReleaseDC(nullptr, screen);
    }

    TEST_F(Session, DragMovesInEvenSteps)
    {
        HWND window = startWindow({ "Drag", "0", "0", "160", "120", "grab" });
        // From (10, 10) to (50, 30) in four moves is 40 / 4 = 10 across and 20 / 4 = 5 down for
        // each.
        EXPECT_EQ(play("drag 10 10 50 30 4\n"), "");
        std::vector<LPARAM> moves;
        for (const auto& message : testWindowMessageLogs().at(kernel::HandleTable::valueOf(window))) {
            // Moves without the left button are left out, which drops the one that takes the
            // pointer to the start before the press.
            if (message.message == WM_MOUSEMOVE && (message.wParam & MK_LBUTTON))
                moves.push_back(message.lParam);
        }
        EXPECT_EQ(moves,
            (std::vector<LPARAM> { MAKELPARAM(20, 15), MAKELPARAM(30, 20), MAKELPARAM(40, 25), MAKELPARAM(50, 30) }));
        // A move, a press, four moves and a release.
        EXPECT_EQ(user::clock(), 70u);
    }

    TEST_F(Session, PrintersAreKeptInTheOrderAdded)
    {
        EXPECT_EQ(play("printer A 100x200 300x300\nprinter \"B b\" 10x10 72x96 colors=2 scale=50\n"), "");
        ASSERT_EQ(m_printers.size(), 2u);
        EXPECT_EQ(m_printers[0].name, "A");
        EXPECT_EQ(m_printers[1].name, "B b");
        EXPECT_EQ(m_printers[1].dpiY, 96);
    }

    TEST_F(Session, AStartedProgramThatRunsItsOwnLoopPlaysTheRestOfTheScriptInside)
    {
        // A program with a message loop of its own: the script goes on from
        // inside that loop, and quit ends it.
        static bool loopEnded;
        // The variable is static so that the entry below can set it without a capture; it
        // therefore keeps its value when the test is repeated in one process and has to be reset.
        loopEnded = false;
        BundledProgram looping;
        looping.name = "looping";
        looping.module = std::make_shared<kernel::Module>(kernel::Module { .name = "looping" });
        looping.entry = [](HINSTANCE, HINSTANCE, LPSTR, int) {
            MSG msg;
            // GetMessage returns 0 for WM_QUIT, which is how the quit command gets the program out
            // of this loop.
            while (GetMessage(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            loopEnded = true;
            return 7;
        };
        ProgramRegistry::the().add(looping);
        // The start does not return while the program's loop runs, so the idle hook that play has
        // set carries out the remaining lines. The dump is taken inside the loop and has to show
        // the program as still running.
        EXPECT_EQ(play("start looping\nstart window Inside 0 0 10 10\ndump\nquit\nwait 1\n"), "");
        EXPECT_TRUE(loopEnded);
        auto state = JsonValue::parse(m_output.str());
        ASSERT_TRUE(state) << m_output.str();
        ASSERT_EQ((*state)["programs"].size(), 2u);
        EXPECT_EQ((*state)["programs"][0]["name"].asString(), "looping");
        EXPECT_TRUE((*state)["programs"][0]["running"].asBool());
        // The value the entry returns is kept as the result of its task. This is the first task,
        // as the desktop is new for this test.
        EXPECT_EQ(kernel::tasks()[0].result, 7);
        // The "wait 1" after the quit would have moved the clock, so 0 shows that it was not
        // played.
        EXPECT_EQ(user::clock(), 0u) << "nothing after quit ran";
    }

    TEST_F(Session, AFailedDumpLeavesTheOldFileWhole)
    {
        std::filesystem::path file
            = std::filesystem::temp_directory_path() / ("orven-session-dump-" + std::to_string(getpid()) + ".json");
        std::string error;
        ASSERT_TRUE(writeWholeFile(file.string(), "{}\n", error)) << error;
        std::string failure;
        {
            // The old content of three bytes is written before the limit applies; the dump needs
            // more than 16 bytes and so fails on the way. The limit ends with the block.
            testing::FileSizeLimit limit(16);
            failure = play("start window Big 0 0 10 10\ndump " + file.string() + "\n");
        }
        EXPECT_NE(failure.find("cannot write " + file.string()), std::string::npos) << failure;
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}\n");
        std::filesystem::remove(file);
    }

    // `orven --slides PATH` starts ORVEN and the viewer at once: the viewer
    // has the keys, and the strip stays above it.
    TEST_F(Session, TheSlideViewerStartedWithTheSessionHasTheKeyboard)
    {
        std::filesystem::path deck
            = std::filesystem::temp_directory_path() / ("orven-session-deck-" + std::to_string(getpid()));
        std::filesystem::create_directories(deck);
        // Two pages are enough to see a step to the next one; each is 4 x 3 pixels, hence the 12
        // values.
        for (const char* name : { "1.png", "2.png" })
            ASSERT_TRUE(testing::writePng((deck / name).string(), { 4, 3, std::vector<uint32_t>(12, 0xFF0000) }));
        // As the session runs it: ORVEN's loop calls the idle hook.
        ProgramsAtStart starting(deck.string());
        auto script = script::Script::fromText("test", "key Right\ndump\nquit\n");
        script::ScriptPlayer player(*script, { ProgramRegistry::the(), m_printers, m_output });
        // The start-up object gets its turn before the script does, so that the programs still to
        // be started can come up before the key is played. play cannot be used here, because its
        // hook only runs the script.
        user::setIdleHook([&] {
            starting.onIdle(ProgramRegistry::the());
            return player.runNext();
        });
        starting.startFirst(ProgramRegistry::the());
        while (!user::sessionEnding() && player.runNext())
            user::runUntilIdle();
        // The hook refers to the locals `starting` and `player` and must not stay behind when they
        // are gone.
        user::setIdleHook(nullptr);
        std::filesystem::remove_all(deck);
        EXPECT_EQ(player.failure(), "");
        auto state = JsonValue::parse(m_output.str());
        ASSERT_TRUE(state) << m_output.str();
        // A reference into `state`, as is the `viewer` pointer taken from it, so `state` has to
        // stay alive and unchanged until the last check.
        const auto& windows = (*state)["windows"].asArray();
        ASSERT_GE(windows.size(), 2u);
        // The first window is the topmost. In a build where ORVEN is not available the plain test
        // window is expected in its place.
        EXPECT_EQ(windows[0]["program"].asString(), ProgramRegistry::the().isAvailable("orven") ? "orven" : "window");
        const JsonValue* viewer = nullptr;
        for (const auto& window : windows) {
            if (window["program"].asString() == "slides")
                viewer = &window;
        }
        ASSERT_TRUE(viewer);
        EXPECT_EQ((*state)["focus"].asInt(), (*viewer)["id"].asInt());
        // The viewer opens on page 1 and the script presses Right once, so page 2 shows that the
        // key reached it.
        EXPECT_EQ((*viewer)["page"].asInt(), 2);
    }

    TEST_F(Session, TenThousandStartsAndClosesLeaveNothingBehind)
    {
        // ORVEN and the test window, started and closed again and again in
        // one session: every start gets its classes and its windows, and
        // each end takes them away again.
        std::string rounds;
        // Makes one script of 40,000 lines. Closing by title works in each round because the round
        // before has removed its windows.
        for (int round = 0; round < 10000; ++round)
            rounds += "start orven\nclose ORVEN\nstart window W 0 0 10 10\nclose W\n";
        // The handle counts of the untouched session are the measure for the end, so this dump has
        // to come before the first start.
        ASSERT_EQ(play("dump\n"), "");
        JsonValue before = JsonValue::parse(m_output.str()).value_or(JsonValue {});
        // Leaves only the next dump in the stream, so that it can be parsed by itself.
        m_output.str("");
        ASSERT_EQ(play(rounds), "");
        ASSERT_EQ(play("start orven\nstart window W 0 0 10 10\ndump\nclose ORVEN\nclose W\n"), "");
        JsonValue last = JsonValue::parse(m_output.str()).value_or(JsonValue {});
        ASSERT_TRUE(last.has("windows"));
        std::vector<std::string> shown;
        for (size_t i = 0; i < last["windows"].size(); ++i) {
            // Hidden top-level windows are left out of the comparison; the titles that remain are
            // in order from the top down.
            if (last["windows"][i]["visible"].asBool())
                shown.push_back(last["windows"][i]["title"].asString());
        }
        EXPECT_EQ(shown, (std::vector<std::string> { "ORVEN", "W" })) << "the last starts still get their windows";
        m_output.str("");
        ASSERT_EQ(play("dump\n"), "");
        JsonValue after = JsonValue::parse(m_output.str()).value_or(JsonValue {});
        ASSERT_TRUE(after.has("handles"));
        // Compares each kind by itself, so that a failure names what was left behind and a loss in
        // one kind cannot be hidden by a gain in another.
        for (const char* kind : { "class", "window", "dc", "pen", "brush", "bitmap", "region", "global" })
            EXPECT_EQ(after["handles"][kind].asInt(), before["handles"][kind].asInt()) << kind;
        // Ended programs stay in the list: two for each of the 10,000 rounds and the two started
        // last make 20,002.
        EXPECT_EQ(after["programs"].size(), 20002u);
    }

}
}
