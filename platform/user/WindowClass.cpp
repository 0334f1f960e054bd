/*
 * Keeps the registered window classes and finds them by name or atom. Registering copies the
 * caller's WNDCLASS into a shared WindowClass, gives it the lowest unused atom and adds it to the
 * list that lookups walk. The reference count of that shared object tells whether anything besides
 * the registry still holds a class, which decides if it can be removed. Classes dropped with their
 * instance while still held are watched through weak pointers, so that their atoms are not given
 * out again too early.
 */
#include "platform/user/WindowClass.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace user {

bool sameName(const std::string& a, const char* b)
{
    // With equal lengths established first, one index serves both strings. A null `b` matches
    // nothing, not even an empty name.
    if (!b || a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower accepts only EOF and the values of unsigned char, so a character above 0x7F,
        // negative where char is signed, must be cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

WNDCLASS WindowClass::toWndClass() const
{
    WNDCLASS result {};
    result.style = style;
    result.lpfnWndProc = proc;
    result.cbClsExtra = classExtra;
    result.cbWndExtra = windowExtra;
    result.hInstance = instance;
    result.hIcon = icon;
    result.hCursor = cursor;
    result.hbrBackground = background;
    // The string pointers lead into this object, so the result is good only while the class lives
    // and its strings stay unchanged.
    result.lpszMenuName = menuName.empty() ? nullptr : menuName.c_str();
    result.lpszClassName = name.c_str();
    return result;
}

ClassRegistry& ClassRegistry::the()
{
    static ClassRegistry registry;
    return registry;
}

ATOM ClassRegistry::add(const WNDCLASS& wndClass)
{
    // Returns 0 on any failure. A negative class extra must stop here: cast to size_t further
    // down, -1 would ask for an enormous buffer.
    if (!wndClass.lpszClassName || IS_INTRESOURCE(wndClass.lpszClassName) || !*wndClass.lpszClassName
        || !wndClass.lpfnWndProc || wndClass.cbClsExtra < 0 || wndClass.cbWndExtra < 0)
        return 0;
    bool global = wndClass.style & CS_GLOBALCLASS;
    // Duplicates are sought in the same scope only, so an instance may register a private class
    // under the name of a global one.
    if (findExact(wndClass.hInstance, wndClass.lpszClassName, global))
        return 0;
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = wndClass.lpszClassName;
    // Taken before the class joins m_classes: freeAtom indexes its table by each listed atom less
    // FirstAtom, and an atom still 0 would fall outside it.
    windowClass->atom = freeAtom();
    if (!windowClass->atom)
        return 0;
    windowClass->style = wndClass.style;
    windowClass->proc = wndClass.lpfnWndProc;
    windowClass->classExtra = wndClass.cbClsExtra;
    windowClass->windowExtra = wndClass.cbWndExtra;
    windowClass->instance = wndClass.hInstance;
    windowClass->icon = wndClass.hIcon;
    windowClass->cursor = wndClass.hCursor;
    windowClass->background = wndClass.hbrBackground;
    if (wndClass.lpszMenuName && !IS_INTRESOURCE(wndClass.lpszMenuName))
        windowClass->menuName = wndClass.lpszMenuName;
    windowClass->extraBytes.assign(static_cast<size_t>(wndClass.cbClsExtra), 0);
    m_classes.push_back(windowClass);
    return windowClass->atom;
}

std::shared_ptr<WindowClass> ClassRegistry::findExact(HINSTANCE instance, LPCSTR name, bool global) const
{
    for (const auto& windowClass : m_classes) {
        // An atom is carried in the pointer's value itself, so such a `name` must not be read as a
        // string.
        bool matches = IS_INTRESOURCE(name) ? windowClass->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                                            : sameName(windowClass->name, name);
        if (!matches)
            continue;
        if (global ? windowClass->global() : (!windowClass->global() && windowClass->instance == instance))
            return windowClass;
    }
    return nullptr;
}

std::shared_ptr<WindowClass> ClassRegistry::find(HINSTANCE instance, LPCSTR name) const
{
    if (!name)
        return nullptr;
    if (auto own = findExact(instance, name, false))
        return own;
    return findExact(instance, name, true);
}

bool ClassRegistry::remove(LPCSTR name, HINSTANCE instance)
{
    // This local pointer is one holder and the registry's list another, hence the 2 in the test
    // below.
    auto windowClass = find(instance, name);
    // The lookup may have fallen back on a global class, which only the instance that registered
    // it can remove.
    if (!windowClass || (windowClass->global() && windowClass->instance != instance))
        return false;
    // A class in use by windows stays registered, as the system refuses.
    if (windowClass.use_count() > 2)
        return false;
    std::erase(m_classes, windowClass);
    return true;
}

void ClassRegistry::removeInstance(HINSTANCE instance)
{
    // The task's windows are gone by now; one still on its way out keeps
    // its class object, and so its atom, until it is.
    std::erase_if(m_classes, [&](const auto& windowClass) {
        if (windowClass->instance != instance)
            return false;
        // No copy is held here, so a count of 1 is the list's own reference, where remove allows
        // for 2.
        if (windowClass.use_count() > 1)
            m_retired.push_back(windowClass);
        return true;
    });
}

ATOM ClassRegistry::freeAtom()
{
    std::erase_if(m_retired, [](const auto& retired) { return retired.expired(); });
    std::vector<bool> taken(LastAtom - FirstAtom + 1, false);
    for (const auto& windowClass : m_classes)
        taken[windowClass->atom - FirstAtom] = true;
    for (const auto& retired : m_retired) {
        if (auto windowClass = retired.lock())
            taken[windowClass->atom - FirstAtom] = true;
    }
    // The lowest gap wins: with 0xC000 and 0xC002 taken, index 1 is free and the atom is 0xC001.
    auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end())
        return 0;
    return static_cast<ATOM>(FirstAtom + (free - taken.begin()));
}

void ClassRegistry::clear()
{
    m_classes.clear();
    m_retired.clear();
}

}
