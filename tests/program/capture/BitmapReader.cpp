#include "tests/program/capture/BitmapReader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orventest {

namespace {

    // Runs convert FILE -depth 8 ppm:- and gives its output.
    std::optional<std::string> convertToPpm(const std::string& path)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return std::nullopt;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::string input = path;
        std::string depthOption = "-depth";
        std::string depth = "8"; // every channel as a byte, whatever the file's depth
        std::string output = "ppm:-";
        char program[] = "/usr/bin/convert";
        char* argv[] = { program, input.data(), depthOption.data(), depth.data(), output.data(), nullptr };
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        std::string data;
        char buffer[65536];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            data.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        if (spawned != 0)
            return std::nullopt;
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return data;
    }

}

std::optional<RgbPicture> readWithImageMagick(const std::string& path)
{
    std::optional<std::string> ppm = convertToPpm(path);
    if (!ppm)
        return std::nullopt;
    RgbPicture picture;
    int maximum = 0;
    int consumed = 0;
    if (std::sscanf(ppm->c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &maximum, &consumed) != 3
        || maximum != 255)
        return std::nullopt;
    size_t start = static_cast<size_t>(consumed) + 1;
    size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (ppm->size() < start + 3 * count)
        return std::nullopt;
    picture.pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        auto byte
            = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>((*ppm)[start + 3 * i + k])); };
        picture.pixels[i] = (byte(0) << 16) | (byte(1) << 8) | byte(2);
    }
    return picture;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t littleEndian32(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16)
        | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

uint16_t littleEndian16(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 2 > bytes.size())
        return 0;
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

}
