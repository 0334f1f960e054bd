// Modules and tasks. Every task runs on the one thread: starting a task
// runs its entry point at once, inside whatever task started it, and the
// running task is whichever scope was entered last.
#include "platform/kernel/Module.h"

#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/TextBuffer.h"

#include <algorithm>

namespace kernel {

namespace {

    // What an instance handle stands for: one start of a module.
    class Instance final : public HandleObject {
    public:
        Instance(uint32_t taskId, std::shared_ptr<const Module> module)
            : taskId(taskId)
            , module(std::move(module))
        {
        }
        uint32_t taskId;
        std::shared_ptr<const Module> module;
    };

    // Tasks are appended and stay in the list after they end, so an id keeps naming the same task
    // until resetTasks clears the list.
    struct Registry {
        std::vector<std::shared_ptr<const Module>> modules;
        std::vector<Task> tasks; // a task's id is its place in this list plus one
        std::function<void(uint32_t)> endHandler;
    };

    Registry& registry()
    {
        // Built on first use, so a module may be registered from another file's static
        // initialiser, whatever the order of initialisation.
        static Registry instance;
        return instance;
    }

    std::shared_ptr<const Module> sharedModule(const std::string& name)
    {
        for (const auto& module : registry().modules) {
            if (equalsIgnoringCase(module->name, name))
                return module;
        }
        return nullptr;
    }

    Instance* instanceOf(HINSTANCE instance)
    {
        return HandleTable::the().get<Instance>(instance, HandleKind::Instance);
    }

    // Searches from the newest task back, so with two running copies the later one is found.
    // startTask has to ask before it adds the new task, which would otherwise find itself.
    HINSTANCE runningInstanceOf(const std::string& moduleName)
    {
        const auto& tasks = registry().tasks;
        auto it = std::find_if(tasks.rbegin(), tasks.rend(),
            [&](const Task& task) { return task.running && equalsIgnoringCase(task.name, moduleName); });
        return it == tasks.rend() ? nullptr : it->instance;
    }

    // Ends a task once: an unknown id or a task that has already ended is ignored.
    void finishTask(uint32_t taskId, int result)
    {
        Task* task = taskById(taskId);
        if (!task || !task->running)
            return;
        // Cleared before the handler runs, so that a nested endTask for the same id returns at the
        // check above.
        task->running = false;
        task->result = result;
        HINSTANCE instance = task->instance;
        // The handler may start or end tasks itself, so it gets its own copy
        // and `task` is not used after it.
        if (auto handler = registry().endHandler)
            handler(taskId);
        // The handle goes last, so that the handler can still get from the instance to its task
        // and module.
        HandleTable::the().remove(HandleTable::valueOf(instance), HandleKind::Instance);
    }

}

// A module whose name is already known takes the old one's place. Instances already started share
// ownership of the old module and keep using it.
void registerModule(std::shared_ptr<const Module> module)
{
    if (!module)
        return;
    auto& modules = registry().modules;
    auto it = std::find_if(modules.begin(), modules.end(),
        [&](const auto& known) { return equalsIgnoringCase(known->name, module->name); });
    if (it != modules.end())
        *it = std::move(module);
    else
        modules.push_back(std::move(module));
}

// The pointer does not own the module: it lasts while the registry or an instance holds the
// module, so replacing the module can end it.
const Module* findModule(const std::string& name)
{
    return sharedModule(name).get();
}

const Module* moduleOf(HINSTANCE instance)
{
    Instance* object = instanceOf(instance);
    return object ? object->module.get() : nullptr;
}

// Also returns 0 when there is no entry point or no handle. A task that ends with its entry has
// already ended when its id is returned.
uint32_t startTask(const std::string& moduleName, TaskEntry entry, int cmdShow, TaskLifetime lifetime)
{
    auto module = sharedModule(moduleName);
    if (!module || !entry)
        return 0;
    Registry& state = registry();
    // With two tasks in the list the new id is 3, and taskById(3) reads index 2.
    auto taskId = static_cast<uint32_t>(state.tasks.size() + 1);
    HINSTANCE previous = runningInstanceOf(module->name);
    uint32_t value = HandleTable::the().add(HandleKind::Instance, std::make_unique<Instance>(taskId, module));
    if (!value)
        return 0;

    Task task;
    task.id = taskId;
    task.name = module->name;
    task.instance = HandleTable::handleOf<HINSTANCE>(value);
    task.running = true;
    task.lifetime = lifetime;
    // Listed before the entry runs, so that currentTask finds it and a program started from within
    // the entry gets the next id. The local copy is used from here on, since such a start may move
    // the list's elements.
    state.tasks.push_back(task);

    char commandLine[1] = { '\0' };
    int result = 0;
    try {
        // The scope closes before finishTask is called on either path, so the end handler runs
        // with the previous running task restored.
        TaskScope scope(taskId);
        result = entry(task.instance, previous, commandLine, cmdShow);
    } catch (...) {
        finishTask(taskId, 0);
        throw;
    }
    // A resident task stays running after its entry returns, until endTask is called for it.
    if (lifetime == TaskLifetime::EndsWithEntry)
        finishTask(taskId, result);
    return taskId;
}

void endTask(uint32_t taskId, int result)
{
    finishTask(taskId, result);
}

namespace detail {
    uint32_t g_runningTaskId = 0;
}

Task* currentTask()
{
    return taskById(detail::g_runningTaskId);
}

Task* taskOf(HINSTANCE instance)
{
    Instance* object = instanceOf(instance);
    return object ? taskById(object->taskId) : nullptr;
}

Task* taskById(uint32_t id)
{
    auto& tasks = registry().tasks;
    if (id == 0 || id > tasks.size())
        return nullptr;
    return &tasks[id - 1];
}

const std::vector<Task>& tasks()
{
    return registry().tasks;
}

void setTaskEndHandler(std::function<void(uint32_t taskId)> handler)
{
    registry().endHandler = std::move(handler);
}

// Does not call the end handler, which also stays set. Ended tasks are skipped because finishTask
// has removed their handles.
void resetTasks()
{
    Registry& state = registry();
    for (const Task& task : state.tasks) {
        if (task.running)
            HandleTable::the().remove(HandleTable::valueOf(task.instance), HandleKind::Instance);
    }
    state.tasks.clear();
    state.modules.clear();
    detail::g_runningTaskId = 0;
}

}

HINSTANCE GetCurrentInstance()
{
    kernel::Task* task = kernel::currentTask();
    return task && task->running ? task->instance : nullptr;
}

// An unknown instance or id gives an empty string and 0; without room for even one character the
// buffer is left untouched.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    if (const kernel::Module* module = kernel::moduleOf(instance)) {
        auto it = module->strings.find(id);
        if (it != module->strings.end())
            return kernel::copyToBuffer(it->second, buffer, size);
    }
    buffer[0] = '\0';
    return 0;
}
