// Feeds arbitrary bytes to the script reader as a whole script and checks
// what must hold for any text: the first fault found before anything runs
// is the one met when the lines are played, every fault names its line and
// is cut to its length, and every line that splits into arguments gives
// them back when they are written as a line again.
//
// Seeds are in fuzz/desktop/script_corpus; copy them to a scratch folder
// and run
//   script_fuzzer -max_total_time=60 SCRATCH
#include "desktop/Programs.h"
#include "desktop/Utf8.h"
#include "desktop/programs/TestWindowSetup.h"
#include "desktop/script/Arguments.h"
#include "desktop/script/Script.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace desktop;
using namespace desktop::script;

namespace {

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "script invariant broken: %s\n", what);
    std::abort();
}

// The programs a script may start, with the checks of their arguments.
const ProgramRegistry& programs()
{
    static ProgramRegistry registry = [] {
        ProgramRegistry programs;
        auto entry = [](HINSTANCE, HINSTANCE, LPSTR, int) { return 0; };
        programs.add(residentProgram("window", entry, checkTestWindowArguments));
        programs.add(residentProgram("orven", entry, nullptr));
        programs.add(residentProgram("slides", entry, [](const std::vector<std::string>& arguments) {
            return arguments.size() == 1 ? std::string() : std::string("start slides expects PATH");
        }));
        return programs;
    }();
    return registry;
}

void checkFault(const Script& script, const ScriptLine& line)
{
    check(!line.error.empty(), "a line without a command and without a fault");
    std::string text = script.faultText(line.number, line.error);
    std::string prefix = script.name() + ":" + std::to_string(line.number) + ": ";
    check(text.rfind(prefix, 0) == 0, "a fault that does not name its line");
    std::string reason = text.substr(prefix.size());
    auto characters = decodeUtf8(reason);
    size_t count = characters ? characters->size() : reason.size();
    check(count <= Script::MaxFaultCharacters + 3, "a fault longer than its limit");
}

void checkArgumentsRoundTrip(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        auto arguments = splitArguments(line, error);
        if (!arguments)
            continue;
        auto again = splitArguments(joinArguments(*arguments), error);
        check(again && *again == *arguments, "arguments that do not survive being written as a line");
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto whole = Script::fromText("fuzz.orv", text);
    auto fault = whole->firstFault(programs());

    auto played = Script::fromText("fuzz.orv", text);
    std::optional<ScriptLine> met;
    int previous = 0;
    while (auto line = played->next(programs())) {
        check(line->number > previous, "lines that do not come in order");
        previous = line->number;
        if (!line->command) {
            checkFault(*played, *line);
            met = line;
            break;
        }
    }
    check(fault.has_value() == met.has_value(), "a fault found only one way");
    if (fault)
        check(fault->number == met->number && fault->error == met->error, "two ways giving two faults");
    checkArgumentsRoundTrip(text);
    return 0;
}
