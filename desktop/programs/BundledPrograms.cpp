#include "desktop/programs/BundledPrograms.h"

#include "desktop/Programs.h"
#include "desktop/programs/TestWindow.h"

#ifdef ORVEN_PROGRAM_LINKED
#include "app/OrvenEntry.h"
#include "res/OrvenResources.h"
#endif
#ifdef ORVEN_SLIDES_LINKED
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
        if (!slideViewerPage(window, &page, &pages))
            return {};
        return { { "page", page }, { "pages", pages } };
    }
#endif

    BundledProgram slides()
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
    registry.add(slides());
}

}
