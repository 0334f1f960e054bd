// Programs of the session: their modules (resources registered by id)
// and their tasks. All tasks run on the one thread; a task's entry point
// runs when it is started and a second start of a program is a new task.
#pragma once

#include "platform/kernel/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kernel {

// A 32 x 32 monochrome cursor: rows top-down, 4 bytes a row, most
// significant bit leftmost. Shown pixel = (screen AND and) XOR xor.
struct CursorImage {
    int16_t hotX = 0;
    int16_t hotY = 0;
    std::vector<uint8_t> andMask; // 128 bytes
    std::vector<uint8_t> xorMask; // 128 bytes
};

// A 32 x 32 icon in the 16 standard colours: one colour index a pixel,
// rows top-down, and an AND mask like a cursor's (1 = transparent).
// The indices are those of a 4-bit DIB's standard colour table: 0 black,
// 1 dark red, 2 dark green, 3 dark yellow, 4 dark blue, 5 dark magenta,
// 6 dark cyan, 7 light grey, 8 dark grey, 9 red, 10 green, 11 yellow,
// 12 blue, 13 magenta, 14 cyan, 15 white.
struct IconImage {
    std::vector<uint8_t> colors; // 1024 indices 0..15
    std::vector<uint8_t> andMask; // 128 bytes
};

struct DialogItemTemplate {
    std::string className; // "BUTTON", "STATIC", "EDIT", "SCROLLBAR"
    std::string text; // for an icon static: the icon id in decimal
    int16_t id = -1;
    DWORD style = 0;
    DWORD exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::string caption;
    int16_t pointSize = 0;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

struct Module {
    std::string name;
    std::map<WORD, std::vector<uint8_t>> bitmaps; // packed DIBs
    std::map<WORD, CursorImage> cursors;
    std::map<WORD, IconImage> icons;
    std::map<WORD, DialogTemplate> dialogs;
    std::map<WORD, std::string> strings; // UTF-8
};

typedef int (*TaskEntry)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int cmdShow);

// What ending the entry point means for a task.
enum class TaskLifetime {
    EndsWithEntry, // a program with its own message loop
    Resident, // a bundled program that keeps running while it has windows
};

struct Task {
    uint32_t id = 0;
    std::string name;
    HINSTANCE instance = nullptr;
    bool running = false;
    int result = 0;
    TaskLifetime lifetime = TaskLifetime::EndsWithEntry;
};

void registerModule(std::shared_ptr<const Module> module);
const Module* findModule(const std::string& name);
const Module* moduleOf(HINSTANCE instance);

// Starts a program: a new task with a new instance of the module, whose
// entry runs now. Returns the task id (0 when the module is unknown).
uint32_t startTask(
    const std::string& moduleName, TaskEntry entry, int cmdShow, TaskLifetime lifetime = TaskLifetime::EndsWithEntry);
// Marks a resident task as ended (its last window has gone).
void endTask(uint32_t taskId, int result);

// A Task pointer stays valid until the next startTask or resetTasks; hold
// on to the id across anything that may start a program.
Task* currentTask();
Task* taskOf(HINSTANCE instance);
Task* taskById(uint32_t id);
const std::vector<Task>& tasks();

// Sets the running task for the lifetime of the object: a window's
// handlers run as the task that created the window.
namespace detail {
    // The running task's id, 0 outside every task. Every message that a
    // window gets sets it and sets it back, so it is a plain variable.
    extern uint32_t g_runningTaskId;
}

inline uint32_t runningTaskId()
{
    return detail::g_runningTaskId;
}

class TaskScope {
public:
    explicit TaskScope(uint32_t taskId)
        : m_previous(detail::g_runningTaskId)
    {
        detail::g_runningTaskId = taskId;
    }
    ~TaskScope() { detail::g_runningTaskId = m_previous; }
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

private:
    uint32_t m_previous;
};

// Called when a task ends, so that the windowing layer can destroy what
// the task left behind.
void setTaskEndHandler(std::function<void(uint32_t taskId)> handler);

// The Windows directory of the session: where profile files without a
// directory live. Created when missing.
bool setWindowsDirectory(const std::string& path);
const std::string& windowsDirectory();

// Forgets every task and module (tests).
void resetTasks();

}
