// The pens' settings saved to and loaded from a file the user chooses.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// Moves the pens' settings between the backbone and a file the user picks. Saving lets the
// backbone write into a memory file, which then goes to disk; loading reads the whole file into
// memory and ReadStylusFile walks its records, handing the stylus ones to the backbone. Both
// commands show failures themselves and return kErrNone, also when no file was chosen.
CHFMBackbone* Backbone()
{
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    return app ? app->Backbone() : nullptr;
}

} // namespace

int ZER3AVAzoride::ReadStylusFile(gCStream& file, CHFMBackbone& backbone)
{
    const int64_t end = file.Length();
    // Each record is a 4-byte id, an 8-byte length and then the data. With a length of 20 at
    // position 0, the data starts at 12 and the next record at 32. Fewer than 12 bytes left over
    // end the walk without an error.
    for (int64_t at = file.GetFilePos(); end - at >= 12;) {
        int id = 0;
        long long length = 0;
        if (file.SetFilePos(at) || file.ReadInt32(id) || file.ReadInt64(length))
            return kErrNone;
        // A length that runs backwards or past the file is damage, never a size to allocate.
        if (length < 0 || length > end - at - 12)
            return kErrFileReadWrite;
        // Records with other ids are stepped over by their length.
        if (uint32_t(id) == kPrefStylusSettings) {
            gCMemFile pens;
            if (const int rc = pens.WriteStream(&file, uint64_t(at + 12), uint64_t(length)))
                return rc;
            pens.Rewind();
            if (const int rc = backbone.ReadPersistedStylusSettings(&pens, 1))
                return rc;
        }
        at += 12 + length;
    }
    return kErrNone;
}

int ZER3AVAzoride::SaveStylusFile()
{
    CHFMBackbone* backbone = Backbone();
    gCFRef chosen;
    if (!backbone || ChooseFileAt(kLocationStylus, 0, gCString(), kStrNoPaintingChosen, chosen) != kErrNone)
        return kErrNone;
    gCMemFile pens;
    int rc = backbone->PersistStylusSettings(&pens);
    // The file is written only if the backbone delivered its settings, so a failure there leaves
    // the chosen file untouched.
    rc = rc ? rc : gCFileIO::SaveMemFile(&pens, &chosen);
    if (rc)
        ShowAppError(rc, kStrStylusNotSaved);
    return kErrNone;
}

int ZER3AVAzoride::LoadStylusFile()
{
    CHFMBackbone* backbone = Backbone();
    gCFRef chosen;
    if (!backbone || ChooseFileAt(kLocationStylus, 1, gCString(), kStrNoPaintingChosen, chosen) != kErrNone)
        return kErrNone;
    gCMemFile file;
    int rc = gCFileIO::LoadMemFile(file, &chosen);
    rc = rc ? rc : ReadStylusFile(file, *backbone);
    if (rc)
        ShowAppError(rc, kStrCannotRead);
    return kErrNone;
}
