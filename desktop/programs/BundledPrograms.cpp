#include "desktop/programs/BundledPrograms.h"

#include "desktop/Programs.h"
#include "desktop/programs/TestWindow.h"

#ifdef ORVEN_PROGRAM_LINKED
#include "app/OrvenEntry.h"
#include "res/OrvenResources.h"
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

    BundledProgram slideViewerProgram()
    {
        BundledProgram program;
        program.name = "slides";
        return program;
    }

}

void registerBundledPrograms(ProgramRegistry& registry)
{
    registry.add(testWindowProgram());
    registry.add(orvenProgram());
    registry.add(slideViewerProgram());
}

}
