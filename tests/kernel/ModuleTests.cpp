/*
 * Starts tasks from a registered module and checks what their entry points see, what stays behind
 * when they end, and how strings are loaded through their instances. The entry points below append
 * to globals, which the fixture clears before each test, and a task end handler logs the ids of
 * ended tasks in order. An entry runs inside startTask itself, so its record is there as soon as
 * the call returns. A default task ends with its entry, whereas a resident one stays until
 * endTask.
 */
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"

#include <gtest/gtest.h>

using kernel::HandleKind;
using kernel::HandleTable;
using kernel::Task;
using kernel::TaskLifetime;

namespace {

// What an entry point saw while it ran.
struct Seen {
    HINSTANCE instance = nullptr;
    HINSTANCE previous = nullptr;
    HINSTANCE current = nullptr;
    // Stays 0 if no task was current, which no started task can match, since startTask returns 0
    // for failure.
    uint32_t currentTask = 0;
    int cmdShow = 0;
};

std::vector<Seen> g_seen;
std::vector<uint32_t> g_ended;
int g_nestedStarts = 0;

int recordingEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int cmdShow)
{
    Task* task = kernel::currentTask();
    g_seen.push_back({ instance, previous, GetCurrentInstance(), task ? task->id : 0, cmdShow });
    EXPECT_STREQ(commandLine, "");
    // Ties the result to cmdShow, so that the results of nested tasks can be told apart.
    return 40 + cmdShow;
}

// Starts a second copy of its own program from inside its entry point.
int nestingEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int cmdShow)
{
    // With the counter at 2 the outer entry starts one with cmdShow 2, which starts one with
    // cmdShow 3, which finds 0 and starts none. Each records only after its nested start has
    // returned.
    if (g_nestedStarts-- > 0)
        kernel::startTask("Viewer", nestingEntry, cmdShow + 1);
    return recordingEntry(instance, previous, commandLine, cmdShow);
}

class Tasks : public testing::Test {
protected:
    void SetUp() override
    {
        kernel::resetTasks();
        g_seen.clear();
        g_ended.clear();
        g_nestedStarts = 0;
        auto viewer = std::make_shared<kernel::Module>();
        viewer->name = "VIEWER";
        viewer->strings[57344] = "Windows アプリケーション ORVEN";
        viewer->strings[1] = "ORVEN";
        kernel::registerModule(viewer);
        kernel::setTaskEndHandler([](uint32_t id) { g_ended.push_back(id); });
    }
    void TearDown() override
    {
        // The handler goes first, so that resetting the tasks cannot call it any more.
        kernel::setTaskEndHandler(nullptr);
        kernel::resetTasks();
        // Resetting must also release the instances of resident tasks that a test left running.
        EXPECT_EQ(HandleTable::the().liveCount(HandleKind::Instance), 0u);
    }
};

TEST_F(Tasks, EntryRunsAtOnceAndTheTaskEndsWithIt)
{
    // An unknown module yields id 0 and its entry is not run, as the single record counted below
    // confirms.
    EXPECT_EQ(kernel::startTask("NOSUCH", recordingEntry, 1), 0u);
    // The module is registered as VIEWER, so this also shows that names match without regard to
    // case.
    uint32_t id = kernel::startTask("viewer", recordingEntry, 1);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].currentTask, id);
    EXPECT_EQ(g_seen[0].current, g_seen[0].instance);
    EXPECT_EQ(g_seen[0].previous, nullptr);

    // The task's record outlives the task, so its result can still be read: 40 + 1 = 41.
    const Task* task = kernel::taskById(id);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->running);
    EXPECT_EQ(task->result, 41);
    EXPECT_EQ(task->name, "VIEWER");
    EXPECT_EQ(g_ended, std::vector<uint32_t> { id });
    EXPECT_EQ(kernel::currentTask(), nullptr);
    EXPECT_EQ(GetCurrentInstance(), nullptr);
    // The instance of an ended task is gone.
    EXPECT_EQ(kernel::moduleOf(task->instance), nullptr);
    EXPECT_EQ(kernel::taskOf(task->instance), nullptr);
}

TEST_F(Tasks, NestedStartsKeepTheRunningTaskAndThePreviousInstance)
{
    g_nestedStarts = 2;
    uint32_t outer = kernel::startTask("Viewer", nestingEntry, 1);
    // Innermost entry records first.
    ASSERT_EQ(g_seen.size(), 3u);
    const auto& all = kernel::tasks();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, outer);
    for (size_t i = 0; i < 3; ++i) {
        // Tasks are listed in the order they started but recorded in the order they finished,
        // hence the reversed index: i = 0 is the outer task, found in g_seen[2] with cmdShow 1 and
        // result 41.
        const Seen& seen = g_seen[2 - i];
        EXPECT_EQ(seen.currentTask, all[i].id);
        EXPECT_EQ(seen.instance, all[i].instance);
        EXPECT_EQ(seen.current, all[i].instance);
        EXPECT_EQ(seen.cmdShow, static_cast<int>(1 + i));
        // Each nested start sees the instance of the task that was running when it began; the
        // outermost one has none.
        EXPECT_EQ(seen.previous, i == 0 ? nullptr : all[i - 1].instance);
        EXPECT_EQ(all[i].result, static_cast<int>(41 + i));
    }
    EXPECT_EQ(g_ended, (std::vector<uint32_t> { all[2].id, all[1].id, all[0].id }));
    EXPECT_EQ(kernel::currentTask(), nullptr);
}

TEST_F(Tasks, ResidentTaskRunsUntilEnded)
{
    // The entry has returned by the time this call does, yet the task must still count as running
    // and keep its instance.
    uint32_t first = kernel::startTask("VIEWER", recordingEntry, 0, TaskLifetime::Resident);
    Task* task = kernel::taskById(first);
    ASSERT_TRUE(task->running);
    EXPECT_TRUE(g_ended.empty());
    EXPECT_EQ(kernel::taskOf(task->instance), task);
    EXPECT_EQ(kernel::moduleOf(task->instance), kernel::findModule("Viewer"));

    // A second start while the first runs sees it as the previous instance.
    uint32_t second = kernel::startTask("VIEWER", recordingEntry, 0);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].previous, kernel::taskById(first)->instance);

    {
        // A scope makes its task current and puts back the one before it when it closes. The
        // second task has already ended but can still be made current by its id.
        kernel::TaskScope outer(first);
        EXPECT_EQ(GetCurrentInstance(), kernel::taskById(first)->instance);
        {
            kernel::TaskScope inner(second);
            EXPECT_EQ(kernel::currentTask()->id, second);
        }
        EXPECT_EQ(kernel::currentTask()->id, first);
    }
    EXPECT_EQ(kernel::currentTask(), nullptr);

    kernel::endTask(first, 7);
    // Ending a task twice has no effect: the first result stays and the handler is not called
    // again.
    kernel::endTask(first, 8);
    EXPECT_FALSE(kernel::taskById(first)->running);
    EXPECT_EQ(kernel::taskById(first)->result, 7);
    EXPECT_EQ(g_ended, (std::vector<uint32_t> { second, first }));

    // With the first ended, a new start has no previous instance.
    kernel::startTask("VIEWER", recordingEntry, 0);
    EXPECT_EQ(g_seen[2].previous, nullptr);
}

TEST_F(Tasks, LoadStringCutsAtACharacterBoundary)
{
    kernel::startTask("VIEWER", recordingEntry, 0, TaskLifetime::Resident);
    HINSTANCE instance = g_seen[0].instance;
    // The size includes the terminator, so 6 bytes just hold ORVEN and 3 leave room for two
    // letters. The return value counts the bytes copied without the terminator, and an unknown id
    // gives an empty string and 0.
    struct Case {
        UINT id;
        int size;
        std::string expected;
    } cases[] = {
        { 1, 100, "ORVEN" },
        { 1, 6, "ORVEN" },
        { 1, 3, "OR" },
        { 1, 1, "" },
        { 57344, 100, "Windows アプリケーション ORVEN" },
        { 57344, 12, "Windows ア" }, // 8 + 3 bytes fit in 11
        { 57344, 11, "Windows " }, // the katakana would be cut
        { 57344, 10, "Windows " },
        { 2, 100, "" },
    };
    for (const Case& c : cases) {
        // The buffer is one byte longer than the size passed on, and that last '#' must survive to
        // prove that nothing is written past the end.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 1, '#');
        EXPECT_EQ(LoadString(instance, c.id, buffer.data(), c.size), static_cast<int>(c.expected.size()))
            << c.id << " in " << c.size;
        EXPECT_STREQ(buffer.data(), c.expected.c_str());
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#');
    }
    char buffer[8] = "xyz";
    // With a size of 0 there is no room even for a terminator, so the buffer stays untouched.
    EXPECT_EQ(LoadString(instance, 1, buffer, 0), 0);
    EXPECT_STREQ(buffer, "xyz");
    EXPECT_EQ(LoadString(nullptr, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadString(HandleTable::handleOf<HINSTANCE>(0x00ABCDEF), 1, buffer, sizeof buffer), 0);
}

}
