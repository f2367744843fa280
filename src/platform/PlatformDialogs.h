#pragma once
#include <string>
#include <vector>

// The desktop's open, save and folder choosers, as the backend hands them
// out (PlatformBackend::Dialogs). Paths are UTF-8.
namespace platform {

// One entry of a chooser's type menu: its title and the glob patterns of the
// files it shows ("*.psd"; "*" for every file). No patterns restricts nothing.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

struct OpenRequest {
    std::string startFolder;       // empty: the desktop's default folder
    std::vector<FileFilter> filters;
    // The filter shown first; filters.size() is the "All files" entry when
    // other types are allowed; anything else outside the filters: the first.
    int preselected = -1;
    bool allowOtherTypes = true;   // adds an "All files" entry after the filters
    bool multiple = false;
};

struct OpenResult {
    bool ok = false;
    std::vector<std::string> paths;
    int filterIndex = -1;          // the filter in use at the end; -1 for none or "All files"
};

struct SaveRequest {
    std::string startFolder;
    std::string suggestedName;
    std::vector<FileFilter> filters;
    int preselected = -1;
    bool allowOtherTypes = true;
    bool canCreateFolders = false;
};

struct SaveResult {
    bool ok = false;
    std::string path;
    int filterIndex = -1;
};

struct FolderResult {
    bool ok = false;
    std::string path;
};

class PlatformDialogs {
public:
    virtual ~PlatformDialogs() = default;

    // Modal; returns when the chooser closes.
    virtual OpenResult Open(const OpenRequest& request) = 0;
    // Confirms before an existing file is replaced; the chosen filter's
    // extension is appended to a name that has none of the filter's.
    SaveResult Save(const SaveRequest& request);
    virtual FolderResult ChooseFolder(const std::string& startFolder) = 0;

protected:
    // One run of the save chooser; the desktop has already confirmed
    // replacing the name exactly as the user gave it.
    virtual SaveResult RunSave(const SaveRequest& request) = 0;
    // Asks whether the existing file at the path may be replaced.
    virtual bool ConfirmReplace(const std::string& path) = 0;
};

// The extension that a filter gives new files ("psd" for "*.psd"); empty
// when its first pattern is no plain "*.ext".
std::string FilterExtension(const FileFilter& filter);
// The path with ".ext" appended unless its name already matches one of the
// filter's patterns (letter case ignored).
std::string WithFilterExtension(const std::string& path, const FileFilter& filter);

} // namespace platform
