#include "platform/user/Window.h"

#include "platform/user/WindowClass.h"

#include <algorithm>

namespace user {

bool Window::isShown() const
{
    for (const Window* window = this; window; window = window->parent) {
        if (!window->isVisibleFlag() || window->destroyed)
            return false;
        if (window != this && window->iconic)
            return false;
    }
    return true;
}

bool Window::showsClassIcon() const
{
    return iconic && windowClass && windowClass->icon;
}

Window* Window::topLevel()
{
    Window* window = this;
    while (window->parent && !window->parent->isDesktop())
        window = window->parent;
    return window;
}

bool Window::isDescendantOf(const Window* ancestor) const
{
    for (const Window* window = parent; window; window = window->parent) {
        if (window == ancestor)
            return true;
    }
    return false;
}

POINT Window::clientOriginOnScreen() const
{
    int32_t x = client.left;
    int32_t y = client.top;
    for (const Window* window = parent; window; window = window->parent) {
        x += window->client.left;
        y += window->client.top;
    }
    return { static_cast<int16_t>(x), static_cast<int16_t>(y) };
}

gdi::IntRect Window::screenRect() const
{
    if (!parent)
        return rect;
    POINT origin = parent->clientOriginOnScreen();
    return { rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y };
}

gdi::IntRect Window::screenClient() const
{
    if (!parent)
        return client;
    POINT origin = parent->clientOriginOnScreen();
    return { client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y };
}

gdi::IntRect Window::clientArea() const
{
    return { 0, 0, std::max(0, client.right - client.left), std::max(0, client.bottom - client.top) };
}

size_t Window::zIndex() const
{
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i) {
        if (parent->children[i].get() == this)
            return i;
    }
    return parent->children.size();
}

std::shared_ptr<Window> sharedWindow(HWND handle)
{
    auto* object = kernel::HandleTable::the().get<WindowHandle>(handle, kernel::HandleKind::Window);
    return object ? object->window : nullptr;
}

}
