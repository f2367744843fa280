// The starter toolbox: the shipped colour pickers at hand, written as a
// toolbox file by the program's own toolbox.
#include <cstdio>

#include "ColourPickers.h"
#include "LibraryFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxPreset.h"

namespace library {

int WriteStarterToolbox(const std::string& library)
{
    CPV4Toolbox toolbox;
    for (const SColourPicker& made : ColourPickers()) {
        auto* picker = new CPV4ToolboxPicker;
        (void)picker->SetSourceData(Text(kColourPickerCategory), Text(made.name));
        if (const int rc = toolbox.AddUserObject(picker, 0, 0))
            return rc;
    }
    gCMemFile bytes;
    if (const int rc = toolbox.WriteToolboxFile(bytes)) {
        std::fprintf(stderr, "pictova-library: the starter toolbox was not made (%d)\n", rc);
        return rc;
    }
    return WriteLibraryFile(library, "Toolboxes/Starter Toolbox.pvtb", bytes) ? kErrNone : kErrFileReadWrite;
}

} // namespace library
