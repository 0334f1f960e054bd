/*
 * Runs the full-screen slide window, from command line to the end of its task. SlidesEntry opens
 * the deck, builds a Viewer and passes it to CreateWindowEx; WM_NCCREATE moves it into a map keyed
 * by window handle, where the window procedure finds it for later messages. Input changes the page
 * index and invalidates the window, and painting fetches the page and may post a request to decode
 * the next one. WM_NCDESTROY removes the Viewer and ends the task, so the entry function returns
 * while the show is still running.
 */
#include "desktop/slides/SlideViewer.h"

#include "desktop/script/Arguments.h"
#include "desktop/slides/SlidePainter.h"
#include "desktop/slides/SlideShow.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"

#include <map>
#include <memory>

namespace desktop {

namespace {

    using slides::SlideDeck;
    using slides::SlideShow;
    using slides::Turn;

    // Posted after a page is painted, so that the next page is decoded
    // while the presenter talks rather than when they click.
    constexpr UINT WM_DECODEAHEAD = WM_USER + 1;

    // The state of one window, owned by the map from WM_NCCREATE to WM_NCDESTROY. It owns the
    // palette, which is why it cannot be copied: two copies would delete the same object.
    struct Viewer {
        Viewer(uint32_t task, SlideShow show)
            : task(task)
            , show(std::move(show))
        {
        }
        ~Viewer()
        {
            if (palette)
                DeleteObject(palette);
        }
        Viewer(const Viewer&) = delete;
        Viewer& operator=(const Viewer&) = delete;

        uint32_t task;
        SlideShow show;
        HPALETTE palette = nullptr;
        bool cursorHidden = false;
        bool decodeAheadPosted = false;
    };

    // Shared by the viewer windows and created on first use. The map holds pointers, so a Viewer
    // stays at its address while other windows come and go.
    std::map<uint32_t, std::unique_ptr<Viewer>>& viewers()
    {
        static std::map<uint32_t, std::unique_ptr<Viewer>> all;
        return all;
    }

    Viewer* viewerOf(HWND window)
    {
        auto found = viewers().find(kernel::HandleTable::valueOf(window));
        return found == viewers().end() ? nullptr : found->second.get();
    }

    void turnPage(HWND window, Viewer& viewer, Turn turn)
    {
        // A turn that goes nowhere, such as Next on the last page, causes no repaint. FALSE leaves
        // the background unerased, since the painters cover the whole client area.
        if (viewer.show.turn(turn))
            InvalidateRect(window, nullptr, FALSE);
    }

    void paint(HWND window, Viewer& viewer)
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // currentPage decodes here when the page is not held yet, so a jump to a distant page
        // takes its time inside this paint.
        slides::paintSlide(dc, client, *viewer.show.currentPage(), viewer.palette);
        EndPaint(window, &paint);
        // The flag keeps several paints from queueing several requests. It takes PostMessage's
        // result, so if posting fails the next paint tries again.
        if (!viewer.decodeAheadPosted && !viewer.show.holdsNextPage())
            viewer.decodeAheadPosted = PostMessage(window, WM_DECODEAHEAD, 0, 0);
    }

    // True when the key was used; other keys go on to DefWindowProc.
    bool onKey(HWND window, Viewer& viewer, WPARAM key)
    {
        switch (key) {
        case VK_RIGHT:
        case VK_DOWN:
        case VK_NEXT:
        case VK_SPACE:
        case VK_RETURN:
        case 'N':
            turnPage(window, viewer, Turn::Next);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_PRIOR:
        case VK_BACK:
        case 'P':
            turnPage(window, viewer, Turn::Previous);
            return true;
        case VK_HOME:
            turnPage(window, viewer, Turn::First);
            return true;
        case VK_END:
            turnPage(window, viewer, Turn::Last);
            return true;
        case VK_ESCAPE:
            // DestroyWindow runs WM_NCDESTROY before it returns, and that deletes the Viewer.
            // Nothing after this call may touch the viewer reference.
            DestroyWindow(window);
            return true;
        }
        return false;
    }

    enum class PaletteBand { Foreground, Background };

    // Takes the palette's colours again after another window took them;
    // true when the colours of the screen changed and the page is redrawn.
    BOOL realizePalette(HWND window, Viewer& viewer, PaletteBand band)
    {
        if (!viewer.palette)
            return FALSE;
        HDC dc = GetDC(window);
        // The last argument is true for a background palette, which maps to the colours already
        // present instead of claiming entries of its own.
        HPALETTE previous = SelectPalette(dc, viewer.palette, band == PaletteBand::Background);
        UINT changed = RealizePalette(dc);
        if (previous)
            SelectPalette(dc, previous, FALSE);
        ReleaseDC(window, dc);
        if (changed)
            InvalidateRect(window, nullptr, FALSE);
        return changed ? TRUE : FALSE;
    }

    // ShowCursor counts its calls, so the flag makes sure that one hide is answered by one show,
    // although both WM_DESTROY and WM_NCDESTROY call this.
    void restoreCursor(Viewer& viewer)
    {
        if (viewer.cursorHidden)
            ShowCursor(TRUE);
        viewer.cursorHidden = false;
    }

    LRESULT viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Handled before the lookup because this message is what puts the Viewer into the map.
        // Moving from the pointer leaves the variable in SlidesEntry empty.
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (create && create->lpCreateParams) {
                auto* starting = static_cast<std::unique_ptr<Viewer>*>(create->lpCreateParams);
                viewers()[kernel::HandleTable::valueOf(window)] = std::move(*starting);
            }
            return DefWindowProc(window, message, wParam, lParam);
        }
        Viewer* viewer = viewerOf(window);
        // Covers messages that arrive before WM_NCCREATE, when the window has no Viewer yet.
        if (!viewer)
            return DefWindowProc(window, message, wParam, lParam);
        switch (message) {
        case WM_PAINT:
            paint(window, *viewer);
            return 0;
        case WM_DECODEAHEAD:
            // Cleared before decoding, so that a later paint can ask for the page after the next
            // turn.
            viewer->decodeAheadPosted = false;
            viewer->show.decodeAhead();
            return 0;
        case WM_LBUTTONDOWN:
            turnPage(window, *viewer, Turn::Next);
            return 0;
        case WM_RBUTTONDOWN:
            turnPage(window, *viewer, Turn::Previous);
            return 0;
        case WM_KEYDOWN:
            if (onKey(window, *viewer, wParam))
                return 0;
            break;
        case WM_QUERYNEWPALETTE:
            return realizePalette(window, *viewer, PaletteBand::Foreground);
        case WM_PALETTECHANGED:
            // wParam names the window that changed the palette. Answering our own change would set
            // off the same message again and again.
            if (reinterpret_cast<HWND>(wParam) != window)
                realizePalette(window, *viewer, PaletteBand::Background);
            return 0;
        case WM_DESTROY:
            restoreCursor(*viewer);
            return 0;
        case WM_NCDESTROY: {
            LRESULT result = DefWindowProc(window, message, wParam, lParam);
            // The task id is copied out first because erase destroys the Viewer holding it. The
            // task ends last, after the cursor is back and the palette deleted.
            auto found = viewers().find(kernel::HandleTable::valueOf(window));
            uint32_t task = found->second->task;
            restoreCursor(*found->second);
            viewers().erase(found);
            kernel::endTask(task, 0);
            return result;
        }
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    bool registerViewerClass(HINSTANCE instance)
    {
        WNDCLASS existing {};
        // A second show started with the same instance finds the class already there; registering
        // it twice would fail.
        if (GetClassInfo(instance, SlideViewerClassName, &existing))
            return true;
        WNDCLASS windowClass {};
        windowClass.lpfnWndProc = viewerProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = SlideViewerClassName;
        return RegisterClass(&windowClass) != 0;
    }

    // Strips spaces and tabs at both ends. Text made of nothing else gives an empty string, which
    // SlideDeck::open answers with a message page.
    std::string trimmed(std::string_view text)
    {
        size_t begin = text.find_first_not_of(" \t");
        if (begin == std::string_view::npos)
            return {};
        size_t end = text.find_last_not_of(" \t");
        return std::string(text.substr(begin, end - begin + 1));
    }

    // Returns an empty string for exactly one argument that is not empty, and the usage text
    // otherwise.
    std::string checkSlideArguments(const std::vector<std::string>& arguments)
    {
        if (arguments.size() != 1 || arguments[0].empty())
            return "start slides expects PATH (a folder of images or a PDF file)";
        return {};
    }

}

// Text that does not start with a quote is taken whole, so an unquoted path may contain spaces. A
// quoted line is split, and "C:\Talk 1" gives C:\Talk 1. If splitting fails or yields several
// arguments, the outer quotes are removed when there is one at each end, else the line stays as it
// is.
std::string slidePathFromCommandLine(std::string_view commandLine)
{
    std::string line = trimmed(commandLine);
    // The length test also keeps line.size() - 2 further down from wrapping around for a lone
    // quote.
    if (line.size() < 2 || line.front() != '"')
        return line;
    std::string error;
    auto arguments = script::splitArguments(line, error);
    if (arguments && arguments->size() == 1)
        return arguments->front();
    if (line.back() == '"')
        return line.substr(1, line.size() - 2);
    return line;
}

// Reports the page counted from 1. Either pointer may be null, and when the window is not a viewer
// the result is false and both targets keep their values.
bool slideViewerPage(HWND window, int* page, int* pages)
{
    Viewer* viewer = IsWindow(window) ? viewerOf(window) : nullptr;
    if (!viewer)
        return false;
    if (page)
        *page = viewer->show.currentIndex() + 1;
    if (pages)
        *pages = viewer->show.pageCount();
    return true;
}

BundledProgram slideViewerProgram()
{
    return residentProgram("slides", SlidesEntry, checkSlideArguments);
}

}

int SlidesEntry(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int cmdShow)
{
    using namespace desktop;
    kernel::Task* task = kernel::currentTask();
    if (!task)
        return 1;
    const uint32_t taskId = task->id;
    // Without a command line of its own, the program takes the one the registry was starting it
    // with.
    std::string line = commandLine && *commandLine ? std::string(commandLine) : ProgramRegistry::startingCommandLine();
    if (!registerViewerClass(instance)) {
        kernel::endTask(taskId, 1);
        return 1;
    }

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // A path that cannot be shown still gives a deck, so the window opens and displays the reason.
    SlideDeck deck = SlideDeck::open(slidePathFromCommandLine(line));
    std::string title = "Slides - " + deck.name();
    auto starting = std::make_unique<Viewer>(taskId, SlideShow(std::move(deck), { width, height }));
    // Set before the window exists, so that the first paint and palette messages find it.
    starting->palette = slides::createPicturePalette();
    // The address of the unique_ptr is passed, which works because WM_NCCREATE is sent during this
    // call, while starting is still in scope.
    HWND window = CreateWindowEx(
        0, SlideViewerClassName, title.c_str(), WS_POPUP, 0, 0, width, height, nullptr, nullptr, instance, &starting);
    if (!window) {
        kernel::endTask(taskId, 1);
        return 1;
    }
    // Presentation programs hide the pointer over their slides; ORVEN
    // shows its own while the presenter draws.
    ShowCursor(FALSE);
    // Looked up through the window, since starting gave its Viewer away. The flag is set after the
    // hide, so restoreCursor undoes only a hide that took place.
    if (Viewer* viewer = viewerOf(window))
        viewer->cursorHidden = true;
    ShowWindow(window, cmdShow);
    // Sends WM_PAINT at once, so the first page is decoded and drawn before the entry function
    // returns.
    UpdateWindow(window);
    return 0;
}
