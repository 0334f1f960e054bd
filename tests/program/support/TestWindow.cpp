/*
 * Gives the tests windows that belong to another program and remembers what they receive.
 * createTestWindow puts its arguments into one shared slot and starts a task; the task's entry
 * reads the slot, creates the window, adds its record and writes the handle back, so the entry
 * must have run by the time the start returns. From then on the window procedure logs a message in
 * the window's own record and in a sequence shared by the windows before it handles it. The record
 * goes with the window; the sequence stays until it is cleared.
 */
#include "tests/program/support/TestWindow.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"

#include <algorithm>
#include <map>
#include <memory>

namespace orventest {

namespace {

    constexpr const char* kModuleName = "testprog";
    constexpr const char* kClassName = "OrvenTestWindow";

    struct WindowRecord {
        TestWindowOptions options;
        HBRUSH brush = nullptr;
        std::vector<RecordedMessage> messages;
    };

    std::map<HWND, WindowRecord>& records()
    {
        static std::map<HWND, WindowRecord> all;
        return all;
    }

    struct PendingWindow {
        LPCSTR title = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        TestWindowOptions options;
        HWND created = nullptr;
    };
    // Carries the arguments in and the handle out, since the entry receives just the fixed task
    // parameters. There is a single slot, so two starts must not overlap.
    PendingWindow g_pending;

    std::vector<std::pair<HWND, RecordedMessage>>& sequence()
    {
        static std::vector<std::pair<HWND, RecordedMessage>> all;
        return all;
    }

    LRESULT testWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto found = records().find(hWnd);
        if (found == records().end())
            return DefWindowProc(hWnd, message, wParam, lParam);
        WindowRecord& record = found->second;
        // Logging before the switch lets WM_NCDESTROY still reach the shared sequence, though the
        // window's own list is erased with the record.
        record.messages.push_back({ message, wParam, lParam });
        sequence().push_back({ hWnd, { message, wParam, lParam } });

        switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hWnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, record.brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hWnd, &paint);
            RECT client;
            GetClientRect(hWnd, &client);
            FillRect(dc, &client, record.brush);
            EndPaint(hWnd, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (record.options.grabOnPress)
                SetCapture(hWnd);
            return 0;
        case WM_NCDESTROY:
            // The record owns the brush, so it is deleted first. After the erase both `found` and
            // `record` are invalid and nothing below may use them.
            DeleteObject(record.brush);
            records().erase(found);
            return 0;
        default:
            return DefWindowProc(hWnd, message, wParam, lParam);
        }
    }

    int testProgramEntry(HINSTANCE instance, HINSTANCE, LPSTR, int)
    {
        WNDCLASS wndClass {};
        // The class is registered once for the instance and later windows reuse it. It has no
        // background brush, because each window erases with the brush of its own record.
        // CS_DBLCLKS turns the second press of a double click into WM_LBUTTONDBLCLK.
        if (!GetClassInfo(instance, kClassName, &wndClass)) {
            wndClass.style = CS_DBLCLKS;
            wndClass.lpfnWndProc = testWindowProc;
            wndClass.hInstance = instance;
            wndClass.hCursor = LoadCursor(NULL, IDC_ARROW);
            wndClass.lpszClassName = kClassName;
            RegisterClass(&wndClass);
        }
        const PendingWindow& pending = g_pending;
        DWORD style = pending.options.caption ? WS_OVERLAPPEDWINDOW : WS_POPUP;
        DWORD exStyle = pending.options.topmost ? WS_EX_TOPMOST : 0;
        // The messages of the creation itself come before the handle is known
        // and go to the default handling unrecorded; the window is shown once
        // its record exists.
        HWND hWnd = CreateWindowEx(exStyle, kClassName, pending.title, style, pending.x, pending.y, pending.width,
            pending.height, NULL, NULL, instance, nullptr);
        if (hWnd) {
            // A std::map keeps this reference valid while ShowWindow calls into the window
            // procedure, which looks up the same record.
            WindowRecord& record = records()[hWnd];
            record.options = pending.options;
            record.brush = CreateSolidBrush(pending.options.color);
            // Each call lowers the display count by one, so hideCursor = 2 takes two
            // ShowCursor(TRUE) calls to undo.
            for (int i = 0; i < pending.options.hideCursor; ++i)
                ShowCursor(FALSE);
            if (pending.options.visible)
                ShowWindow(hWnd, SW_SHOWNORMAL);
        }
        g_pending.created = hWnd;
        return 0;
    }

}

HWND createTestWindow(LPCSTR title, int x, int y, int width, int height, const TestWindowOptions& options)
{
    if (!kernel::findModule(kModuleName)) {
        auto module = std::make_shared<kernel::Module>();
        module->name = kModuleName;
        kernel::registerModule(module);
    }
    // Set before the start, as the entry reads it. With the handle reset to null, a start that
    // creates no window returns null and not the previous window.
    g_pending = { title, x, y, width, height, options, nullptr };
    kernel::startTask(kModuleName, testProgramEntry, SW_SHOWNORMAL, kernel::TaskLifetime::Resident);
    return g_pending.created;
}

std::vector<RecordedMessage> recordedMessages(HWND window, const std::vector<UINT>& only)
{
    auto found = records().find(window);
    if (found == records().end())
        return {};
    std::vector<RecordedMessage> messages;
    for (const RecordedMessage& message : found->second.messages) {
        if (only.empty() || std::find(only.begin(), only.end(), message.message) != only.end())
            messages.push_back(message);
    }
    return messages;
}

void clearRecordedMessages(HWND window)
{
    auto found = records().find(window);
    if (found != records().end())
        found->second.messages.clear();
}

std::vector<std::pair<HWND, RecordedMessage>> recordedSequence(const std::vector<UINT>& only)
{
    std::vector<std::pair<HWND, RecordedMessage>> messages;
    for (const auto& entry : sequence()) {
        // An empty filter matches nothing here, while recordedMessages takes it to mean every
        // kind.
        if (std::find(only.begin(), only.end(), entry.second.message) != only.end())
            messages.push_back(entry);
    }
    return messages;
}

void clearRecordedSequence()
{
    sequence().clear();
}

}
