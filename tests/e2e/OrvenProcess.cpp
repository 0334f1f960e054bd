/*
 * Runs a program as a child process with its three standard streams on pipes, so that a test can
 * feed it commands and collect what it prints, and reads the JSON dumps such a run leaves.
 * Construction spawns the child, text goes in while it runs, and finishing closes its input,
 * drains both outputs and reaps it. The exit status is stored once the child is reaped, and the
 * signalling, waiting and destruction code checks it before touching the process ID again.
 */
#include "tests/e2e/OrvenProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop::testing {

std::string orvenBinary()
{
    return ORVEN_BINARY;
}

OrvenProcess::OrvenProcess(const std::vector<std::string>& arguments, const std::string& workingDirectory,
    const EnvironmentChanges& environment, const std::string& binary)
{
    int in[2], out[2], err[2];
    // Close-on-exec keeps the child from inheriting the pipe ends themselves; the copies dup2
    // makes at 0, 1 and 2 lack the flag and survive. A child holding the write end of its own
    // input would never see it end.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

    // A variable named in `environment` is left out here, then added back below only if it has a
    // value: `WAYLAND_DISPLAY` with `nullopt` is absent in the child, while `DISPLAY` is replaced.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        std::string entry = *variable;
        std::string name = entry.substr(0, entry.find('='));
        if (!environment.count(name))
            variables.push_back(entry);
    }
    for (const auto& [name, value] : environment) {
        if (value)
            variables.push_back(name + "=" + *value);
    }
    // These pointers lead into the strings of `variables`, which must not change until the spawn
    // is done.
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::string program = binary.empty() ? orvenBinary() : binary;
    std::vector<std::string> argumentCopies = arguments;
    std::vector<char*> argv { program.data() };
    for (auto& argument : argumentCopies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: while it held a write end of its own, reading the
    // output would never reach end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    m_in = in[1];
    m_out = out[0];
    m_err = err[0];
    // Writing to a child that has ended then fails with an error, which ends `write` quietly,
    // instead of killing the test program.
    signal(SIGPIPE, SIG_IGN);
}

OrvenProcess::~OrvenProcess()
{
    if (m_pid > 0 && !m_status) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    for (int fd : { m_in, m_out, m_err }) {
        if (fd >= 0)
            close(fd);
    }
}

void OrvenProcess::write(const std::string& text)
{
    size_t done = 0;
    while (m_in >= 0 && done < text.size()) {
        ssize_t count = ::write(m_in, text.data() + done, text.size() - done);
        if (count <= 0)
            return;
        done += static_cast<size_t>(count);
    }
}

void OrvenProcess::closeInput()
{
    if (m_in >= 0)
        close(m_in);
    m_in = -1;
}

void OrvenProcess::sendSignal(int signal)
{
    if (m_pid > 0 && !m_status)
        kill(m_pid, signal);
}

// Doesn't block, but reaps the child if it has ended, so the status must be kept here; death by a
// signal is stored as -1.
bool OrvenProcess::hasEnded()
{
    if (m_status)
        return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    return false;
}

RunResult OrvenProcess::finish(int timeoutSeconds)
{
    closeInput();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    while (m_out >= 0 || m_err >= 0) {
        pollfd entries[2];
        int count = 0;
        for (int fd : { m_out, m_err }) {
            if (fd >= 0)
                entries[count++] = { fd, POLLIN, 0 };
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
        if (poll(entries, count, static_cast<int>(left.count())) <= 0)
            continue;
        for (int i = 0; i < count; ++i) {
            if (!(entries[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            ssize_t got = read(entries[i].fd, buffer, sizeof buffer);
            // Both references are chosen before `fd` is set to -1, as the choice compares against
            // `m_out`.
            int& fd = entries[i].fd == m_out ? m_out : m_err;
            std::string& sink = entries[i].fd == m_out ? m_collectedOut : m_collectedErr;
            if (got > 0) {
                sink.append(buffer, static_cast<size_t>(got));
            } else {
                close(fd);
                fd = -1;
            }
        }
    }
    // A child that ended by itself before the deadline check keeps its real exit status even if
    // its pipes stayed open; one killed here gets -1.
    if (timedOut && m_pid > 0 && !hasEnded())
        kill(m_pid, SIGKILL);
    if (!m_status && m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_status = WIFEXITED(status) && !timedOut ? WEXITSTATUS(status) : -1;
    }
    return { m_status.value_or(-1), m_collectedOut, m_collectedErr };
}

RunResult runOrven(const std::vector<std::string>& arguments, const std::string& workingDirectory,
    const std::string& input, const EnvironmentChanges& environment)
{
    OrvenProcess process(arguments, workingDirectory, environment);
    if (!process.started())
        return {};
    process.write(input);
    return process.finish();
}

JsonValue readDump(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    std::string error;
    auto value = JsonValue::parse(text.str(), &error);
    EXPECT_TRUE(value) << file.filename().string() << ": " << error;
    return value.value_or(JsonValue {});
}

// The result points into `dump`, which must outlive it; the first of several equal titles wins.
const JsonValue* windowTitled(const JsonValue& dump, const std::string& title)
{
    for (const auto& window : dump["windows"].asArray()) {
        if (window["title"].asString() == title)
            return &window;
    }
    return nullptr;
}

std::vector<int64_t> integersOf(const JsonValue& array)
{
    std::vector<int64_t> values;
    for (const auto& value : array.asArray())
        values.push_back(value.asInt());
    return values;
}

}
