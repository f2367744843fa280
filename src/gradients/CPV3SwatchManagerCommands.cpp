// The swatch commands of the menus and panes.
#include "gradients/CPV3SwatchManager.h"

#include "base/ErrorCodes.h"

namespace {

// Turns menu command numbers into calls on the swatch manager. RunCommand tests single commands
// and number ranges in turn, works out the set or sort key from the offset within a range, and
// passes the work on. The result is that of the called method, or kErrHandled when no range
// matches.
enum : uint32_t {
    kImportGlobal = 3001000175u,
    kExportGlobal = 3001000177u,
    kAppendGlobal = 3001000179u,
    kClearGlobal = 3001000181u,
    kFirstFromCollection = 3001000185u,
    kLastFromCollection = 3001000188u,
    kFirstGlobalSort = 3001000193u,
    kFirstLocalSort = 3001000201u,
    kSortKeys = 7,
};

} // namespace

int CPV3SwatchManager::AddCurrentColour(int set)
{
    uint32_t colour = 0;
    if (const int rc = GetBackboneData(kDataCurrentPixel, &colour, sizeof colour))
        return rc;
    int uid = -1;
    if (const int rc = AddSwatch(set, CPixel(colour), CPV3SwatchInfo::Unnamed(), 1, &uid))
        return rc;
    // The swatch is already in its set under the "%%" name; this notice passes on its UID for
    // naming.
    return SetUIData(kDataNameNewSwatch, this, uid);
}

int CPV3SwatchManager::RunCommand(uint32_t command, int64_t argument)
{
    if (command == kCmdAddGlobal || command == kCmdAddLocal)
        return AddCurrentColour(command == kCmdAddGlobal ? kGlobal : kDocument);
    if (command == kCmdAddLocalSwatch) {
        // A copy of a global swatch (the argument is its UID) goes into the document.
        int index = -1;
        SwatchSet* from = SwatchArrayForItemByUID(int(argument), &index);
        // An unknown UID gives null here, so it ends the same way as a document swatch: nothing is
        // added.
        if (from != &m_aGlobal)
            return kErrNone;
        const CPV3SwatchInfo swatch = m_aGlobal[index];
        return AddSwatch(kDocument, swatch.m_Colour, swatch.m_Name, 1, nullptr);
    }
    // The 1 added takes in the document's clear command, which follows the global one.
    if (command >= kImportGlobal && command <= kClearGlobal + 1) {
        // Commands come in pairs, global then document. For 3001000178 the offset is 3, so set is
        // 1, and taking it off gives 3001000177, kExportGlobal.
        const int set = int((command - kImportGlobal) % 2);
        switch (command - set) {
        case kImportGlobal:
            return LoadSwatches(set, nullptr, 1);
        case kExportGlobal:
            return SwatchCount(set) ? SaveSwatches(set, nullptr) : int(kErrNone);
        case kAppendGlobal:
            return LoadSwatches(set, nullptr, 0);
        default:
            // The UID of 0 is ignored, because a set of 0 or 1 removes that whole set.
            return RemoveSwatch(0, set, 1);
        }
    }
    if (command >= kFirstFromCollection && command <= kLastFromCollection)
        return GetFromCollectionForCommand(command, nullptr);
    if (command == kCmdAddGlobalToLibrary || command == kCmdAddLocalToLibrary)
        return SaveSwatchesToCollection(command == kCmdAddGlobalToLibrary ? kGlobal : kDocument);
    // Sort keys count from 1, so 3001000195 has offset 2 and sorts by key 3.
    if (command >= kFirstGlobalSort && command < kFirstGlobalSort + kSortKeys)
        return SortBy(int(command - kFirstGlobalSort) + 1, 1, kGlobal, 1);
    if (command >= kFirstLocalSort && command < kFirstLocalSort + kSortKeys)
        return SortBy(int(command - kFirstLocalSort) + 1, 1, kDocument, 1);
    return kErrHandled;
}
