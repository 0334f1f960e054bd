// The window procedure of a system control class and the state of each
// of its windows. A window's extra bytes are 16 and 32 bits wide and
// cannot hold a pointer, so the state lives beside the window: made at
// WM_NCCREATE (replacing whatever an earlier window with the same handle
// value left), dropped at WM_NCDESTROY. A window destroyed from inside
// one of its own handlers keeps its state until the outermost handler
// has returned, so no handler ever runs on freed state.
#pragma once

#include "platform/user/User.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace controls {

template<class Control> class ControlClass {
public:
    static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            states()[window] = std::make_unique<Control>(window);
        Control* control = find(window);
        if (!control)
            return DefWindowProc(window, message, wParam, lParam);
        ++s_depth;
        LRESULT result = 0;
        if (message == WM_NCDESTROY) {
            result = control->handle(message, wParam, lParam);
            retire(window);
        } else {
            result = control->handle(message, wParam, lParam);
        }
        if (--s_depth == 0)
            s_retired.clear();
        return result;
    }

    static Control* find(HWND window)
    {
        auto it = states().find(window);
        return it == states().end() ? nullptr : it->second.get();
    }

    template<class Visit> static void forEach(Visit visit)
    {
        for (auto& [window, state] : states())
            visit(window, *state);
    }

    static void forgetAll()
    {
        states().clear();
        s_retired.clear();
    }

private:
    static std::unordered_map<HWND, std::unique_ptr<Control>>& states()
    {
        static std::unordered_map<HWND, std::unique_ptr<Control>> map;
        return map;
    }

    static void retire(HWND window)
    {
        auto it = states().find(window);
        if (it == states().end())
            return;
        s_retired.push_back(std::move(it->second));
        states().erase(it);
    }

    static inline int s_depth = 0;
    static inline std::vector<std::unique_ptr<Control>> s_retired;
};

}
