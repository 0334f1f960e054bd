// Tests that save through the save dialog: a folder of their own for the
// files, the name typed as a person types it, and the window on top.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace orventest {

class SaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Types into the save dialog's name field (its text is selected) and
    // presses Enter.
    static void typeName(const std::string& name);
    static std::string activeTitle();
    // The message box on top: its caption and whether it says `text`.
    static bool showsMessage(const std::string& text);

    std::filesystem::path m_dir;
};

}
