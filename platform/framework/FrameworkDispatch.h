// Whether a class takes its window messages through CWnd's own WindowProc
// and OnWndMsg, and hands those it does not answer to CWnd's own
// DefWindowProc, which the message map and the run-time class record of a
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

// The class T itself when it dispatches as CWnd does (above) and also
// keeps CWnd's DefWindowProc, NULL otherwise. A message that no entry of
// such a class's map answers runs none of the class's code at all.
template<class T> constexpr const std::type_info* typeWithPlainDefault()
{
    using FrameworkDefWindowProc = LRESULT (CWnd::*)(UINT, WPARAM, LPARAM);
    if constexpr (requires { &T::DefWindowProc; }) {
        if constexpr (std::is_same_v<decltype(&T::DefWindowProc), FrameworkDefWindowProc>)
            return typeWithFrameworkDispatch<T>();
    }
    return nullptr;
}

}
