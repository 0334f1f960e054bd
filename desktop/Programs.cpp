/*
 * Keeps the bundled programs by name and starts tasks from them. A start registers the program's
 * module if needed, publishes the joined arguments as the current command line, and hands the
 * entry to the kernel. The module name ties a running task back to its program. start does not run
 * the argument check itself, so a caller that wants bad arguments refused must ask checkStart
 * first.
 */
#include "desktop/Programs.h"

#include "desktop/script/Arguments.h"

#include <utility>

namespace desktop {

namespace {

    // One string shared by the whole process; StartingCommandLine is what changes it.
    std::string& commandLineOfStart()
    {
        static std::string line;
        return line;
    }

    // Keeps the command line of a start readable while its entry runs, and
    // gives back the outer one when a start happens inside another.
    class StartingCommandLine {
    public:
        // If a start with "a" leads to one with "b", the inner guard saves "a" and its destructor
        // puts it back. This relies on guards ending in reverse order, as local objects do.
        explicit StartingCommandLine(std::string line)
            : m_previous(std::exchange(commandLineOfStart(), std::move(line)))
        {
        }
        ~StartingCommandLine() { commandLineOfStart() = std::move(m_previous); }
        StartingCommandLine(const StartingCommandLine&) = delete;
        StartingCommandLine& operator=(const StartingCommandLine&) = delete;

    private:
        std::string m_previous;
    };

}

BundledProgram residentProgram(std::string name, kernel::TaskEntry entry, ArgumentCheck checkArguments)
{
    auto module = std::make_shared<kernel::Module>();
    // Copied here because the name is moved from two lines further down.
    module->name = name;
    BundledProgram program;
    program.name = std::move(name);
    program.entry = entry;
    program.module = std::move(module);
    program.lifetime = kernel::TaskLifetime::Resident;
    program.checkArguments = checkArguments;
    return program;
}

ProgramRegistry& ProgramRegistry::the()
{
    static ProgramRegistry registry;
    return registry;
}

void ProgramRegistry::add(BundledProgram program)
{
    // The key needs its own copy, since the program that holds the name is moved into the map.
    std::string name = program.name;
    m_programs.insert_or_assign(std::move(name), std::move(program));
}

const BundledProgram* ProgramRegistry::find(std::string_view name) const
{
    auto found = m_programs.find(name);
    return found == m_programs.end() ? nullptr : &found->second;
}

bool ProgramRegistry::isAvailable(std::string_view name) const
{
    const BundledProgram* program = find(name);
    return program && program->entry && program->module;
}

std::string ProgramRegistry::checkStart(std::string_view name, const std::vector<std::string>& arguments) const
{
    const BundledProgram* program = find(name);
    if (!program)
        return "unknown program '" + std::string(name) + "'";
    // Tested before the arguments, so a program without entry or module is reported as such
    // whatever arguments came with it.
    if (!isAvailable(name))
        return "program not available: " + std::string(name) + " is not part of this build";
    if (program->checkArguments)
        return program->checkArguments(arguments);
    if (!arguments.empty())
        return "program " + std::string(name) + " takes no arguments";
    return {};
}

uint32_t ProgramRegistry::start(std::string_view name, const std::vector<std::string>& arguments, int cmdShow)
{
    if (!isAvailable(name))
        return 0;
    // isAvailable has just found this name, so the pointer is not null.
    const BundledProgram& program = *find(name);
    if (!kernel::findModule(program.module->name))
        kernel::registerModule(program.module);
    std::string line = script::joinArguments(arguments);
    // Must stay a named local: it has to last until startTask returns, or the entry would read the
    // outer command line.
    StartingCommandLine starting(line);
    return kernel::startTask(program.module->name, program.entry, cmdShow, program.lifetime);
}

const std::string& ProgramRegistry::startingCommandLine()
{
    return commandLineOfStart();
}

std::string ProgramRegistry::programOfTask(uint32_t taskId) const
{
    if (taskId == 0)
        return "desktop";
    const kernel::Task* task = kernel::taskById(taskId);
    // An id that no task answers to is reported like the system.
    if (!task)
        return "desktop";
    for (const auto& [name, program] : m_programs) {
        // start passes the module's name to startTask, so the task is matched by that and not by
        // the program's name, which may differ.
        if (program.module && program.module->name == task->name)
            return name;
    }
    return task->name;
}

}
