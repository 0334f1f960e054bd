// The strip's print command through the `orven` command: the print
// dialogs as a script drives them, the document in the dump, and the PDF
// in the spool folder read back by poppler.
#include "tests/desktop/JsonValue.h"
#include "tests/e2e/OrvenProcess.h"
#include "tests/printer/PdfTools.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using desktop::testing::integersOf;
using desktop::testing::JsonValue;
using desktop::testing::RunResult;

TEST(PrintEndToEnd, TheScreenIsPrintedOnOnePageWhereThePlacementPutsIt)
{
    const fs::path dir = fs::temp_directory_path() / ("orven-print-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "windows");
    // The print button as the fourth element of the strip.
    std::ofstream(dir / "windows" / "ORVEN.INI") << "[Settings]\r\nStarting Button=16\r\n";
    RunResult result = desktop::testing::runOrven({ "--headless", "--screen", "640x480", "--windir",
                                                      (dir / "windows").string(), "--spool", (dir / "spool").string(),
                                                      "--script", std::string(ORVEN_PROGRAM_E2E_SCRIPTS) + "/print_screen.orv" },
        dir.string());
    ASSERT_EQ(result.status, 0) << result.err;

    JsonValue dialog = desktop::testing::readDump(dir / "dialog.json");
    const JsonValue* print = desktop::testing::windowTitled(dialog, "印刷");
    ASSERT_TRUE(print) << "the print dialog shows";
    EXPECT_TRUE(dialog["printed"].asArray().empty());

    JsonValue before = desktop::testing::readDump(dir / "before.json");
    JsonValue after = desktop::testing::readDump(dir / "printed.json");
    EXPECT_EQ(after["handles"]["dc"].asInt(), before["handles"]["dc"].asInt());
    EXPECT_EQ(after["handles"]["global"].asInt(), before["handles"]["global"].asInt());
    EXPECT_EQ(after["handles"]["bitmap"].asInt(), before["handles"]["bitmap"].asInt());
    ASSERT_EQ(after["printed"].size(), 1u);
    const JsonValue& document = after["printed"][0];
    EXPECT_EQ(document["printer"].asString(), "Draft");
    EXPECT_EQ(document["pages"].asInt(), 2) << "two copies";
    ASSERT_EQ(document["calls"].size(), 1u);
    const JsonValue& call = document["calls"][0];
    EXPECT_EQ(call["call"].asString(), "StretchDIBits");
    // Landscape 440 x 320 at 40 dpi: 352 wide, 264 high, 44 from the left, centred at 28.
    EXPECT_EQ(integersOf(call["dest"]), (std::vector<int64_t> { 44, 28, 352, 264 }));
    EXPECT_EQ(integersOf(call["src"]), (std::vector<int64_t> { 0, 0, 640, 480 }));
    EXPECT_EQ(call["stretch"].asInt(), 3);

    const std::string file = document["file"].asString();
    EXPECT_EQ(fs::path(file).parent_path(), dir / "spool");
    auto info = printertest::pdfInfo(file);
    EXPECT_EQ(info["Pages"], "2");
    EXPECT_EQ(info["Page size"].substr(0, 13), "792 x 576 pts");
    auto page = printertest::renderPage(file, 1, 40, 40);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->width, 440);
    ASSERT_EQ(page->height, 320);
    // The slide's red below the strip's row, white around the picture.
    EXPECT_EQ(page->at(44 + 176, 28 + 132), 0xFF0000u);
    EXPECT_EQ(page->at(44 + 351, 28 + 263), 0xFF0000u);
    EXPECT_EQ(page->at(43, 28 + 132), 0xFFFFFFu);
    EXPECT_EQ(page->at(44 + 352, 28 + 132), 0xFFFFFFu);
    EXPECT_EQ(page->at(44 + 176, 27), 0xFFFFFFu);
    EXPECT_EQ(page->at(44 + 176, 28 + 264), 0xFFFFFFu);
    if (!::testing::Test::HasFailure())
        fs::remove_all(dir);
}

}
