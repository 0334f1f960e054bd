// A file written whole or not at all: the bytes go to a temporary file
// beside it, which takes the file's name only once everything is written,
// so that a failed write leaves the file as it was (or absent) and no
// half-written copy anywhere.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace desktop {

class ReplacingFile {
public:
    // Makes the temporary file; `stream()` is null when that failed.
    explicit ReplacingFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    FILE* stream() const { return m_stream; }

    // Closes the temporary file and gives it the target's name, with the
    // permissions a newly created file gets. False, with `error` saying
    // why, when anything written or the renaming failed.
    bool commit(std::string& error);

    // Why the temporary file could not be made.
    const std::string& openError() const { return m_openError; }

private:
    std::string failure(int error) const;

    std::string m_target;
    std::string m_temporary;
    FILE* m_stream = nullptr;
    std::string m_openError;
};

// Writes `bytes` as the whole of `target`, through a ReplacingFile.
bool writeWholeFile(const std::string& target, std::string_view bytes, std::string& error);

}
