/*
 * Keeps the tree walks and class look-up that need not be inline, and turns a handle into a
 * counted reference.
 */
#include "platform/user/Window.h"

#include "platform/user/WindowClass.h"

namespace user {

bool Window::classHasIcon() const
{
    return windowClass && windowClass->icon;
}

bool Window::isDescendantOf(const Window* ancestor) const
{
    // Starts at the parent, so a window is not its own descendant.
    for (const Window* window = parent; window; window = window->parent) {
        if (window == ancestor)
            return true;
    }
    return false;
}

size_t Window::searchZIndex() const
{
    for (size_t i = 0; i < parent->children.size(); ++i) {
        if (parent->children[i].get() == this) {
            // Remembered so that zIndex() can skip this search next time.
            m_zIndexHint = i;
            return i;
        }
    }
    // One past the last index means the parent does not list this window.
    return parent->children.size();
}

WindowPtr sharedWindow(HWND handle)
{
    auto* object = kernel::HandleTable::the().get<WindowHandle>(handle, kernel::HandleKind::Window);
    return object ? object->window : nullptr;
}

}
