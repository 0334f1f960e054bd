// The save-file dialog, driven as a user drives it: typing, clicking and
// choosing in its lists, in a folder of its own as the current folder.
#include "platform/commdlg/CommDlg.h"
#include "platform/commdlg/FileNames.h"
#include "platform/controls/SystemClasses.h"
#include "platform/framework/CFileDialog.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Session.h"
#include "tests/support/SessionHelpers.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using commdlg::TypedName;

// Pairs of a label and its patterns, each ended by a zero byte. The terminator that the compiler
// adds to the literal is the second zero in a row, which marks the end of the list.
constexpr const char* BitmapFilter = "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)\0*.BMP\0すべてのﾌｧｲﾙ (*.*)\0*.*\0";

// Drives GetSaveFileName against real files. Each test gets a new display and session and a folder
// of its own, which is made the current folder so that the dialog opens there. A test fills an
// OPENFILENAME with record(), runs it with save(), and its steps act on whichever window is active
// at the time. TearDown undoes the setup and deletes the folder.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gdi::createDisplay(640, 480, 24));
        ASSERT_TRUE(user::startSession());
        controls::registerSystemClasses();
        m_previous = fs::current_path();
        // The process id and the test's name keep runs that happen at the same time out of each
        // other's folder.
        m_dir = fs::temp_directory_path()
            / ("orven-save-" + std::to_string(getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "sub");
        // There to be left out: the folder list is expected to show only ".." and "sub".
        fs::create_directories(m_dir / ".hidden");
        // Two bitmaps whose extensions differ in case, a file that the bitmap filter must hide,
        // and one file that shows up only after "sub" is opened.
        for (const char* name : { "b.BMP", "a.bmp", "notes.txt", "sub/inner.bmp" })
            std::ofstream(m_dir / name) << "x";
        fs::current_path(m_dir);
    }
    void TearDown() override
    {
        // The hook goes first, so that no remaining step can run while the session is being
        // closed.
        user::setIdleHook(nullptr);
        user::endSession();
        kernel::resetTasks();
        gdi::destroyDisplay();
        // The process leaves the folder before it is deleted, so it does not stay in a current
        // folder that no longer exists.
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
    }

    // Runs the dialog with these steps, each when it waits for input.
    BOOL save(OPENFILENAME& ofn, std::vector<std::function<void()>> steps)
    {
        BOOL result = FALSE;
        testsupport::runWithIdleSteps([&] { result = GetSaveFileName(&ofn); }, std::move(steps), "the save dialog");
        return result;
    }

    OPENFILENAME record(const char* name, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT)
    {
        // Copies at most 259 characters. The array starts out zeroed and its last byte is never
        // written here, so the name always has its terminator.
        std::strncpy(m_file, name, sizeof m_file - 1);
        OPENFILENAME ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = BitmapFilter;
        ofn.nFilterIndex = 1;
        // The record points at the fixture's buffer, so a path the dialog writes can be read from
        // ofn.lpstrFile and m_file alike.
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = sizeof m_file;
        ofn.lpstrDefExt = "BMP";
        ofn.Flags = flags;
        return ofn;
    }

    // Looks in the active window, so while a message box is up it searches the box and not the
    // save dialog behind it.
    static HWND dialogItem(int id) { return GetDlgItem(GetActiveWindow(), id); }
    static std::string text(HWND window)
    {
        char buffer[512] = {};
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }
    static std::vector<std::string> items(int id)
    {
        HWND list = dialogItem(id);
        std::vector<std::string> result;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char buffer[256] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            result.push_back(buffer);
        }
        return result;
    }
    static void typeText(const std::string& utf8)
    {
        // Without the cast to unsigned char, bytes above 127 could turn negative where char is
        // signed and arrive as different characters.
        for (char c : utf8)
            user::injectChar(static_cast<unsigned char>(c));
    }
    static void clickButton(const char* label)
    {
        HWND button = testsupport::findChild(GetActiveWindow(), label, "BUTTON");
        // A failed assertion here leaves only this helper, and the step that called it goes on.
        ASSERT_TRUE(button) << label;
        POINT centre = testsupport::centreOf(button);
        testsupport::injectClick(centre.x, centre.y);
    }
    static void doubleClickItem(int id, int index)
    {
        HWND list = dialogItem(id);
        RECT item {};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // A point a little inside the item's top left corner, where the text is, converted to
        // screen coordinates for the mouse input.
        POINT at { static_cast<int16_t>(item.left + 10), static_cast<int16_t>(item.top + 4) };
        ClientToScreen(list, &at);
        // Two full clicks at the same point with nothing in between are taken as a double click.
        for (int i = 0; i < 2; ++i) {
            user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, at.x, at.y);
            user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Release, at.x, at.y);
        }
    }
    std::string path(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
    fs::path m_previous;
    char m_file[260] = {};
};

// Needs no display or session, because it checks only the functions that read names, patterns and
// filters. A real folder is still required, since whether a typed name is a folder depends on what
// exists on disk.
TEST(FileNamesTest, ATypedNameIsReadAgainstTheFolderShown)
{
    fs::path dir = fs::temp_directory_path() / ("orven-names-" + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    std::string folder = dir.string();
    struct Case {
        std::string typed;
        TypedName::Kind kind;
        std::string path;
    };
    // "shot" gets the default extension, while "shot.png" keeps its own. The dot that begins
    // ".profile" does not count as starting an extension, so that name gets one too. For a missing
    // folder the path names the folder and not the file, and "." and ".." are resolved.
    const Case cases[] = {
        { "  ", TypedName::Kind::Empty, "" },
        { "*.txt", TypedName::Kind::Patterns, "*.txt" },
        { "sub", TypedName::Kind::Folder, folder + "/sub" },
        { "..", TypedName::Kind::Folder, dir.parent_path().string() },
        { "shot", TypedName::Kind::File, folder + "/shot.BMP" },
        { "shot.png", TypedName::Kind::File, folder + "/shot.png" },
        { "sub/../.profile", TypedName::Kind::File, folder + "/.profile.BMP" },
        { folder + "/sub/x", TypedName::Kind::File, folder + "/sub/x.BMP" },
        { "nowhere/x.bmp", TypedName::Kind::MissingFolder, folder + "/nowhere" },
        { "sub/.", TypedName::Kind::Folder, folder + "/sub" },
        { "nowhere/", TypedName::Kind::BadName, folder + "/nowhere" },
    };
    for (const Case& c : cases) {
        TypedName name = commdlg::readTypedName(c.typed, folder, "BMP");
        EXPECT_EQ(name.kind, c.kind) << c.typed;
        EXPECT_EQ(name.path, c.path) << c.typed;
    }
    fs::remove_all(dir);
    // One matching pattern out of the list is enough, and case is ignored.
    EXPECT_TRUE(commdlg::matchesPatterns("A.Bmp", "*.txt;*.BMP"));
    // "*.*" stands for every file, including names without a dot.
    EXPECT_TRUE(commdlg::matchesPatterns("README", "*.*"));
    // A pattern has to fit the whole name, so ".bmp" in the middle is not enough.
    EXPECT_FALSE(commdlg::matchesPatterns("a.bmp.txt", "*.BMP"));
    auto filters = commdlg::parseFilters(BitmapFilter);
    // Stops the test if the count is wrong, because the next line reads the second entry.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].patterns, "*.*");
}

TEST_F(FileDialogTest, TheDefaultNameIsSelectedSoTypingReplacesItAndEnterSaves)
{
    OPENFILENAME ofn = record("orven.bmp");
    std::string title, name, folder;
    std::vector<std::string> files, folders;
    bool focused = false;
    DWORD selection = 0;
    BOOL saved = save(ofn, { [&] {
        HWND dialog = GetActiveWindow();
        title = text(dialog);
        name = text(dialogItem(IDC_FILE_NAME));
        focused = GetFocus() == dialogItem(IDC_FILE_NAME);
        // EM_GETSEL returns the start of the selection in the low word and its end in the high
        // word. "orven.bmp" has nine characters, so 0 and 9 mean that all of it is selected.
        selection = static_cast<DWORD>(SendMessage(dialogItem(IDC_FILE_NAME), EM_GETSEL, 0, 0));
        folder = text(dialogItem(IDC_FOLDER_NAME));
        files = items(IDC_FILE_LIST);
        folders = items(IDC_FOLDER_LIST);
        typeText("shot");
        testsupport::injectKeyStroke(VK_RETURN);
    } });
    EXPECT_EQ(title, "名前を付けて保存");
    EXPECT_EQ(name, "orven.bmp");
    EXPECT_TRUE(focused);
    EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 9)));
    EXPECT_EQ(folder, m_dir.string());
    // The filter "*.BMP" matches without regard to case, and notes.txt is left out.
    EXPECT_EQ(files, (std::vector<std::string> { "a.bmp", "b.BMP" }));
    EXPECT_EQ(folders, (std::vector<std::string> { "..", "sub" }));
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(ofn.lpstrFile), path("shot.BMP"));
    // Both offsets count from the start of lpstrFile. The extension's offset points just past the
    // dot, so it reads "BMP" and not ".BMP".
    EXPECT_EQ(std::string(ofn.lpstrFile + ofn.nFileOffset), "shot.BMP");
    EXPECT_EQ(std::string(ofn.lpstrFile + ofn.nFileExtension), "BMP");
    // The typed name had no extension and got the default one, so there is no difference to
    // report.
    EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    EXPECT_FALSE(fs::exists(path("shot.BMP"))); // the dialog only names the file
}

// Answers the question with no the first time and yes the second. After the refusal the dialog
// must be usable again, and the same name must lead to the question once more.
TEST_F(FileDialogTest, AnExistingFileIsReplacedOnlyAfterTheUserAgrees)
{
    OPENFILENAME ofn = record("a.bmp");
    std::string question;
    std::vector<std::string> buttons;
    BOOL saved = save(ofn,
        {
            [&] { testsupport::injectKeyStroke(VK_RETURN); },
            [&] {
                HWND box = GetActiveWindow();
                question = text(testsupport::findChild(box, path("a.bmp") + " は既に存在します。\n上書きしますか?"));
                // Goes through the box's children in their window order, so the list of buttons
                // also checks that yes comes before no.
                for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                    char name[16] = {};
                    GetClassName(c, name, sizeof name);
                    if (std::string(name) == "BUTTON")
                        buttons.push_back(text(c));
                }
                clickButton("いいえ");
            },
            // Refused: the dialog is still there, with the name to edit.
            [&] {
                EXPECT_EQ(text(GetActiveWindow()), "名前を付けて保存");
                EXPECT_EQ(GetFocus(), dialogItem(IDC_FILE_NAME));
                testsupport::injectKeyStroke(VK_RETURN);
            },
            [&] { clickButton("はい"); },
        });
    EXPECT_EQ(question, path("a.bmp") + " は既に存在します。\n上書きしますか?");
    EXPECT_EQ(buttons, (std::vector<std::string> { "はい", "いいえ" }));
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(ofn.lpstrFile), path("a.bmp"));
}

TEST_F(FileDialogTest, NamesThatCannotBeUsedAreAnsweredAndTheDialogStaysOpen)
{
    OPENFILENAME ofn = record("orven.bmp");
    std::vector<std::string> answers;
    // Serves as the step after each bad name: it stores the message shown and closes the box with
    // Enter, which returns to the save dialog.
    auto noteAnswer = [&] {
        HWND box = GetActiveWindow();
        std::string said;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            // The message text has the id -1, which reads as 0xFFFF when it is kept in 16 bits.
            // Both forms are accepted.
            if (GetDlgCtrlID(c) == -1 || GetDlgCtrlID(c) == 0xFFFF)
                said = text(c);
        }
        answers.push_back(said);
        testsupport::injectKeyStroke(VK_RETURN);
    };
    const std::string longName(250, 'x'); // beyond the record's 260 bytes with the folder
    // Makes a step that enters the given name. The string is captured by value, because the step
    // runs long after this call has returned.
    auto typeAndEnter = [](std::string typed) {
        return [typed] {
            // The rejected name is still in the field, so it is cleared before the next one is
            // typed.
            SetWindowText(dialogItem(IDC_FILE_NAME), "");
            typeText(typed);
            testsupport::injectKeyStroke(VK_RETURN);
        };
    };
    BOOL saved = save(ofn,
        {
            typeAndEnter(""),
            noteAnswer,
            typeAndEnter("nowhere/shot.bmp"),
            noteAnswer,
            typeAndEnter(longName),
            noteAnswer,
            [&] { clickButton("ｷｬﾝｾﾙ"); },
        });
    EXPECT_FALSE(saved);
    // The rejected names leave no error behind: after Cancel the code is 0, as for a plain cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The messages come in the order of the attempts. The one about the missing folder names only
    // the folder, and the one about length already includes the added extension.
    EXPECT_EQ(answers,
        (std::vector<std::string> { "ファイル名を入力してください。",
            "ディレクトリ " + path("nowhere") + " がありません。",
            "パス名 " + path((longName + ".BMP").c_str()) + " は長すぎます。" }));
    EXPECT_STREQ(m_file, "orven.bmp"); // left as it was
}

TEST_F(FileDialogTest, FoldersOpenWithADoubleClickOrByNameAndTheFilterChoosesTheFiles)
{
    OPENFILENAME ofn = record("orven.bmp");
    std::vector<std::string> inSub, backUp, everything;
    std::string subFolder;
    BOOL saved = save(ofn,
        {
            [&] { doubleClickItem(IDC_FOLDER_LIST, 1); },
            [&] {
                // Item 1 of the folder list was "sub". Inside it, item 0 is "..", so the next
                // double click leads back up.
                subFolder = text(dialogItem(IDC_FOLDER_NAME));
                inSub = items(IDC_FILE_LIST);
                doubleClickItem(IDC_FOLDER_LIST, 0);
            },
            [&] {
                backUp = items(IDC_FILE_LIST);
                SendMessage(dialogItem(IDC_FILE_TYPES), CB_SETCURSEL, 1, 0);
                // CB_SETCURSEL changes the choice without telling the parent, so the notification
                // that a user's choice would cause is sent by hand. SendMessage returns only after
                // it is handled, and the file list can be read at once.
                SendMessage(GetActiveWindow(), WM_COMMAND, MAKELONG(IDC_FILE_TYPES, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dialogItem(IDC_FILE_TYPES)));
                everything = items(IDC_FILE_LIST);
                // Enter in the folders list opens the folder chosen there.
                SetFocus(dialogItem(IDC_FILE_NAME));
                SetWindowText(dialogItem(IDC_FILE_NAME), "");
                typeText("sub");
                testsupport::injectKeyStroke(VK_RETURN);
            },
            [&] {
                // The field is not cleared first, so opening a folder must leave nothing in it
                // that typing would add to.
                typeText("deep");
                testsupport::injectKeyStroke(VK_RETURN);
            },
        });
    EXPECT_EQ(subFolder, path("sub"));
    EXPECT_EQ(inSub, (std::vector<std::string> { "inner.bmp" }));
    EXPECT_EQ(backUp, (std::vector<std::string> { "a.bmp", "b.BMP" }));
    EXPECT_EQ(everything, (std::vector<std::string> { "a.bmp", "b.BMP", "notes.txt" }));
    ASSERT_TRUE(saved);
    // The default extension is added even though the filter for all files is chosen.
    EXPECT_EQ(std::string(m_file), path("sub/deep.BMP"));
    // Filters are counted from 1 in the record and from 0 in the combo box, so the choice of entry
    // 1 comes back as 2.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, TheFrameworkDialogTakesItsFilterWithBarsAndGivesThePathBack)
{
    // FALSE asks for the save dialog. In this filter a bar takes the place of each zero byte, and
    // two bars end the list.
    CFileDialog dialog(
        FALSE, "BMP", "orven.bmp", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)|*.BMP||");
    std::string firstType;
    int result = 0;
    testsupport::runWithIdleSteps([&] { result = dialog.DoModal(); }, { [&] {
        // CB_GETLBTEXT is given no length, so the buffer has to hold the whole label.
        char buffer[64] = {};
        SendMessage(dialogItem(IDC_FILE_TYPES), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer));
        firstType = buffer;
        // Exactly one entry shows that the closing bars were read as the end of the list and not
        // as another, empty filter.
        EXPECT_EQ(SendMessage(dialogItem(IDC_FILE_TYPES), CB_GETCOUNT, 0, 0), 1);
        typeText("pic.dib");
        testsupport::injectKeyStroke(VK_RETURN);
    } },
        "the save dialog");
    EXPECT_EQ(firstType, "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)");
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), path("pic.dib"));
    EXPECT_EQ(std::string(dialog.GetFileName()), "pic.dib");
    EXPECT_EQ(std::string(dialog.GetFileExt()), "dib");
    EXPECT_EQ(std::string(dialog.GetFileTitle()), "pic");
    // "dib" was typed while the default extension is "BMP". The typed one is kept, and this flag
    // reports the difference.
    EXPECT_TRUE(dialog.m_ofn.Flags & OFN_EXTENSIONDIFFERENT);
}

}
