// A small session for the framework tests: a screen, the desktop and the
// system classes, a program module with resources (title string, tool bar
// bitmap, icon, dialog templates) and one running task of it, inside which
// each test runs; input fed directly or, for modal loops, step by step
// through the idle hook; readers of the screen and of message boxes.
#pragma once

#include "platform/framework/Afx.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fwtest {

inline constexpr const char* AppTitle = "Windows アプリケーション テスト";
inline constexpr UINT DialogWithFields = 200;
inline constexpr UINT PlainDialog = 201;
inline constexpr UINT ToolBarBitmap = 2;
inline constexpr int EditId = 1005;
inline constexpr int CheckId = 156;
inline constexpr int FirstRadioId = 112;
inline constexpr int SecondRadioId = 114;
inline constexpr int ScrollId = 1004;

// The tool bar bitmap: three images; image 0 is light grey with a black
// pixel at (0, 0), dark grey at (1, 0), white at (2, 0) and red at (3, 0);
// image 1 is a black square from (4, 4) to (11, 10); image 2 is all grey.
std::vector<uint8_t> toolBarBitmap();

class TestApp : public CWinApp {
public:
    TestApp() { m_pszProfileName = "FWTEST.INI"; }
};

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
    bool hasIcon = false;
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void useScreen(int width, int height, int depth = 24);
    // Makes `app` the application of the test's task.
    void bind(CWinApp& app);

    HINSTANCE instance() const { return m_instance; }
    uint32_t taskId() const { return m_taskId; }

    void pressAt(int x, int y);
    void moveTo(int x, int y);
    void releaseAt(int x, int y);
    void clickAt(int x, int y);
    void key(UINT virtualKey);
    void type(const std::string& text);
    void clickButton(HWND dialog, const std::string& text);

    // Input for the steps of a modal loop: queued only, the loop takes it.
    void injectKeyStroke(UINT virtualKey);
    void injectClickButton(HWND dialog, const std::string& text);

    // Runs `body` (which enters a modal loop) with the steps fed one at a
    // time, each when the loop is idle.
    void runModal(const std::function<void()>& body, std::vector<std::function<void()>> steps);

    uint32_t pixel(int x, int y) const;
    // The visible message boxes (dialog windows without a framework
    // object), topmost first.
    std::vector<MessageBoxInfo> messageBoxes() const;
    size_t liveHandles(kernel::HandleKind kind) const;

private:
    void startProgram();
    std::unique_ptr<kernel::TaskScope> m_scope;
    HINSTANCE m_instance = nullptr;
    uint32_t m_taskId = 0;
};

}
