// Writes a module as C++ source: one function that builds it once and
// hands out the same shared module on every call.
#pragma once

#include "platform/kernel/Module.h"

#include <string>

namespace rc {

struct SourceNames {
    std::string header; // included first, declares the function
    std::string function;
    std::string script; // named in the file's opening comment
};

std::string moduleSource(const kernel::Module& module, const SourceNames& names);

// A C++ string literal: printable ASCII as it stands, every other byte
// as an octal escape, so that the source is plain ASCII.
std::string cppString(const std::string& text);

}
