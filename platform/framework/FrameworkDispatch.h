// Whether a class takes its window messages through CWnd's own WindowProc
// and OnWndMsg, which the message map and the run-time class record of a
// class note when they are defined.
#pragma once

#include "platform/framework/AfxDefs.h"

#include <type_traits>
#include <typeinfo>

class CWnd;

namespace afx {

// The class T itself when it overrides neither CWnd::WindowProc nor
// CWnd::OnWndMsg, NULL otherwise (and for classes that are no windows).
// The nearest declaration of a member decides the type of its address:
// one in T or in a base between T and CWnd makes it a member of that
// class. A window object of exactly this class can therefore take a
// message straight to where those two would take it: DefWindowProc, or
// the handler of its map entry. A declaration that is not public, or an
// overload, gives NULL: such objects take the full way.
template<class T> constexpr const std::type_info* typeWithFrameworkDispatch()
{
    using FrameworkWindowProc = LRESULT (CWnd::*)(UINT, WPARAM, LPARAM);
    using FrameworkOnWndMsg = BOOL (CWnd::*)(UINT, WPARAM, LPARAM, LRESULT*);
    if constexpr (requires {
                      &T::WindowProc;
                      &T::OnWndMsg;
                  }) {
        if constexpr (std::is_same_v<decltype(&T::WindowProc),
                          FrameworkWindowProc> && std::is_same_v<decltype(&T::OnWndMsg), FrameworkOnWndMsg>)
            return &typeid(T);
    }
    return nullptr;
}

}
