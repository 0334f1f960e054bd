/*
 * Gives each save test an empty folder of its own, named by process id and test name so that
 * parallel runs don't collide, and removes it afterwards. A file name is typed byte by byte and
 * ended with Enter, so the dialog must already be open. A message counts as shown only if both
 * caption and text match.
 */
#include "tests/program/capture/SaveDialogTest.h"

#include "platform/user/Session.h"
#include "platform/user/User.h"
#include "tests/support/SessionHelpers.h"

#include <unistd.h>

namespace orventest {

namespace {

    constexpr const char* kMessageTitle = "Windows アプリケーション ORVEN";

}

void SaveDialogTest::SetUp()
{
    m_dir = std::filesystem::temp_directory_path()
        / ("orven-save-" + std::to_string(getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    // A parameterised test's name contains a slash, so more than one level may have to be made.
    std::filesystem::create_directories(m_dir);
}

void SaveDialogTest::TearDown()
{
    std::filesystem::remove_all(m_dir);
}

void SaveDialogTest::typeName(const std::string& name)
{
    for (char c : name)
        user::injectChar(static_cast<unsigned char>(c));
    testsupport::injectKeyStroke(VK_RETURN);
}

std::string SaveDialogTest::activeTitle()
{
    char title[128] = {};
    ::GetWindowText(::GetActiveWindow(), title, sizeof title);
    return title;
}

bool SaveDialogTest::showsMessage(const std::string& text)
{
    return activeTitle() == kMessageTitle && testsupport::findChild(::GetActiveWindow(), text, "STATIC");
}

}
