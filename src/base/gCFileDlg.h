#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCString.h"

class gCFRef;
class gCFTypeList;

// The desktop's open and save choosers for a file type list: the list's
// entries become the chooser's types, its default entry is preselected, and
// after a successful dialog the type in use becomes the list's default entry
// (that is how callers learn the chosen type). Modal; main thread only.
// Callers make one on the stack for each dialog.
class gCFileDlg : public gCBaseObject {
public:
    gCFileDlg() = default;
    virtual ~gCFileDlg() = default;

    // path: in, the folder to start in (may be empty); out, the chosen file.
    // kErrNone when a file was chosen; kErrHandled when cancelled (path and list unchanged);
    // kErrBadParam when the chosen name is not valid UTF-8.
    int ShowLoadFile(gCString& path, gCFTypeList* pList);
    // pRef: in, the proposed file (may be invalid); out, the chosen file,
    // with the chosen type's extension when it had none. An existing file is
    // replaced only once the user has confirmed it. kErrNone, kErrHandled when cancelled
    // (reference and list unchanged), kErrBadParam for no reference or a
    // name that is not valid UTF-8.
    int ShowSaveFile(gCFRef* pRef, gCFTypeList* pList);

    int8_t m_fAllowMultipleSelection = 0;
};
