/*
 * Looks up command names in the user's language and loads the table that supplies them.
 * CreateCommandStringTable fills the table that GetLocalisedStringForCommandID reads. A null table
 * is accepted there, so English names remain after a failed load.
 */
#include "ui/cidPV3Commands.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "framework/ErrorReport.h"
#include "framework/gCStringTable.h"

namespace {

int Failed(int code)
{
    // The report carries this code whatever the cause; the cause itself travels only in the
    // result.
    ReportError(kErrCreateObject, AppString(cidPV3Commands::kStrCommandNamesFailed));
    return code;
}

} // namespace

gCString cidPV3Commands::GetLocalisedStringForCommandID(const gCStringTable* names, uint32_t id)
{
    if (names) {
        gCString text = names->GetString(id, 0);
        if (!IsMissingText(text))
            return text;
    }
    return GetCommandStringForCommandID(id);
}

gCString cidPV3Commands::WithoutEllipsis(const gCString& text)
{
    // At most one ending is removed: "Open......" becomes "Open...".
    for (const char16_t* dots : {u"...", u"\u2026"})
        if (const gCString tail = TextOf(dots); text.Length() >= tail.Length() && text.GetRight(tail.Length()) == tail)
            return text.GetLeft(text.Length() - tail.Length());
    return text;
}

int cidPV3Commands::CreateCommandStringTable(std::unique_ptr<gCStringTable>& table)
{
    // Emptied first, so that a failed load never leaves an earlier table in place.
    table.reset();
    const gCString name = AppEntry(kStrCommandNamesFile);
    if (IsMissingText(name))
        return Failed(kErrBadParam);
    gCFolderRef folder;
    if (CHFMApp::GetCurrentPictovaLanguageFolder(&folder) != kErrNone)
        return Failed(kErrCreateObject);
    gCFRef ref;
    gCFile file;
    if (folder.GetFileRef(name, ref) != kErrNone || !ref.Exists() || file.Open(&ref, kOpenReadOnly) != kErrNone)
        return Failed(kErrFileReadWrite);
    table.reset(gCStringTable::CreateFromRes(&file, 0));
    (void)file.Close(); // read only: nothing to flush
    return table ? kErrNone : Failed(kErrCreateObject);
}
