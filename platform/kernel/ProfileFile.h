// A profile file on disk: where a profile name lies, reading it, and
// replacing it whole. A new version is written beside the old one and
// renamed over it, so the old file stays intact until the new one is
// complete and nothing is changed when the directory cannot be written.
#pragma once

#include "platform/kernel/ProfileDocument.h"

#include <string>
#include <string_view>

namespace kernel {

class ProfileFile {
public:
    enum class State { Missing, Loaded, Unreadable };

    // A name without a directory lies in the Windows directory; there, as
    // on the system it stands for, the name matches without regard to case.
    explicit ProfileFile(std::string_view name);

    bool isValid() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }

    State load();
    ProfileDocument& document() { return m_document; }
    const ProfileDocument& document() const { return m_document; }

    // Creates the directory when missing. False leaves the file as it was.
    bool save() const;

private:
    static std::string resolve(std::string_view name);

    std::string m_path;
    ProfileDocument m_document;
};

}
