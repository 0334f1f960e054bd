// A profile file on disk: where a profile name lies, reading it, and
// replacing it whole. A new version is written beside the old one and
// renamed over it, so the old file stays intact until the new one is
// complete and nothing is changed when the directory cannot be written.
// Only regular files are profiles: a pipe, a device or a folder at the
// path reads as no file, without waiting for anything, and is never
// replaced. A file read again while its size, times and identity stay as
// they were is not read again, and one whose bytes stay as they were is
// not parsed again.
#pragma once

#include "platform/kernel/ProfileDocument.h"

#include <memory>
#include <string>
#include <string_view>

namespace kernel {

class ProfileFile {
public:
    enum class State {
        Missing,
        Loaded,
        Unreadable,
        NotAFile, // something other than a regular file: read as missing, never written over
    };

    // A name without a directory lies in the Windows directory; there, as
    // on the system it stands for, the name matches without regard to case.
    explicit ProfileFile(std::string_view name);

    bool isValid() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }

    State load();
    const ProfileDocument& document() const { return *m_document; }
    // The document to change; what other readers of the file share stays
    // as it was read.
    ProfileDocument& editableDocument();

    // How many times a file's text was parsed in this process.
    static uint64_t parses();

    // Creates the directory when missing. False leaves the file as it was.
    bool save() const;

private:
    static std::string resolve(std::string_view name);

    std::string m_path;
    std::shared_ptr<ProfileDocument> m_document;
};

}
