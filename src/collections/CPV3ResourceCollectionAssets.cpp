// Resource kinds, and resource files sent to and received from the contacts
// of live collaboration as asset streams: tagged records of the kind, the
// file's name, the custom id that places it and the file's bytes. What a
// peer sends is outside input: the name must be one plain file name with
// its kind's suffix, the bytes have a cap, every record length is checked,
// and the file is written beside its target and then moved in under a name
// no other file holds, so nothing of the user's is ever replaced.
#include "collections/CPV3ResourceCollection.h"

#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "collections/CPV3ResourcePane.h"
#include "platform/PlatformFileOps.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/cidPV3Commands.h"
#include <array>
#include <cerrno>
#include <vector>

namespace {

constexpr uint32_t Code(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

constexpr uint32_t kNone = Code("none");

// One kind: its pane, its asset type, the string of its folder name (part
// 1) and of its file suffix; image kinds take any image file.
struct SKind {
    uint32_t nKind;
    int32_t nPanelID;
    uint32_t nAssetType;
    uint32_t nFolderString;
    uint32_t nSuffixString;
    bool fImages;
};

constexpr std::array<SKind, 11> kKinds = {{
    {Code("actn"), 160400, Code("actn"), 150195, 292, false},
    {Code("bbmp"), 155750, Code("brsh"), 150174, 150173, true},
    {Code("capr"), 124400, Code("cprs"), 221, 213, false},
    {Code("gnim"), 124500, Code("cgrn"), 223, 215, true},
    {Code("grad"), 151010, Code("grad"), 150156, 150154, false},
    {Code("pick"), 124300, Code("cpck"), 220, 216, true},
    {Code("ptrn"), 150950, Code("ptrn"), 150165, 216, true},
    {Code("samp"), 151350, kNone, 222, 211, false},
    {Code("stck"), 124100, kNone, 233, 212, false},
    {Code("stnc"), 124000, Code("cstn"), 231, 217, true},
    {Code("tlpr"), 155800, Code("prst"), 234, 283, false},
}};

// Asset types that only panes know, sent by no kind.
constexpr std::array<std::pair<uint32_t, int32_t>, 4> kPaneOnlyAssets = {{
    {Code("papr"), 124500},
    {Code("stnc"), 124000},
    {Code("stks"), 124100},
    {Code("swtc"), 151350},
}};

const char16_t* const kImageSuffixes[] = {u".png", u".jpg", u".jpeg", u".tif", u".tiff", u".gif", u".bmp"};

const SKind* KindRow(uint32_t kind)
{
    for (const SKind& row : kKinds)
        if (row.nKind == kind)
            return &row;
    return nullptr;
}

bool SameTextIgnoringCase(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

// The stream's records from its start: each hands its tag, payload start
// and length to visit, which answers 0 to go on. Lengths that run backwards
// or past the end stop the walk (16), so a crafted stream can neither loop
// nor read outside itself.
template <class Visit> int WalkRecords(gCStream& stream, Visit visit)
{
    if (stream.Rewind() != kErrNone)
        return kErrFileReadWrite;
    const long long total = stream.Length();
    for (;;) {
        const long long at = stream.GetFilePos();
        if (at >= total)
            return kErrNone;
        int tag = 0;
        long long length = 0;
        if (total - at < 12 || stream.ReadInt32(tag) != kErrNone || stream.ReadInt64(length) != kErrNone)
            return kErrFileReadWrite;
        const long long payload = stream.GetFilePos();
        if (length < 0 || length > total - payload)
            return kErrFileReadWrite;
        if (const int rc = visit(tag, payload, length))
            return rc;
        if (stream.SetFilePos(payload + length) != kErrNone)
            return kErrFileReadWrite;
    }
}

// One plain file name that hides nothing and fits any file system.
bool PlainFileName(const gCString& name)
{
    return name.Length() <= CPV3ResourceCollection::kMaxReceivedNameLength && CPV4AddToCategoryDialog::NameIsSafe(name);
}

bool SuffixFitsKind(const SKind& row, const gCString& suffix)
{
    if (row.fImages) {
        for (const char16_t* image : kImageSuffixes)
            if (SameTextIgnoringCase(suffix, TextOf(image)))
                return true;
        return false;
    }
    const gCString own = AppString(row.nSuffixString);
    return !own.IsEmpty() && SameTextIgnoringCase(suffix, own);
}

} // namespace

uint32_t CPV3ResourceCollection::AssetTypeFromResourceType(uint32_t kind)
{
    const SKind* row = KindRow(kind);
    return row ? row->nAssetType : kNone;
}

uint32_t CPV3ResourceCollection::ResourceTypeFromAssetType(uint32_t assetType)
{
    for (const SKind& row : kKinds)
        if (row.nAssetType == assetType && assetType != kNone)
            return row.nKind;
    return kNoKind;
}

int32_t CPV3ResourceCollection::PanelIDForResourceType(uint32_t kind)
{
    const SKind* row = KindRow(kind);
    return row ? row->nPanelID : -1;
}

int32_t CPV3ResourceCollection::PanelIDForCoreAssetType(uint32_t assetType)
{
    if (const SKind* row = KindRow(ResourceTypeFromAssetType(assetType)))
        return row->nPanelID;
    for (const auto& [type, panel] : kPaneOnlyAssets)
        if (type == assetType)
            return panel;
    return -1;
}

gCString CPV3ResourceCollection::RootFolderForResourceType(uint32_t kind)
{
    const SKind* row = KindRow(kind);
    return row ? AppString(row->nFolderString, 1) : gCString();
}

int CPV3ResourceCollection::IsReceivedNameAcceptable(uint32_t kind, const gCString& name)
{
    const SKind* row = KindRow(kind);
    if (!row || !PlainFileName(name))
        return 0;
    const gCFRef file(TextOf(u"/") + name);
    return !file.FileName().IsEmpty() && SuffixFitsKind(*row, file.Suffix()) ? 1 : 0;
}

int CPV3ResourceCollection::WriteResourceObjectToAssetStream(uint32_t kind, const gCFRef* file, gCStream* stream,
                                                             int64_t customID)
{
    if (!file || !stream)
        return kErrBadParam;
    gCFRef source(*file);
    gCFile opened;
    if (const int rc = opened.Open(&source, kOpenReadOnly))
        return rc;
    const long long size = opened.Length();
    if (size < 0 || size > kMaxAssetBytes)
        return kErrFileReadWrite;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (size > 0)
        if (const int rc = opened.ReadBlock(bytes.data(), size))
            return rc;
    if (const int rc = stream->Rewind())
        return rc;
    if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, kTagType, int(kind)))
        return rc;
    if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, kTagFile, file->FullName()))
        return rc;
    if (customID != -1)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, kTagCustomID, (long long)customID))
            return rc;
    static const unsigned char kNoBytes = 0;
    return gCPersistencyUtils::WritePersistencyBlock(stream, kTagData, bytes.empty() ? &kNoBytes : bytes.data(),
                                                     int(bytes.size()));
}

int CPV3ResourceCollection::ReadBaseObjectDataFromAssetStream(gCStream* stream, uint32_t& kind, gCString& name,
                                                              int64_t& customID)
{
    if (!stream)
        return kErrBadParam;
    customID = -1;
    return WalkRecords(*stream, [&](int tag, long long, long long length) {
        if (tag == kTagType) {
            int value = 0;
            if (length < 4 || stream->ReadInt32(value) != kErrNone)
                return int(kErrCreateObject);
            kind = uint32_t(value);
        } else if (tag == kTagFile) {
            gCString text;
            if (length > 2 * (kMaxReceivedNameLength + 2) || stream->ReadString(text) != kErrNone)
                return int(kErrCreateObject);
            name = text.GetTrim(TextOf(u"\t \n\r"));
        } else if (tag == kTagCustomID) {
            long long value = 0;
            if (length < 8 || stream->ReadInt64(value) != kErrNone)
                return int(kErrCreateObject);
            customID = value;
        }
        return int(kErrNone);
    });
}

int CPV3ResourceCollection::CreateObjectFileFromAssetStream(gCStream* stream, const gCFRef& target)
{
    if (!stream)
        return kErrBadParam;
    // Written beside the target, then moved in only where nothing is.
    const std::string path = target.FileReference().Utf8();
    int result = kErrNone;
    const int walked = WalkRecords(*stream, [&](int tag, long long, long long length) {
        if (tag != kTagData)
            return int(kErrNone);
        if (length > kMaxAssetBytes) {
            result = kErrFileReadWrite;
            return int(kErrCompleted);
        }
        std::vector<unsigned char> bytes(static_cast<size_t>(length));
        platform::TempFile temp;
        if ((length > 0 && stream->ReadBlock(bytes.data(), length) != kErrNone) ||
            platform::CreateTempBeside(path, temp) != 0) {
            result = kErrFileReadWrite;
            return int(kErrCompleted);
        }
        if (platform::WriteTemp(temp, bytes.data(), bytes.size()) != 0) {
            platform::DiscardTemp(temp);
            result = kErrFileReadWrite;
        } else {
            const int moved = platform::CommitTemp(temp, path, false);
            result = moved == 0 ? kErrNone : moved == EEXIST ? kErrFileExists : kErrFileReadWrite;
        }
        return int(kErrCompleted);
    });
    return walked == kErrCompleted ? result : walked;
}

int CPV3ResourceCollection::ReceivedFileFolder(uint32_t contactID, uint32_t kind, int64_t customID,
                                               gCFolderRef& folder)
{
    CResourcePaneContact contact;
    if (!CPV3ResourcePane::FindContact(CPV3ResourcePane::kDataContactByID, int32_t(contactID), contact) ||
        contact.m_nID != int32_t(contactID) || !contact.m_ReceivedFiles.IsValid())
        return kErrBadParam;
    const gCString kindFolder = RootFolderForResourceType(kind);
    if (kindFolder.IsEmpty())
        return kErrBadParam;
    contact.m_ReceivedFiles.GetChildFolder(kindFolder, folder);
    // A tool's presets go into that tool's folder: only the tools' own
    // commands name one, so a peer never makes folders of its choosing.
    if (kind == Code("tlpr") && customID >= kFirstToolCommand && customID <= kLastToolCommand) {
        const gCString tool = cidPV3Commands::GetCommandStringForCommandID(uint32_t(customID));
        if (!tool.IsEmpty() && PlainFileName(tool)) {
            const gCFolderRef parent = folder;
            parent.GetChildFolder(tool, folder);
        }
    }
    if (!folder.Exists() && folder.Create() != kErrNone)
        return kErrCreateObject;
    return kErrNone;
}

int CPV3ResourceCollection::ResourceArrivedFromFriend(uint32_t contactID, gCStream* stream)
{
    if (!contactID || !stream)
        return kErrBadParam;
    uint32_t kind = kNoKind;
    gCString name;
    int64_t customID = -1;
    if (ReadBaseObjectDataFromAssetStream(stream, kind, name, customID) != kErrNone)
        return kErrFileReadWrite;
    if (kind == kNoKind || name.IsEmpty() || !IsReceivedNameAcceptable(kind, name))
        return kErrBadParam;
    gCFolderRef folder;
    if (const int rc = ReceivedFileFolder(contactID, kind, customID, folder))
        return rc;
    gCFRef target;
    if (folder.GetFileRef(name, target) != kErrNone)
        return kErrBadParam;
    // A file of that name already received stays: the new one takes the
    // next free name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int unique = CPV3ResourceCategory::GenerateUniqueReference(&target);
        if (unique != kErrNone && unique != kErrHandled)
            return unique;
        const int rc = CreateObjectFileFromAssetStream(stream, target);
        if (rc != kErrFileExists)
            return rc;
    }
    return kErrFileExists;
}

void CPV3ResourceCollection::InstallLayer()
{
    for (const SKind& row : kKinds)
        if (row.nAssetType != kNone)
            CCollabAsset::SetUser(row.nAssetType, [](gCStream& bytes, const gCFRef&, int32_t friendID) {
                return friendID > 0 ? ResourceArrivedFromFriend(uint32_t(friendID), &bytes) : int(kErrBadParam);
            });
}

int CPV3ResourceCollection::SendResourceToFriend(uint32_t kind, const gCFRef* file, uint32_t contactID,
                                                 int64_t customID)
{
    if (!file)
        return kErrBadParam;
    if (contactID == 0)
        return kErrNone;
    // Without live collaboration nobody knows the contact: nothing is sent.
    CResourcePaneContact contact;
    if (!CPV3ResourcePane::FindContact(CPV3ResourcePane::kDataContactByID, int32_t(contactID), contact) ||
        contact.m_nID != int32_t(contactID))
        return kErrBadParam;
    CCollabAsset asset;
    asset.m_nContactID = int32_t(contactID);
    asset.m_nType = AssetTypeFromResourceType(kind);
    asset.m_sName = file->FileName();
    if (const int rc = WriteResourceObjectToAssetStream(kind, file, &asset.m_cData, customID))
        return rc;
    return gCCmdTarget::SetBackboneData(kDataSendAsset, &asset, int64_t(sizeof asset));
}
