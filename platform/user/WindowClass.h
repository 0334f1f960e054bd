// Window classes: registered per instance, or for every program with
// CS_GLOBALCLASS. Names match without regard to case.
#pragma once

#include "platform/user/User.h"

#include <memory>
#include <string>
#include <vector>

namespace user {

class WindowClass {
public:
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int16_t classExtra = 0;
    int16_t windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::vector<uint8_t> extraBytes;
    bool global() const { return style & CS_GLOBALCLASS; }

    WNDCLASS toWndClass() const;
};

class ClassRegistry {
public:
    static ClassRegistry& the();

    ATOM add(const WNDCLASS& wndClass);
    // The class a window of `instance` gets for `name`: the instance's own
    // class first, then a global one. `name` may be an atom.
    std::shared_ptr<WindowClass> find(HINSTANCE instance, LPCSTR name) const;
    bool remove(LPCSTR name, HINSTANCE instance);
    // Forgets every class that `instance` registered, global ones too:
    // the end of its task, once its windows are destroyed.
    void removeInstance(HINSTANCE instance);
    void clear();
    size_t count() const { return m_classes.size(); }

private:
    std::shared_ptr<WindowClass> findExact(HINSTANCE instance, LPCSTR name, bool global) const;

    // Class atoms are those of registered names: from 0xC000 up, each free
    // again once no class and no window holds it.
    static constexpr ATOM FirstAtom = 0xC000;
    static constexpr ATOM LastAtom = 0xFFFF;
    ATOM freeAtom();

    std::vector<std::shared_ptr<WindowClass>> m_classes;
    // Classes no longer registered whose last windows are still being
    // destroyed.
    std::vector<std::weak_ptr<WindowClass>> m_retired;
};

bool sameName(const std::string& a, const char* b);

}
