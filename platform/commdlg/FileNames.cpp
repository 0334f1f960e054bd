/*
 * Turns filter lists, folder paths and typed names into what the file dialog can act on. Listing a
 * folder joins each entry to the folder's path, sorts it into folders or files and applies the
 * patterns to the files alone. A typed name is resolved by the same path joining and then
 * classified against the folders on disk. Nothing is kept between calls, so each answer reflects
 * the file system at that moment.
 */
#include "platform/commdlg/FileNames.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace commdlg {

namespace {

    bool isFolder(const std::string& path)
    {
        struct stat info { };
        // stat follows symbolic links, so a link to a folder counts as one; a path that cannot be
        // examined does not.
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    bool lessByName(const std::string& a, const std::string& b)
    {
        // Only ASCII letters are folded. Bytes compare as unsigned, which puts names starting with
        // multibyte characters after the ASCII ones.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
        });
    }

    std::string_view trimmed(std::string_view text)
    {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        return text;
    }

}

std::vector<FileFilter> parseFilters(const char* filters)
{
    std::vector<FileFilter> result;
    if (!filters)
        return result;
    while (*filters) {
        FileFilter filter;
        filter.description = filters;
        filters += filter.description.size() + 1;
        filter.patterns = filters;
        filters += filter.patterns.size() + 1;
        result.push_back(std::move(filter));
        // A description without patterns means the list's closing empty string has just been
        // passed; reading on would leave the caller's buffer. Such a pair is still kept.
        if (result.back().patterns.empty())
            break;
    }
    return result;
}

bool matchesPatterns(std::string_view name, std::string_view patterns)
{
    std::string nameText(name);
    while (!patterns.empty()) {
        size_t end = patterns.find(';');
        std::string pattern(trimmed(patterns.substr(0, end)));
        // "*.*" stands for every name, with or without a dot.
        if (pattern == "*.*" || (!pattern.empty() && fnmatch(pattern.c_str(), nameText.c_str(), FNM_CASEFOLD) == 0))
            return true;
        // Stops after the last pattern; npos + 1 wraps to 0, which would remove nothing and loop
        // for ever.
        if (end == std::string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    return false;
}

FolderContents listFolder(const std::string& folder, std::string_view patterns)
{
    FolderContents contents;
    // A folder that cannot be opened gives no entries, yet still gets ".." below, so there is a
    // way out of it.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // This also drops the system's own "." and "..".
            if (name.empty() || name[0] == '.')
                continue;
            if (isFolder(joinPath(folder, name)))
                contents.folders.push_back(name);
            else if (matchesPatterns(name, patterns))
                contents.files.push_back(name);
        }
        closedir(dir);
    }
    std::sort(contents.files.begin(), contents.files.end(), lessByName);
    std::sort(contents.folders.begin(), contents.folders.end(), lessByName);
    // Put in after sorting, so that names sorting before a dot cannot come ahead of it.
    if (folder != "/")
        contents.folders.insert(contents.folders.begin(), "..");
    return contents;
}

std::string parentOf(const std::string& folder)
{
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (name.empty())
        return folder;
    if (name[0] == '/')
        return name;
    std::string joined = folder;
    // Works through the name part by part: "../c" against "/a/b" goes up to "/a" and then to
    // "/a/c". Empty parts and "." change nothing, and ".." at the root stays there.
    for (size_t start = 0; start <= name.size();) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string part = name.substr(start, end - start);
        if (part == "..")
            joined = parentOf(joined);
        else if (!part.empty() && part != ".")
            joined += (joined == "/" ? "" : "/") + part;
        start = end + 1;
    }
    return joined;
}

TypedName readTypedName(const std::string& typed, const std::string& folder, const std::string& defaultExtension)
{
    std::string name(trimmed(typed));
    if (name.empty())
        return { TypedName::Kind::Empty, {} };
    // Comes before any look at the disk, so a wildcard anywhere makes the whole text a pattern.
    if (name.find_first_of("*?") != std::string::npos)
        return { TypedName::Kind::Patterns, name };
    // joinPath returns an absolute name untouched, so its leading slash is taken off to have "."
    // and ".." resolved from the root.
    std::string path = name[0] == '/' ? joinPath("/", name.substr(1)) : joinPath(folder, name);
    if (isFolder(path))
        return { TypedName::Kind::Folder, path };
    size_t slash = name.find_last_of('/');
    // The last part comes from the typed name, not from `path`, where joining has already dropped
    // a closing slash. "new/" thus has an empty last part and is refused unless that folder
    // exists.
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return { TypedName::Kind::BadName, path };
    if (!isFolder(parentOf(path)))
        return { TypedName::Kind::MissingFolder, parentOf(path) };
    // A name without an extension gets the default one.
    size_t dot = base.find_last_of('.');
    // A dot in first place starts a hidden name rather than an extension: ".memo" with default
    // "TXT" becomes ".memo.TXT", while "a.b" stays as it is.
    if ((dot == std::string::npos || dot == 0) && !defaultExtension.empty())
        path += "." + defaultExtension;
    return { TypedName::Kind::File, path };
}

}
