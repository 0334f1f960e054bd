// The windowing layer as the session host drives it, and the cursor,
// icon, bitmap and sound services.
#include "platform/user/Session.h"

#include "platform/gdi/Display.h"
#include "platform/user/Activation.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Cursors.h"
#include "platform/user/Dispatch.h"
#include "platform/user/InputRouter.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Repaint.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <cstring>

using namespace user;
using kernel::HandleKind;
using kernel::HandleTable;

namespace {

// Made on first use and shared by setBusyCursorHook, which fills it, SetCursor, which calls it,
// and endSession, which empties it.
std::function<void()>& busyCursorHook()
{
    static std::function<void()> hook;
    return hook;
}

}

namespace {

constexpr const char* DesktopClassName = "#32769";

// Counts the calls of MessageBeep; endSession sets it back to 0 for the next session.
int& beeps()
{
    static int count = 0;
    return count;
}

LRESULT desktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// Collects first and destroys afterwards, because DestroyWindow runs window procedures and changes
// the tree being walked. Handles are kept rather than pointers, since destroying a parent takes
// along children that may stand later in the list.
void destroyWindowsOf(uint32_t task)
{
    Window* desktop = WindowTree::the().desktop();
    if (!desktop)
        return;
    std::vector<HWND> doomed;
    for (Window* window : WindowTree::the().paintOrder()) {
        if (!window->isDesktop() && window->task == task && !window->destroying)
            doomed.push_back(window->handle);
    }
    for (HWND handle : doomed)
        DestroyWindow(handle);
}

// The windows go first, while the task's messages and window classes still exist for what
// DestroyWindow sends. If the kernel no longer knows the task, its instance cannot be found and
// the class and cursor steps are skipped.
void onTaskEnd(uint32_t task)
{
    destroyWindowsOf(task);
    MessageQueue::the().forgetTask(task);
    if (kernel::Task* ended = kernel::taskById(task)) {
        ClassRegistry::the().removeInstance(ended->instance);
        Cursors::the().forgetInstance(ended->instance);
    }
}

// Every injected event passes here, so it is made where it is injected.
[[gnu::always_inline]] inline void queueInput(InputEvent event)
{
    // Stamped before the event is passed on, so that the router and the queue see the same time.
    event.time = MessageQueue::the().clock();
    InputRouter::the().noteInjected(event);
    MessageQueue::the().postInput(event);
}

}

namespace user {

bool startSession()
{
    if (!gdi::hasDisplay())
        return false;
    // The old session has to end before the cursor and class below are set up, since endSession
    // resets the cursors and clears the class registry. It also drops the busy cursor hook.
    if (WindowTree::the().desktop())
        endSession();
    gdi::DisplayInfo display = gdi::displayInfo();
    WNDCLASS desktopClass {};
    desktopClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
    desktopClass.lpfnWndProc = desktopProc;
    desktopClass.hCursor = Cursors::the().loadCursor(nullptr, IDC_ARROW);
    // A colour index plus one stands in for a brush handle, so that index 0 does not look like a
    // null brush. COLOR_BACKGROUND is 1, so 2 is stored.
    desktopClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BACKGROUND + 1));
    desktopClass.lpszClassName = DesktopClassName;
    ClassRegistry::the().add(desktopClass);

    auto desktop = makeWindowObject();
    desktop->windowClass = ClassRegistry::the().find(nullptr, DesktopClassName);
    desktop->proc = desktopProc;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
    desktop->rect = desktop->client = { 0, 0, display.width, display.height };
    desktop->text = "";
    // The handle is written back into the window because endSession finds the table entry through
    // it.
    desktop->handle = HandleTable::handleOf<HWND>(
        HandleTable::the().add(HandleKind::Window, std::make_unique<WindowHandle>(desktop)));
    WindowTree::the().setDesktop(desktop);
    kernel::setTaskEndHandler(onTaskEnd);

    Cursors& cursors = Cursors::the();
    cursors.setCursor(desktopClass.hCursor);
    cursors.moveTo(display.width / 2, display.height / 2);
    TouchedWindows touched;
    invalidateWholeTree(*desktop, touched);
    eraseTouched(touched);
    return true;
}

// Windows are destroyed before the services they use are reset. Without a desktop that part is
// skipped and the resets still run.
void endSession()
{
    // Goes first, so that a window procedure setting the wait cursor during its destruction no
    // longer reaches the hook.
    busyCursorHook() = nullptr;
    WindowTree& tree = WindowTree::the();
    if (Window* desktop = tree.desktop()) {
        std::vector<HWND> windows;
        for (const auto& window : desktop->children)
            windows.push_back(window->handle);
        for (HWND window : windows)
            DestroyWindow(window);
        // The desktop does not go through DestroyWindow, so its end is spelled out here; keep
        // holds a reference until the block ends, past the removal of the table entry.
        WindowPtr keep = sharedWindow(desktop->handle);
        desktop->destroyed = true;
        tree.invalidateVisibleRegions();
        HandleTable::the().remove(HandleTable::valueOf(desktop->handle), HandleKind::Window);
    }
    // What the clipboard holds goes with the session.
    Clipboard::the().reset();
    WindowDCs::the().closeAll();
    tree.reset();
    Activation::the().reset();
    MessageQueue::the().reset();
    InputRouter::the().reset();
    Cursors::the().reset();
    ClassRegistry::the().clear();
    forgetProcTokens();
    beeps() = 0;
}

size_t registeredClassCount()
{
    return ClassRegistry::the().count();
}

void requestSessionEnd()
{
    MessageQueue::the().requestSessionEnd();
}

bool sessionEnding()
{
    return MessageQueue::the().sessionEnding();
}

void setIdleHook(std::function<bool()> hook)
{
    MessageQueue::the().setIdleHook(std::move(hook));
}

void setTaskIdleHandler(uint32_t taskId, std::function<void()> handler)
{
    MessageQueue::the().setTaskIdleHandler(taskId, std::move(handler));
}

void runUntilIdle()
{
    MessageQueue& queue = MessageQueue::the();
    for (;;) {
        MSG msg;
        if (queue.take(msg, nullptr, 0, 0, true)) {
            queue.noteDispatched(msg);
            // The rest make no character, and pass without a call.
            if (InputRouter::isKeyPress(msg))
                TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        // Idle handlers may post messages, so the loop goes back to the queue after them and
        // returns once there is neither a message to take nor idle work due.
        if (queue.idleDue()) {
            queue.runIdleHandlers();
            continue;
        }
        return;
    }
}

void injectMouseMove(int x, int y)
{
    // A mouse that does not move reports nothing; a move to where the
    // pointer already is would otherwise draw a dot under a wide pen.
    POINT before = Cursors::the().position();
    // moveTo returns where the pointer ended up. On a screen 640 pixels wide, a pointer at x 639
    // sent to 700 on the same row stays at 639, and nothing is queued.
    POINT after = Cursors::the().moveTo(x, y);
    if (after.x == before.x && after.y == before.y)
        return;
    InputEvent event;
    event.kind = InputEvent::Kind::Move;
    event.point = after;
    queueInput(event);
}

// Unlike a move, a button event is queued even when the pointer stays put, and a jump to a new
// place adds no Move event of its own.
void injectMouseButton(MouseButton button, ButtonAction action, int x, int y)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Button;
    event.button = button;
    event.press = action == ButtonAction::Press;
    event.point = Cursors::the().moveTo(x, y);
    queueInput(event);
}

void injectKey(UINT virtualKey, KeyAction action)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = virtualKey & 0xFF;
    event.press = action == KeyAction::Press;
    event.point = Cursors::the().position();
    queueInput(event);
}

void injectChar(uint32_t codePoint)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    event.codePoint = codePoint;
    event.point = Cursors::the().position();
    queueInput(event);
}

DWORD clock()
{
    return MessageQueue::the().clock();
}

void setClock(DWORD milliseconds)
{
    MessageQueue::the().setClock(milliseconds);
}

void advanceClock(DWORD milliseconds)
{
    MessageQueue::the().advanceClock(milliseconds);
}

CursorState cursorState()
{
    return Cursors::the().state();
}

int beepCount()
{
    return beeps();
}

uint32_t windowTask(HWND window)
{
    // A handle that names no window also gives 0, so the result alone does not tell it from the
    // desktop.
    Window* found = windowFromHandle(window);
    return found ? found->task : 0;
}

}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    return Cursors::the().loadCursor(instance, name);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    return Cursors::the().loadIcon(instance, name);
}

// Looks up the module's DIB bytes by number, checks the header, works out where the pixels begin
// and makes a device bitmap from them. Names must be an integer resource or "#" and digits, so
// "#107" finds 107; other strings give null.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    const kernel::Module* module = kernel::moduleOf(instance);
    if (!module || !name)
        return nullptr;
    WORD id = 0;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    } else if (name[0] == '#') {
        id = static_cast<WORD>(std::atoi(name + 1));
    } else {
        return nullptr;
    }
    auto found = module->bitmaps.find(id);
    if (found == module->bitmaps.end())
        return nullptr;
    const std::vector<uint8_t>& dib = found->second;
    if (dib.size() < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    // A negative height is let through, as it marks a DIB stored top row first; rows below takes
    // its absolute value.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0)
        return nullptr;
    // Without biClrUsed, a depth of up to 8 bits implies a full palette: 4 bits give 16 entries,
    // 24 bits none.
    size_t colors = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
    if (header.biCompression == 3)
        colors = 3;
    size_t offset = header.biSize + colors * sizeof(RGBQUAD);
    // Rows are padded to four bytes: 10 pixels at 4 bits are 40 bits, which round up to two 32-bit
    // units, or 8 bytes.
    size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    size_t rows = static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    if (header.biCompression == BI_RGB && offset + stride * rows > dib.size())
        return nullptr;
    if (offset > dib.size())
        return nullptr;
    // The DC tells CreateDIBitmap which device to match; the bitmap does not need it afterwards.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen)
        return nullptr;
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, dib.data() + offset, info, DIB_RGB_COLORS);
    DeleteDC(screen);
    return bitmap;
}

void user::setBusyCursorHook(std::function<void()> hook)
{
    busyCursorHook() = std::move(hook);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = Cursors::the().setCursor(cursor);
    // The hook runs inside SetCursor, after the change, so cursorState already shows the new
    // shape. Setting the wait cursor again while it is current does not call it a second time.
    if (cursor && cursor != previous && busyCursorHook() && Cursors::the().state().shapeName == "wait")
        busyCursorHook()();
    return previous;
}

HCURSOR GetCursor()
{
    return Cursors::the().current();
}

int ShowCursor(BOOL show)
{
    return Cursors::the().showCursor(show);
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = Cursors::the().position();
    return TRUE;
}

void SetCursorPos(int x, int y)
{
    // Goes the way of injected input, so a program moving the pointer also queues a Move event,
    // unless the position stays the same.
    user::injectMouseMove(x, y);
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return Cursors::the().destroyCursor(cursor) ? TRUE : FALSE;
}

BOOL DestroyIcon(HICON icon)
{
    return Cursors::the().destroyIcon(icon) ? TRUE : FALSE;
}

void MessageBeep(UINT type)
{
    ++beeps();
}
