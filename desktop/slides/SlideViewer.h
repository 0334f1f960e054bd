// The slide viewer bundled with the session: `start slides PATH` shows a
// folder of images or the pages of a PDF one at a time, in a borderless
// window over the whole screen, for a presenter who draws on them with
// ORVEN. The left button, Right, Down, Page Down, Space, Enter and N go
// on; the right button, Left, Up, Page Up, BackSpace and P go back; Home
// and End go to the first and the last page; Escape ends the show.
#pragma once

#include "desktop/Programs.h"
#include "platform/kernel/Types.h"

#include <string>
#include <string_view>

// The viewer's entry point: the command line is the PATH, as a script
// quotes an argument or as it stands.
int SlidesEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int cmdShow);

namespace desktop {

// The window class of the viewer's window.
inline constexpr const char* SlideViewerClassName = "OrvenSlides";

// Whether `window` is a slide viewer's window; if so, the page it shows
// (from 1) and how many it has.
bool slideViewerPage(HWND window, int* page, int* pages);

// The viewer as the session registers it: "slides", resident while its
// window is open, started with one PATH.
BundledProgram slideViewerProgram();

// The PATH in a command line: one argument quoted as a script quotes
// arguments, or the whole line without the blanks around it.
std::string slidePathFromCommandLine(std::string_view commandLine);

}
