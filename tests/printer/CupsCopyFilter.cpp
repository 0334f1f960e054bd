// A CUPS filter for the tests' private scheduler: copies the document to
// the device as it is, and notes the job's copies and options beside the
// device's file, so that a test can see what the job asked for.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 6)
        return 1;
    const int in = argc > 6 ? open(argv[6], O_RDONLY) : STDIN_FILENO;
    if (in < 0)
        return 1;
    char buffer[65536];
    for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;) {
        if (fwrite(buffer, 1, size_t(got), stdout) != size_t(got))
            return 1;
    }
    fflush(stdout);
    const char* uri = std::getenv("DEVICE_URI"); // file:///FOLDER/NAME
    const char* path = uri ? std::strchr(uri, ':') : nullptr;
    if (!path)
        return 0;
    std::string device(path + 1);
    while (device.rfind("//", 0) == 0)
        device.erase(0, 1);
    std::string notes = device.substr(0, device.rfind('/') + 1) + "job-options.txt";
    if (FILE* file = std::fopen(notes.c_str(), "w")) {
        std::fprintf(file, "copies=%s\n%s\n", argv[4], argv[5]);
        std::fclose(file);
    }
    return 0;
}
