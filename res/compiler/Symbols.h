// The names a resource script may use for numbers: the window, dialog and
// control styles and dialog ids of the windowing services, and the
// #define lines of the headers the script includes.
#pragma once

#include "res/compiler/SourceError.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rc {

class Symbols {
public:
    Symbols(); // knows the windowing service's names

    std::optional<int64_t> find(const std::string& name) const;
    // A second definition of a name is allowed only with the same value.
    void define(const std::string& name, int64_t value, const SourceLocation& where);

    // Reads the #define lines of a C header; every other line is left alone.
    void readHeader(const std::string& path, const SourceLocation& includedFrom);

private:
    std::map<std::string, int64_t> m_values;
};

}
