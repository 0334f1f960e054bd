/*
 * Fills the registry with the session's bundled programs and starts them by name.
 * ORVEN_PROGRAM_LINKED and ORVEN_SLIDES_LINKED settle at build time whether an entry gets its real
 * code or just a name. Registration has to come before either start, since both look their program
 * up in the registry.
 */
#include "desktop/programs/BundledPrograms.h"

#include "desktop/Programs.h"
#include "desktop/programs/TestWindow.h"
#include "platform/gdi/Display.h"
#include "platform/user/User.h"

#include <algorithm>

#ifdef ORVEN_PROGRAM_LINKED
#include "app/OrvenEntry.h"
#include "res/OrvenResources.h"
#endif
#ifdef ORVEN_SLIDES_LINKED
#include "desktop/slides/SlideDeck.h"
#include "desktop/slides/SlideViewer.h"
#endif

namespace desktop {

namespace {

    BundledProgram orvenProgram()
    {
        BundledProgram program;
        program.name = "orven";
#ifdef ORVEN_PROGRAM_LINKED
        program.entry = OrvenEntry;
        program.module = orvenResources();
#endif
        return program;
    }

#ifdef ORVEN_SLIDES_LINKED
    std::vector<std::pair<std::string, int>> slideFacts(HWND window)
    {
        int page = 0;
        int pages = 0;
        // A failed query gives an empty list, not the zeros both numbers start with.
        if (!slideViewerPage(window, &page, &pages))
            return {};
        return { { "page", page }, { "pages", pages } };
    }
#endif

    BundledProgram slideViewer()
    {
#ifdef ORVEN_SLIDES_LINKED
        BundledProgram program = slideViewerProgram();
        program.windowFacts = slideFacts;
#else
        BundledProgram program;
        program.name = "slides";
#endif
        return program;
    }

}

void registerBundledPrograms(ProgramRegistry& registry)
{
    registry.add(testWindowProgram());
    registry.add(orvenProgram());
    registry.add(slideViewer());
}

std::string slidesProblem(const std::string& path)
{
#ifdef ORVEN_SLIDES_LINKED
    return slides::SlideDeck::open(path).whyNothingToShow();
#else
    return "the slide viewer is not part of this build";
#endif
}

void startOrven(ProgramRegistry& registry)
{
    if (registry.isAvailable("orven")) {
        registry.start("orven", {}, SW_SHOWNORMAL);
        return;
    }
    // The window is centred and at most 480 by 320: a 1024 by 768 display puts it at 272, 224,
    // while a 400 by 300 one is filled from 0, 0.
    gdi::DisplayInfo display = gdi::displayInfo();
    int width = std::min(480, display.width);
    int height = std::min(320, display.height);
    registry.start("window",
        { "Test window", std::to_string((display.width - width) / 2), std::to_string((display.height - height) / 2),
            std::to_string(width), std::to_string(height), "caption", "color=C0C0C0" },
        SW_SHOWNORMAL);
}

void ProgramsAtStart::onIdle(ProgramRegistry& registry)
{
    if (!m_slides)
        return;
    std::string path = std::move(*m_slides);
    // A moved-from optional still holds a value, so without this reset the next idle moment would
    // start the viewer again, with whatever the move left of the path.
    m_slides.reset();
    registry.start("slides", { path }, SW_SHOWNORMAL);
}

}
