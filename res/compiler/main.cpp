// The resource compiler: turns a resource script and its art into the
// C++ source of a module, for the build to compile into the program.
//
//     orven_rc SCRIPT OUTPUT --module NAME --function NAME --header PATH [--depfile PATH]
//
// A fault in the script or the art is reported as "file:line: message" and
// makes the run fail, and with it the build.
#include "res/compiler/ScriptParser.h"
#include "res/compiler/SourceWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace {

int usage()
{
    std::cerr << "usage: orven_rc SCRIPT OUTPUT --module NAME --function NAME --header PATH [--depfile PATH]\n";
    return 2;
}

std::string escapedForMake(const std::string& path)
{
    std::string result;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            result += '\\';
        if (c == '$')
            result += '$';
        result += c;
    }
    return result;
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << path << ": cannot write\n";
        return false;
    }
    return true;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            if (i + 1 >= argc)
                return usage();
            options[argv[i] + 2] = argv[i + 1];
            ++i;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2 || !options.count("module") || !options.count("function") || !options.count("header"))
        return usage();
    const std::string& script = files[0];
    const std::string& output = files[1];
    try {
        rc::CompiledScript compiled = rc::compileScript(script);
        compiled.module.name = options["module"];
        std::string source = rc::moduleSource(compiled.module,
            { .header = options["header"],
                .function = options["function"],
                .script = std::filesystem::path(script).filename().string() });
        if (!writeFile(output, source))
            return 1;
        if (options.count("depfile")) {
            std::string rule = escapedForMake(output) + ":";
            for (const std::string& input : compiled.inputs)
                rule += " " + escapedForMake(input);
            if (!writeFile(options["depfile"], rule + "\n"))
                return 1;
        }
    } catch (const rc::SourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
