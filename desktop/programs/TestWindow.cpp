#include "desktop/programs/TestWindow.h"

#include "desktop/script/Arguments.h"
#include "platform/kernel/HandleTable.h"

#include <array>
#include <optional>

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

    // Every test window's log and the state of each running one, by handle
    // value. Every message a test window gets is logged, so the entries of
    // the windows asked for lately are remembered by the handle's low bits
    // (its slot in the handle table): a log stays where it is in its map
    // until the book is cleared, and a window's state is set and dropped
    // only here, which keep what is remembered right.
    class WindowBook {
    public:
        std::vector<LoggedMessage>& logOf(uint32_t id)
        {
            Recent& entry = recent(id);
            if (!entry.log)
                entry.log = &m_logs[id];
            return *entry.log;
        }
        WindowState* stateOf(uint32_t id) { return recent(id).state; }
        void setState(uint32_t id, const WindowState& state)
        {
            WindowState& stored = m_states[id] = state;
            recent(id).state = &stored;
        }
        // Adds the state unless the window has one already.
        void addState(uint32_t id, const WindowState& state)
        {
            if (!stateOf(id))
                setState(id, state);
        }
        // Takes the state of an ending window out of the book.
        std::optional<WindowState> takeState(uint32_t id)
        {
            auto found = m_states.find(id);
            if (found == m_states.end())
                return std::nullopt;
            WindowState state = found->second;
            m_states.erase(found);
            recent(id).state = nullptr;
            return state;
        }
        const std::map<uint32_t, std::vector<LoggedMessage>>& logs() const { return m_logs; }
        void clear()
        {
            m_logs.clear();
            m_states.clear();
            m_recent = {};
        }

    private:
        struct Recent {
            uint32_t id = 0;
            std::vector<LoggedMessage>* log = nullptr;
            WindowState* state = nullptr;
        };
        Recent& recent(uint32_t id)
        {
            Recent& entry = m_recent[id % m_recent.size()];
            if (entry.id != id) [[unlikely]]
                remember(entry, id);
            return entry;
        }
        // Apart, so that the way of a window asked for lately keeps nothing
        // for the maps' searches.
        [[gnu::noinline]] void remember(Recent& entry, uint32_t id)
        {
            auto log = m_logs.find(id);
            auto state = m_states.find(id);
            entry = { id, log == m_logs.end() ? nullptr : &log->second,
                state == m_states.end() ? nullptr : &state->second };
        }

        std::map<uint32_t, std::vector<LoggedMessage>> m_logs;
        std::map<uint32_t, WindowState> m_states;
        std::array<Recent, 64> m_recent {};
    };

    // Made before any window runs, so that asking for it costs no guard.
    WindowBook g_book;

    WindowBook& book()
    {
        return g_book;
    }

    uint32_t idOf(HWND window)
    {
        return kernel::HandleTable::valueOf(window);
    }

    void endWindow(HWND window)
    {
        std::optional<WindowState> state = book().takeState(idOf(window));
        if (!state)
            return;
        UnregisterClass(ClassName, state->instance);
        DeleteObject(state->brush);
        kernel::endTask(state->task, 0);
    }

    // Apart from the window procedure, so that the way of every other
    // message keeps no room for the paint.
    [[gnu::noinline]] void paint(HWND window, const WindowState* state)
    {
        PAINTSTRUCT paint;
        // The context is clipped to the update region, which the paint
        // rectangle bounds: filling that is filling the whole client.
        HDC dc = BeginPaint(window, &paint);
        if (state)
            FillRect(dc, &paint.rcPaint, state->brush);
        EndPaint(window, &paint);
    }

    LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const uint32_t id = idOf(window);
        WindowBook& windows = book();
        windows.logOf(id).push_back({ message, wParam, lParam });
        switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (create && create->lpCreateParams)
                windows.setState(id, *static_cast<const WindowState*>(create->lpCreateParams));
            break;
        }
        case WM_PAINT:
            paint(window, windows.stateOf(id));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (const WindowState* state = windows.stateOf(id); state && state->grab)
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
        book().addState(idOf(window), state);
        ShowWindow(window, cmdShow);
        UpdateWindow(window);
        for (int i = 0; i < setup->hideCursor; ++i)
            ShowCursor(FALSE);
        return 0;
    }

}

const std::map<uint32_t, std::vector<LoggedMessage>>& testWindowMessageLogs()
{
    return book().logs();
}

void resetTestWindowLogs()
{
    book().clear();
}

BundledProgram testWindowProgram()
{
    return residentProgram("window", testWindowEntry, checkTestWindowArguments);
}

}
