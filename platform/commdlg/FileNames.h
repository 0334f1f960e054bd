// What the file dialog knows of names and folders: the filter list of
// OPENFILENAME, matching names against a filter's patterns, the contents
// of a folder as the dialog lists them, and what a typed name means.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace commdlg {

struct FileFilter {
    std::string description; // "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)"
    std::string patterns; // "*.BMP", or several separated by ';'
};

// Pairs of NUL-terminated strings, ended by an empty string.
std::vector<FileFilter> parseFilters(const char* filters);

// Whether `name` matches one of the ';'-separated patterns, letters
// compared without regard to case.
bool matchesPatterns(std::string_view name, std::string_view patterns);

struct FolderContents {
    std::vector<std::string> files; // matching the patterns, sorted
    std::vector<std::string> folders; // ".." first unless at the root, then the sub-folders, sorted
};

// Hidden entries (starting with '.') are left out.
FolderContents listFolder(const std::string& folder, std::string_view patterns);

std::string parentOf(const std::string& folder);
std::string joinPath(const std::string& folder, const std::string& name);

// What the name typed into the dialog asks for, read against the folder
// shown.
struct TypedName {
    enum class Kind {
        Empty, // nothing typed
        Patterns, // wildcards: list the files that match them
        Folder, // an existing folder: show it
        MissingFolder, // the folder part names no folder
        BadName, // "." or ".." or a name ending in '/'
        File, // a file to save: `path`
    };
    Kind kind = Kind::Empty;
    std::string path; // the folder, or the file with the default extension added
};
TypedName readTypedName(const std::string& typed, const std::string& folder, const std::string& defaultExtension);

}
