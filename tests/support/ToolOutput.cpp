/*
 * Runs a command line tool and reads pictures in the binary PPM format, for tests that check
 * output as a tool gives it. runTool collects the standard output through a pipe and returns it
 * only if the tool exits with 0. PpmImage::parse checks the header and the length once and keeps
 * the whole data, from which at() then computes each pixel's place.
 */
#include "tests/support/ToolOutput.h"

#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::optional<std::string> runTool(const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe; error messages still appear where the test's own
    // do.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the call; the null added below
    // ends the list.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, the read below would never see the end of the
    // output.
    close(pipeFds[1]);
    std::string output;
    char buffer[65536];
    // Read to the end before waiting: a tool that fills the pipe blocks until someone reads, and
    // waiting first would hang both.
    for (ssize_t got; spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(got));
    close(pipeFds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::optional<PpmImage> PpmImage::parse(std::string data)
{
    // The header alone, so that a large picture is not copied to read it.
    std::istringstream in(data.substr(0, 256));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // One white-space byte ends the header; the pixels follow at once.
    in.get();
    if (!in || magic != "P6" || width < 0 || height < 0 || maximum != 255)
        return std::nullopt;
    // For "P6", "4 3" and "255" on lines of their own the pixels start at byte 11, and 11 + 4 x 3
    // x 3 = 47 bytes are needed. Longer data is accepted.
    const size_t start = size_t(in.tellg());
    if (data.size() < start + size_t(width) * size_t(height) * 3)
        return std::nullopt;
    return PpmImage(std::move(data), start, width, height);
}

PpmImage::PpmImage(std::string data, size_t start, int width, int height)
    : m_data(std::move(data))
    , m_start(start)
    , m_width(width)
    , m_height(height)
{
}

// Does not check the range: x and y must lie inside the picture. In one 4 wide, pixel 1, 2 is at
// (2 x 4 + 1) x 3 = 27 bytes after the start.
uint32_t PpmImage::at(int x, int y) const
{
    const auto* rgb = reinterpret_cast<const unsigned char*>(
        m_data.data() + m_start + (size_t(y) * size_t(m_width) + size_t(x)) * 3);
    return (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
}

}
