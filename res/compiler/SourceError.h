// A fault in a resource script or an art file, told as "file:line: message"
// so that the build log points at the line to mend.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct SourceLocation {
    std::string file;
    int line = 0;
};

class SourceError : public std::runtime_error {
public:
    SourceError(const SourceLocation& where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + message)
        , m_where(where)
    {
    }

    const SourceLocation& where() const { return m_where; }

private:
    SourceLocation m_where;
};

}
