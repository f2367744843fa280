// A package's groups: the kinds with their folders, the display text, the
// destination, and the group record (0 kind, 1 name, 2 tool, 3 one file
// record per file).
#include "collections/CPV3PackageFileGroup.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gPathString.h"
#include "collections/ChildRecords.h"
#include "collections/CPV3PackageFile.h"
#include "collections/PackageNames.h"
#include "collections/PackageRecords.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <array>
#include <new>

namespace {

// Ties the package group kinds to user folders and display texts, and turns groups into records
// and back. Reading runs from SetupFromPersistencyBlock through ReadField, which fills kind, name,
// tool and file entries in the order the blocks arrive, and then has SetRootFolder look for the
// destination. The kind has to be known before the tool, because ConvertTool reads the raw tool
// number by the kind held at that moment. RootFolder and DestinationFolder lead from kind, tool
// and name to a folder, while GetGroupDataFromPath leads from a file's path back to kind and tool.
struct SKindRow {
    uint32_t nLocation;
    uint32_t nText;
};

// Indexed directly by the kind's number, so the rows must stay in the order of EPackageGroupType.
// Row 0 has no location because RootFolder forms the language folder in its own way.
constexpr std::array<SKindRow, kPackageKindCount> kKinds = {{
    {0, 3000000603u},
    {0xFF004105u, 109021u},
    {0xFF00410Fu, CPV3PackageFileGroup::kStrPresets},
    {0xFF004108u, 109020u},
    {0xFF004106u, 109036u},
    {0xFF00410Au, 3000000605u},
    {0xFF004107u, 124300u},
    {0xFF004104u, 124500u},
    {0xFF004103u, 3000000606u},
    {0xFF004119u, 3000000607u},
    {0xFF00411Au, 3000000692u},
    {0xFF00411Cu, 3000000693u},
    {0xFF00411Eu, 155750u},
    {0xFF004121u, 160400u},
}};

// Guards every index into kKinds: a kind read from a package can be any int32.
bool KnownKind(int32_t kind)
{
    return kind >= 0 && kind < kPackageKindCount;
}

// Both ends count. The argument is 64 bits wide because the ids, from 3001000054 up, exceed the
// int32 range; -1 for no tool falls outside.
bool IsPresetTool(int64_t tool)
{
    return tool >= CPV3PackageFileGroup::kFirstTool && tool <= CPV3PackageFileGroup::kLastTool;
}

gCString TextOrNothing(uint32_t id)
{
    const gCString text = AppString(id, 0);
    return IsMissingText(text) ? gCString() : text;
}

// Any failure becomes kErrBadParam. Without fCreate a folder that is not there still gives 0, so
// callers have to check Exists themselves.
int UserLanguagesFolder(int fCreate, gCFolderRef& folder)
{
    if (CPV3FileLocationManager::GetPictovaAppDataFolder(&folder) != kErrNone ||
        folder.AddFolderToPath(TextOf(package_kinds::kUserLanguagesFolder)) != kErrNone)
        return kErrBadParam;
    if (fCreate && !folder.Exists() && folder.Create() != kErrNone)
        return kErrBadParam;
    return kErrNone;
}

} // namespace

namespace package_kinds {

uint32_t Location(int32_t kind)
{
    return KnownKind(kind) ? kKinds[size_t(kind)].nLocation : 0;
}

uint32_t KindText(int32_t kind)
{
    return KnownKind(kind) ? kKinds[size_t(kind)].nText : 0;
}

int RootFolder(int32_t kind, int64_t tool, int fCreate, gCFolderRef& folder)
{
    if (!KnownKind(kind))
        return kErrBadParam;
    // Language files stay in the user's own folder: a package never
    // changes the program's resources.
    if (kind == kPackageLanguage)
        return UserLanguagesFolder(1, folder);
    if (kind != kPackageToolPresets)
        return CPV3FileLocationManager::GetUserFolderForID(Location(kind), &folder, fCreate) == kErrNone
                   ? int(kErrNone)
                   : int(kErrBadParam);
    // Only ids in the preset range are looked up, so -1 or a stray number leaves the name empty
    // and ends in kErrBadParam below. The cast keeps the id whole, since the range fits in 32
    // unsigned bits.
    const gCString toolName = IsPresetTool(tool) ? cidPV3Commands::GetCommandStringForCommandID(uint32_t(tool))
                                                 : gCString();
    gCFolderRef root;
    if (toolName.IsEmpty() || CPV3FileLocationManager::GetUserFolderForID(Location(kind), &root, 1) != kErrNone)
        return kErrBadParam;
    // The tool's command string is its folder name; GetGroupDataFromPath relies on this when it
    // turns the first folder back into a command.
    root.GetChildFolder(toolName, folder);
    if (!folder.IsValid() || (fCreate && !folder.Exists() && folder.Create() != kErrNone))
        return kErrBadParam;
    return kErrNone;
}

bool IsExcluded(const std::vector<SPackageFileExclusion>* pExclusions, int32_t kind, int64_t tool,
                const gCString& group, const gCString& file)
{
    if (!pExclusions)
        return false;
    // All four parts must match. A file of the same name in another group, or under another tool,
    // stays switched on.
    for (const SPackageFileExclusion& exclusion : *pExclusions)
        if (exclusion.m_nKind == kind && exclusion.m_nTool == tool &&
            gCString::CompareStringsNoCase(exclusion.m_sGroupName, group) == 0 &&
            gCString::CompareStringsNoCase(exclusion.m_sFileName, file) == 0)
            return true;
    return false;
}

} // namespace package_kinds

// An unknown kind still gives a text, " - " and the name. A tool without a command string is left
// out together with its blank.
gCString CPV3PackageFileGroup::FormattedGroupName(int32_t kind, int64_t tool, const gCString& name)
{
    gCString text;
    if (KnownKind(kind)) {
        // Only a real tool names itself: -1 (no tool) adds nothing.
        if (kind == kPackageToolPresets && tool != -1) {
            const gCString toolName = cidPV3Commands::GetCommandStringForCommandID(uint32_t(tool));
            if (!toolName.IsEmpty())
                text = toolName + TextOf(u" ");
        }
        text = text + TextOrNothing(package_kinds::KindText(kind));
    }
    return text + TextOf(u" - ") + name;
}

int CPV3PackageFileGroup::GetGroupDataFromPath(const gCString& path, int32_t& kind, int64_t& tool)
{
    kind = -1;
    tool = -1;
    if (!ZER3AVAzoride::Current())
        return kErrBadParam;
    // Kinds are tried in ascending order and the first root that holds the path wins. A root that
    // cannot be had is skipped, and when none matches the result is 0 with both outputs still -1.
    for (int32_t each = 0; each < kPackageKindCount; ++each) {
        // The tools' presets all lie below one root.
        gCFolderRef root;
        // RootFolder would fail for tool presets here, as no tool is known yet, so their common
        // root is asked for directly.
        const int rc = each == kPackageToolPresets
                           ? CPV3FileLocationManager::GetUserFolderForID(package_kinds::Location(each), &root, 0)
                           : package_kinds::RootFolder(each, -1, 0, root);
        if (rc != kErrNone)
            continue;
        if (!package_names::PathInside(path, root))
            continue;
        kind = each;
        if (each == kPackageToolPresets) {
            // The first folder below the root is the tool's.
            gCString rest;
            gCArray<gCString> parts;
            // More than one part is needed: a file lying right in the root has only its own name
            // there, which must not be taken for a tool. Such a file keeps kind 2 with tool -1.
            if (gTextBelowRoot(path, root.Reference(), rest) == kErrNone &&
                PathComponentsFromString(rest, &parts) == kErrNone && parts.GetSize() > 1) {
                const uint32_t command = cidPV3Commands::GetCommandIDForCommandString(parts[0]);
                if (IsPresetTool(int64_t(command)))
                    tool = int64_t(command);
            }
        }
        return kErrNone;
    }
    return kErrNone;
}

int CPV3PackageFileGroup::DestinationFolder(int fCreate, gCFolderRef& folder) const
{
    if (m_sName.IsEmpty())
        return kErrBadParam;
    gCFolderRef root;
    if (package_kinds::RootFolder(m_nKind, m_nTool, fCreate, root) != kErrNone)
        return kErrBadParam;
    // For tool presets the root is already the tool's folder, so the name is compared with the
    // tool's folder name.
    folder = root;
    // A group named like its root installs straight into it.
    if (gCString::CompareStringsNoCase(root.Name(), m_sName) == 0)
        return kErrNone;
    // The group's name is one plain folder name inside the root, whatever
    // the package says.
    const gCString component = package_names::Component(m_sName);
    if (component.IsEmpty())
        return kErrBadParam;
    root.GetChildFolder(component, folder);
    if (!folder.IsValid() || !package_names::PathInside(folder.Reference(), root))
        return kErrBadParam;
    // A failed creation is not reported here; SetRootFolder notices it because the folder still
    // does not exist.
    if (fCreate && !folder.Exists())
        (void)folder.Create();
    return kErrNone;
}

int CPV3PackageFileGroup::SetRootFolder(int fCreate)
{
    // Cleared first, so that no failure leaves an earlier destination in place. A folder that is
    // missing also leaves it invalid with result 0, and InstallFile then refuses to write.
    m_Destination.Invalidate();
    gCFolderRef folder;
    if (const int rc = DestinationFolder(fCreate, folder))
        return rc;
    if (folder.Exists())
        m_Destination = folder;
    return kErrNone;
}

int CPV3PackageFileGroup::AddFile(const gCString& path)
{
    gCFRef ref(path);
    if (path.IsEmpty() || !gCFileIO::Verify(ref))
        return kErrBadParam;
    auto entry = std::unique_ptr<CPV3PackageFileGroupData>(new (std::nothrow) CPV3PackageFileGroupData(this));
    if (!entry)
        return kErrOutOfMemory;
    // Only the path is kept; the bytes are read when the package is written, so the file must
    // still be there then.
    entry->SetFile(path);
    m_aFiles.push_back(std::move(entry));
    return kErrNone;
}

int CPV3PackageFileGroup::WritePersistencyData(gCStream* pStream) const
{
    // Checked before the first write, so a group without files leaves nothing in the stream.
    if (!pStream || m_aFiles.empty())
        return kErrBadParam;
    // Tool presets name their tool by its id; other kinds keep the value as it is.
    const int32_t tool = m_nKind == kPackageToolPresets ? cidPV3Commands::GetToolIDFromToolCommand(uint32_t(m_nTool))
                                                        : int32_t(uint32_t(m_nTool));
    long long nGroup = 0;
    // The kind is written ahead of the tool because ConvertTool depends on it when the record is
    // read. After a failure the later steps are skipped and the open record is not ended.
    int rc = gCPersistencyUtils::BeginRecord(*pStream, int(CPV3PackageFile::kTagGroup), nGroup);
    if (!rc)
        rc = gCPersistencyUtils::WritePersistencyData(pStream, int(kTagKind), int(m_nKind));
    if (!rc)
        rc = WriteChildText(*pStream, kTagName, m_sName);
    if (!rc)
        rc = gCPersistencyUtils::WritePersistencyData(pStream, int(kTagTool), int(tool));
    for (const auto& entry : m_aFiles) {
        // Once rc is set the remaining entries are only passed over, so the first failure is the
        // one returned.
        if (rc || !entry)
            continue;
        long long nFile = 0;
        rc = gCPersistencyUtils::BeginRecord(*pStream, int(kTagFile), nFile);
        if (!rc && entry->WritePersistencyData(pStream) != kErrNone)
            rc = kErrCreateObject;
        if (!rc)
            rc = gCPersistencyUtils::EndRecord(*pStream, nFile);
    }
    return rc ? rc : gCPersistencyUtils::EndRecord(*pStream, nGroup);
}

int CPV3PackageFileGroup::SetupFromPersistencyBlock(gCStream* pStream, int64_t nLength, int32_t version)
{
    if (!pStream)
        return kErrBadParam;
    const int64_t nEnd = pStream->GetFilePos() + nLength;
    // ReadField's kErrHandled comes through unchanged and tells the caller to drop the group,
    // whereas a malformed block structure is reported as kErrCreateObject.
    int rc = WalkPackageBlocks(*pStream, nEnd, -1, [&](uint32_t nTag, int64_t, int64_t nChild) {
        return ReadField(*pStream, nTag, nChild, nEnd, version);
    });
    if (rc == kErrInvalidFile)
        rc = kErrCreateObject;
    if (rc)
        return rc;
    (void)SetRootFolder(0);
    return kErrNone;
}

int CPV3PackageFileGroup::ReadField(gCStream& stream, uint32_t nTag, int64_t nLength, int64_t nEnd,
                                    int32_t version)
{
    switch (nTag) {
    case kTagKind: {
        const int rc = ReadBlockInt32(stream, nLength, m_nKind);
        // kErrHandled must not leave this function from here, since the caller would take it for
        // an unsupported tool and drop the group.
        return rc == kErrHandled ? int(kErrNone) : rc ? int(kErrCreateObject) : int(kErrNone);
    }
    case kTagName:
        return ReadChildText(stream, nLength, m_sName) ? int(kErrCreateObject) : int(kErrNone);
    case kTagTool: {
        int32_t raw = -1;
        const int rc = ReadBlockInt32(stream, nLength, raw);
        // Returns before ConvertTool, so the tool the group was made with stays.
        if (rc == kErrHandled)
            return kErrNone;
        return rc ? int(kErrCreateObject) : ConvertTool(raw, version);
    }
    case kTagFile: {
        // A file whose record would run past the group's end is left out, and the rest of the
        // group is still read.
        if (!PayloadFits(stream.GetFilePos(), nLength, nEnd))
            return kErrNone;
        auto entry = std::unique_ptr<CPV3PackageFileGroupData>(new (std::nothrow) CPV3PackageFileGroupData(this));
        if (!entry)
            return kErrOutOfMemory;
        // Loading is off: the entry notes only where its bytes lie in the package, which keeps
        // large packages out of memory.
        if (entry->SetupFromPersistencyBlock(&stream, nLength, 0) != kErrNone)
            return kErrCreateObject;
        m_aFiles.push_back(std::move(entry));
        return kErrNone;
    }
    default:
        return kErrNone;
    }
}

int CPV3PackageFileGroup::ConvertTool(int32_t raw, int32_t version)
{
    m_nTool = raw;
    if (m_nKind != kPackageToolPresets)
        return kErrNone;
    // The id was stored as int32 and is read back unsigned: -1293967255 becomes 3001000041, and
    // adding 13 gives 3001000054, the first preset tool. Ids outside the old range are kept
    // unshifted.
    if (version == 1) {
        // The earlier format held the tool's command id, 13 lower.
        m_nTool = int64_t(uint32_t(raw));
        if (m_nTool >= kFirstOldTool && m_nTool <= kLastOldTool)
            m_nTool += kOldToolShift;
    } else {
        // A tool id without a command becomes -1, for which RootFolder finds no folder.
        const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(raw);
        m_nTool = command == cidPV3Commands::kNoCommand ? -1 : int64_t(command);
    }
    return m_nTool == kChalkTool ? int(kErrHandled) : int(kErrNone);
}

int CPV3PackageFileGroup::HasFilesToInstall(const std::vector<SPackageFileExclusion>* pExclusions) const
{
    // Stops at the first file that is still switched on. An empty group gives 0; a null list
    // excludes nothing, so one entry is enough for 1.
    for (const auto& entry : m_aFiles)
        if (entry && !package_kinds::IsExcluded(pExclusions, m_nKind, m_nTool, m_sName, entry->FullName()))
            return 1;
    return 0;
}
