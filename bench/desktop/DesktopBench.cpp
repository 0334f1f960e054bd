// How much CPU the real `orven --headless` takes to start a session, start
// ORVEN, reach its first idle moment, close ORVEN and end, against what no
// session can avoid: a process that allocates a screen of the same size
// and fills every pixel of it once. Both run as child processes, measured
// by the CPU time (user and system) that wait4 reports for each; the
// benchmark's own time is ORVEN's. Checked once: the session really showed
// ORVEN's strip and ended it, and the helper found its screen filled.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kDepth = 24;
constexpr int kRepetitions = 5;

struct ChildRun {
    bool exitedCleanly = false;
    double cpuNs = 0;
};

double cpuNs(const rusage& usage)
{
    auto ns = [](const timeval& time) { return double(time.tv_sec) * 1e9 + double(time.tv_usec) * 1e3; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// Runs `arguments` with standard output and error thrown away.
ChildRun runChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuNs = cpuNs(usage);
    return run;
}

class Workplace {
public:
    Workplace()
        : m_directory(std::filesystem::temp_directory_path() / ("orven-desktop-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_directory / "windows");
    }
    ~Workplace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    Workplace(const Workplace&) = delete;
    Workplace& operator=(const Workplace&) = delete;

    std::string file(const std::string& name, const std::string& text) const
    {
        std::filesystem::path path = m_directory / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path.string();
    }
    std::string path(const std::string& name) const { return (m_directory / name).string(); }
    std::string windows() const { return (m_directory / "windows").string(); }

private:
    std::filesystem::path m_directory;
};

std::vector<std::string> orvenSession(const Workplace& place, const std::string& script)
{
    return { ORVEN_BINARY, "--headless", "--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--depth",
        std::to_string(kDepth), "--windir", place.windows(), "--script", script };
}

std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Empty when a session with dumps after the start and after the close
// showed ORVEN's strip and then ORVEN ended.
std::string checkSession(const Workplace& place)
{
    const std::string started = place.path("started.json"), ended = place.path("ended.json");
    const std::string script
        = place.file("check.script", "start orven\ndump " + started + "\nclose ORVEN\ndump " + ended + "\nquit\n");
    if (!runChild(orvenSession(place, script)).exitedCleanly)
        return "the session did not run to its end";
    const std::string strip = "\"title\":\"ORVEN\",\"program\":\"orven\"";
    if (readAll(started).find(strip) == std::string::npos)
        return "ORVEN's strip did not come up";
    if (readAll(ended).find(strip) != std::string::npos)
        return "ORVEN did not end when it was closed";
    return {};
}

void OrvenStartToIdleAgainstScreenFill(benchmark::State& state)
{
    Workplace place;
    if (std::string fault = checkSession(place); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    const std::vector<std::string> session
        = orvenSession(place, place.file("run.script", "start orven\nclose ORVEN\nquit\n"));
    const std::vector<std::string> fill
        = { SCREEN_FILL_BINARY, std::to_string(kWidth), std::to_string(kHeight), std::to_string(kDepth) };
    double oursNs = 0, referenceNs = 0;
    for (auto _ : state) {
        ChildRun ours = runChild(session);
        ChildRun reference = runChild(fill);
        if (!ours.exitedCleanly || !reference.exitedCleanly) {
            state.SkipWithError(ours.exitedCleanly ? "the screen fill failed" : "the session failed");
            return;
        }
        state.SetIterationTime(ours.cpuNs / 1e9);
        oursNs += ours.cpuNs;
        referenceNs += reference.cpuNs;
    }
    const double runs = double(state.iterations());
    state.counters["ours_ns"] = oursNs / runs;
    state.counters["reference_ns"] = referenceNs / runs;
    if (referenceNs > 0)
        state.counters["ratio"] = oursNs / referenceNs;
}
BENCHMARK(OrvenStartToIdleAgainstScreenFill)->UseManualTime()->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
