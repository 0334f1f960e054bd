#include "tests/printer/PdfTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace printertest {

std::optional<std::string> runTool(const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[65536];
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

std::map<std::string, std::string> pdfInfo(const std::string& file)
{
    std::map<std::string, std::string> fields;
    std::optional<std::string> output = runTool({ "pdfinfo", file });
    std::istringstream lines(output.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

std::optional<RenderedPage> renderPage(const std::string& file, int page, int dpiX, int dpiY)
{
    // Poppler blends the edges of an image drawn at exactly its own
    // resolution; four times as fine, the middle of each printer pixel
    // shows its colour alone.
    constexpr int Fine = 4;
    std::optional<std::string> ppm = runTool({ "pdftoppm", "-f", std::to_string(page), "-l", std::to_string(page),
        "-rx", std::to_string(dpiX * Fine), "-ry", std::to_string(dpiY * Fine), file });
    if (!ppm)
        return std::nullopt;
    std::istringstream in(*ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    const size_t header = size_t(in.tellg());
    if (magic != "P6" || width < Fine || height < Fine || maximum != 255
        || ppm->size() < header + size_t(width) * size_t(height) * 3)
        return std::nullopt;
    RenderedPage rendered { width / Fine, height / Fine, {} };
    rendered.pixels.resize(size_t(rendered.width) * size_t(rendered.height));
    for (int y = 0; y < rendered.height; ++y) {
        for (int x = 0; x < rendered.width; ++x) {
            const auto* rgb = reinterpret_cast<const unsigned char*>(ppm->data() + header
                + (size_t(y * Fine + Fine / 2) * size_t(width) + size_t(x * Fine + Fine / 2)) * 3);
            rendered.pixels[size_t(y) * size_t(rendered.width) + size_t(x)]
                = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
        }
    }
    return rendered;
}

std::string freshFolder(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp")
        / ("orven-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

}
