#include "desktop/programs/TestWindow.h"

#include "desktop/script/Arguments.h"
#include "platform/kernel/HandleTable.h"

namespace desktop {

namespace {

    constexpr const char* ClassName = "OrvenTestWindow";

    // What one running window needs besides its log; looked up by handle.
    struct WindowState {
        uint32_t task = 0;
        HINSTANCE instance = nullptr;
        HBRUSH brush = nullptr;
        bool grab = false;
    };

    std::map<uint32_t, std::vector<LoggedMessage>>& logs()
    {
        static std::map<uint32_t, std::vector<LoggedMessage>> all;
        return all;
    }

    std::map<uint32_t, WindowState>& states()
    {
        static std::map<uint32_t, WindowState> all;
        return all;
    }

    uint32_t idOf(HWND window)
    {
        return kernel::HandleTable::valueOf(window);
    }

    void endWindow(HWND window)
    {
        auto found = states().find(idOf(window));
        if (found == states().end())
            return;
        WindowState state = found->second;
        states().erase(found);
        UnregisterClass(ClassName, state.instance);
        DeleteObject(state.brush);
        kernel::endTask(state.task, 0);
    }

    LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        logs()[idOf(window)].push_back({ message, wParam, lParam });
        switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (create && create->lpCreateParams)
                states()[idOf(window)] = *static_cast<const WindowState*>(create->lpCreateParams);
            break;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            if (auto found = states().find(idOf(window)); found != states().end())
                FillRect(dc, &client, found->second.brush);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (auto found = states().find(idOf(window)); found != states().end() && found->second.grab)
                SetCapture(window);
            return 0;
        case WM_NCDESTROY: {
            LRESULT result = DefWindowProc(window, message, wParam, lParam);
            endWindow(window);
            return result;
        }
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    int testWindowEntry(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int cmdShow)
    {
        std::string line
            = commandLine && *commandLine ? std::string(commandLine) : ProgramRegistry::startingCommandLine();
        std::string error;
        auto arguments = script::splitArguments(line, error);
        std::optional<TestWindowSetup> setup;
        if (arguments)
            setup = parseTestWindowArguments(*arguments, error);
        kernel::Task* task = kernel::currentTask();
        if (!setup || !task)
            return 1;

        WindowState state;
        state.task = task->id;
        state.instance = instance;
        state.brush = CreateSolidBrush(setup->color);
        state.grab = setup->grab;

        WNDCLASS windowClass {};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = testWindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = state.brush;
        windowClass.lpszClassName = ClassName;
        if (!RegisterClass(&windowClass)) {
            DeleteObject(state.brush);
            return 1;
        }

        DWORD style = setup->caption ? WS_OVERLAPPEDWINDOW : WS_POPUP;
        DWORD exStyle = setup->topmost ? WS_EX_TOPMOST : 0;
        HWND window = CreateWindowEx(exStyle, ClassName, setup->title.c_str(), style, setup->left, setup->top,
            setup->width, setup->height, nullptr, nullptr, instance, &state);
        if (!window) {
            UnregisterClass(ClassName, instance);
            DeleteObject(state.brush);
            return 1;
        }
        states().try_emplace(idOf(window), state);
        ShowWindow(window, cmdShow);
        UpdateWindow(window);
        for (int i = 0; i < setup->hideCursor; ++i)
            ShowCursor(FALSE);
        return 0;
    }

}

const std::map<uint32_t, std::vector<LoggedMessage>>& testWindowMessageLogs()
{
    return logs();
}

void resetTestWindowLogs()
{
    logs().clear();
    states().clear();
}

BundledProgram testWindowProgram()
{
    return residentProgram("window", testWindowEntry, checkTestWindowArguments);
}

}
