#pragma once
#include "base/gCString.h"

class gCFolderRef;
class gCFRef;

// Names that come with a package (group names, the names of its files, the
// package's own name for its receipt) name things inside the user's folders
// only as one plain component: these helpers make them so and check paths
// against the folders they must stay in.
namespace package_names {

// The longest component made, in UTF-16 units (well inside the 255 bytes a
// Linux file name may take).
constexpr int64_t kMaxComponent = 120;

// The name as one file or folder name: blanks trimmed from both ends, path
// separators, colons and control characters turned into "_", a leading "."
// (hidden files, "." and "..") turned into "_", and at most kMaxComponent
// units (a suffix is kept when the name is cut). Empty when nothing is left.
gCString Component(const gCString& name);

// The file named by the component inside the folder, and nothing else: 0,
// or kErrBadParam when the component is not a plain one or the joined path
// does not lie directly in the folder.
int FileInFolder(const gCFolderRef& folder, const gCString& component, gCFRef& file);

// Whether the path lies inside the folder, comparing whole components, and
// names no "." or ".." component on the way (so a path cannot climb out
// after it has matched the folder's text).
bool PathInside(const gCString& path, const gCFolderRef& folder);

} // namespace package_names
