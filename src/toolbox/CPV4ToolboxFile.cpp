// The toolbox block 0xFF004580 and the toolbox file around it.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "framework/ErrorReport.h"
#include "collections/StreamFields.h"
#include "gradients/CPV3SwatchManager.h"
#include "platform/PlatformFiles.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxPreset.h"
#include "toolbox/CPV4ToolboxTracing.h"
#include "toolbox/ToolboxRecords.h"
#include <new>

namespace rec = toolboxrecords;
using PU = gCPersistencyUtils;

namespace {

constexpr int kDataSwatchSetChanged = int(0xFF00116A);
// IsToolboxFile looks at this many records from the start, so a header in the fifth record is
// still found and one in the sixth is not.
constexpr int kHeaderSearch = 5;

// Any version but 4 gives the version 5 text. Writing uses 5 alone, while IsToolboxFile accepts
// both. The strings are built on the first call and then shared.
const gCString& HeaderText(int version)
{
    static const gCString v5 = TextOf(u"PICTOVA 5 TOOLBOX FILE"), v4 = TextOf(u"PICTOVA 4 TOOLBOX FILE");
    return version == 4 ? v4 : v5;
}

// These types are kept when the block goes into a painting (forFile 0) and dropped from a toolbox
// file. Layers, stencils and windows are saved by an index or UID that means something only beside
// the painting they belong to.
bool LeftOutOfFiles(int32_t type)
{
    return type == CPV4ToolboxObject::kLayer || type == CPV4ToolboxObject::kStencil ||
           type == CPV4ToolboxObject::kReference || type == CPV4ToolboxObject::kType7;
}

} // namespace

// What a block gave, taken into the toolbox only once it was read whole.
struct CPV4Toolbox::SParsed {
    // A colour of 0 means that none was read, and ParseSwatch drops such a swatch.
    struct SSwatch {
        uint32_t nColour = 0;
        gCString sName;
    };
    // Owned here until TakeParsed releases them one by one, so a parse that is given up deletes
    // what it had made.
    std::vector<std::unique_ptr<CPV4ToolboxObject>> aObjects;
    std::vector<SSwatch> aSwatches;
    // Stays at the default when the block has no preference record.
    int32_t nPreference = kDefaultPreference;
};

// --- Writing ---

int CPV4Toolbox::WritePersistencyData(gCStream* stream, int forFile) const
{
    if (!stream)
        return kErrBadParam;
    // The block is built in memory first, so the stream gets it as one record, and a failure along
    // the way leaves the stream untouched.
    gCMemFile payload;
    int rc = PU::WritePersistencyData(&payload, int(kTagVersion), int(kBlockVersion));
    std::vector<CPV4ToolboxObject*> objects;
    (void)GetCompositeObjectArray(&objects);
    for (const CPV4ToolboxObject* object : objects) {
        // Once rc holds a failure the remaining objects are passed over, so the first failing code
        // is the one returned.
        if (rc || !object || (forFile && LeftOutOfFiles(object->m_nType)))
            continue;
        // An object whose data cannot be written (a layer that is gone) is left out.
        gCMemFile record;
        // Each object gets a buffer of its own, so one that fails halfway leaves nothing in the
        // payload. The type must come before the data, because ParsePersistedObject accepts no
        // other order.
        if (PU::WritePersistencyData(&record, int(kTagObjectType), int(object->m_nType)) == kErrNone &&
            object->WritePersistencyData(&record, 0) == kErrNone)
            rc = rec::WriteRecord(payload, kTagObject, record);
    }
    rc = rc ? rc : WriteSwatchGroup(payload);
    rc = rc ? rc : PU::WritePersistencyData(&payload, int(kTagPreference), int(m_nPreferenceValue));
    return rc ? rc : rec::WriteRecord(*stream, kTagBlock, payload);
}

// Writes the colours and names of the document set, not the UIDs in m_aPinnedSwatches; reading
// adds them to the set again, which pins them under their new UIDs. Without a manager or with an
// empty set no group is written, and that counts as success.
int CPV4Toolbox::WriteSwatchGroup(gCStream& stream) const
{
    const CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    const CPV3SwatchManager::SwatchSet* set = swatches ? swatches->SwatchArray(CPV3SwatchManager::kDocument) : nullptr;
    if (!set || set->GetSize() == 0)
        return kErrNone;
    gCMemFile group;
    for (int i = 0; i < set->GetSize(); ++i) {
        gCMemFile swatch;
        // A swatch whose fields cannot be written is left out, but a failure to append a finished
        // record to the group ends the whole write.
        if (PU::WritePersistencyData(&swatch, int(kTagColour), (unsigned int)(*set)[i].m_Colour.m_nValue) ==
                kErrNone &&
            PU::WritePersistencyData(&swatch, int(kTagSwatchName), (*set)[i].m_Name) == kErrNone)
            if (const int rc = rec::WriteRecord(group, kTagSwatch, swatch))
                return rc;
    }
    return rec::WriteRecord(stream, kTagSwatches, group);
}

// The header goes first because IsToolboxFile looks for it near the start. The block is then
// written with forFile set.
int CPV4Toolbox::WriteToolboxFile(gCStream& stream) const
{
    // The header's text ends with CR LF and nothing more on every stream: 48 bytes.
    long long payload = 0;
    // The payload value filled here is handed on to EndRecord, so the two calls must stay paired
    // around the text.
    int rc = PU::BeginRecord(stream, int(kTagHeader), payload);
    // The 22 characters of the text and CR LF make 24 UTF-16 units, hence the 48 bytes.
    rc = rc ? rc : WriteUtf16Line(stream, HeaderText(5));
    rc = rc ? rc : PU::EndRecord(stream, payload);
    return rc ? rc : WritePersistencyData(&stream, 1);
}

// --- Reading ---

CPV4ToolboxObject* CPV4Toolbox::CreateObject(int type, gCStream* stream)
{
    // Holds the object while it is read, so a failed read deletes it. The caller owns what is
    // returned; null stands for an unknown type, no memory or a failed read, and without a stream
    // the object comes back blank.
    std::unique_ptr<CPV4ToolboxObject> object;
    switch (type) {
    case CPV4ToolboxObject::kPreset: object.reset(new (std::nothrow) CPV4ToolboxPreset); break;
    case CPV4ToolboxObject::kLayer: object.reset(new (std::nothrow) CPV4ToolboxLayer); break;
    case CPV4ToolboxObject::kStencil: object.reset(new (std::nothrow) CPV4ToolboxStencil); break;
    case CPV4ToolboxObject::kReference: object.reset(new (std::nothrow) CPV4ToolboxRef); break;
    case CPV4ToolboxObject::kTracing: object.reset(new (std::nothrow) CPV4ToolboxTracing); break;
    case CPV4ToolboxObject::kPicker: object.reset(new (std::nothrow) CPV4ToolboxPicker); break;
    default: return nullptr;
    }
    if (object && stream && object->ReadPersistencyData(stream) != kErrNone)
        return nullptr;
    return object.release();
}

// Expects exactly a type record followed by a data record. The object joins the parsed ones only
// after it was made and read, so a failure adds nothing.
int CPV4Toolbox::ParsePersistedObject(gCStream& stream, SParsed& parsed) const
{
    rec::SRecord type, data;
    int32_t objectType = -1;
    // Moving to the type record's end puts the stream at the data record however many bytes the
    // number took.
    if (rec::NextRecord(stream, type) != kErrNone || type.nTag != kTagObjectType ||
        rec::ReadInt32(stream, type.nLength, objectType) != kErrNone || stream.SetFilePos(type.End()) != kErrNone)
        return kErrBadParam;
    if (rec::NextRecord(stream, data) != kErrNone || data.nTag != kTagObjectData)
        return kErrBadParam;
    // The object reads from a copy that ends where its data ends, so it cannot run on into
    // whatever follows.
    gCMemFile payload;
    if (const int rc = rec::CopyPayload(stream, data.nLength, payload))
        return rc;
    std::unique_ptr<CPV4ToolboxObject> object(CreateObject(objectType, &payload));
    if (!object)
        return kErrCreateObject;
    parsed.aObjects.push_back(std::move(object));
    return kErrNone;
}

int CPV4Toolbox::ParsePersistedSwatches(gCStream& stream, SParsed& parsed) const
{
    // The tool tray's value (tag 6) and the swatches' places in it (tag 10)
    // have no tray to go to here: skipped.
    return rec::EachRecord(stream, [&](const rec::SRecord& record) {
        return record.nTag == kTagSwatch ? ParseSwatch(stream, record.nLength, parsed) : int(kErrNone);
    });
}

// The fields may come in either order. A name that cannot be read does not cost the swatch its
// place, while a missing colour does.
int CPV4Toolbox::ParseSwatch(gCStream& stream, int64_t length, SParsed& parsed)
{
    gCMemFile fields;
    if (const int rc = rec::CopyPayload(stream, length, fields))
        return rc;
    SParsed::SSwatch swatch;
    const int rc = rec::EachRecord(fields, [&](const rec::SRecord& field) {
        int32_t value = 0;
        // The colour is stored as a signed number and cast back with its bits unchanged: -1
        // becomes 0xFFFFFFFF.
        if (field.nTag == kTagColour && rec::ReadInt32(fields, field.nLength, value) == kErrNone)
            swatch.nColour = uint32_t(value);
        else if (field.nTag == kTagSwatchName)
            (void)rec::ReadString(fields, field.nLength, swatch.sName);
        return int(kErrNone);
    });
    if (rc)
        return rc;
    // A swatch without a colour is skipped.
    if (swatch.nColour != 0)
        parsed.aSwatches.push_back(std::move(swatch));
    return kErrNone;
}

// Fills parsed without touching the toolbox. Records with other tags are passed over, the version
// record among them, so the block's version is not checked.
int CPV4Toolbox::ParseRecords(gCStream& stream, SParsed& parsed) const
{
    return rec::EachRecord(stream, [&](const rec::SRecord& record) {
        // The read's result is ignored, so a bad preference does not fail the block. The comma
        // expression makes this return an int like the lambda's others.
        if (record.nTag == kTagPreference)
            return (void)rec::ReadInt32(stream, record.nLength, parsed.nPreference), int(kErrNone);
        if (record.nTag != kTagObject && record.nTag != kTagSwatches)
            return int(kErrNone);
        // A payload that cannot be copied does stop the block, whichever of the two tags it has.
        gCMemFile payload;
        if (const int rc = rec::CopyPayload(stream, record.nLength, payload))
            return rc;
        // A dropped object never stops the block.
        if (record.nTag == kTagObject)
            return (void)ParsePersistedObject(payload, parsed), int(kErrNone);
        // Unlike an object's, a failure among the swatches is returned and fails the block.
        return ParsePersistedSwatches(payload, parsed);
    });
}

int CPV4Toolbox::ParsePersistencyData(gCStream* stream, int fromElsewhere)
{
    if (!stream)
        return kErrBadParam;
    SParsed parsed;
    if (const int rc = ParseRecords(*stream, parsed))
        return rc;
    return TakeParsed(parsed, fromElsewhere);
}

// Replaces the contents in a fixed order: the old objects, pins and swatches go first, then the
// parsed ones are added. Nothing is restored from here on, so call it only with a block that was
// read whole.
int CPV4Toolbox::TakeParsed(SParsed& parsed, int fromElsewhere)
{
    (void)ClearUserObjects(1);
    // Emptied before the set is refilled, because each AddSwatch below pins its swatch again; old
    // UIDs would otherwise stay in front of the new ones.
    m_aPinnedSwatches.clear();
    CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    if (swatches)
        (void)swatches->RemoveSwatch(-1, CPV3SwatchManager::kDocument, 0);
    // The origin flag must be set before AddUserObject, which takes the object and may delete it.
    for (auto& object : parsed.aObjects) {
        if (auto* tracing = dynamic_cast<CPV4ToolboxTracing*>(object.get()))
            tracing->m_fFromElsewhere = fromElsewhere ? 1 : 0;
        (void)AddUserObject(object.release(), 0, 1);
    }
    // Each swatch added to the painting's set is pinned by the swatch manager.
    for (const SParsed::SSwatch& swatch : parsed.aSwatches)
        if (!swatches || swatches->AddSwatch(CPV3SwatchManager::kDocument, CPixel(swatch.nColour), swatch.sName, 0,
                                              nullptr) != kErrNone)
            break;
    // The pinboard is rebuilt after this because it is made from the objects just added, and the
    // notices come last so that listeners find the finished contents.
    m_nPreferenceValue = parsed.nPreference;
    (void)SetupPinboardFromObjectArray();
    (void)SetUIData(kDataSwatchSetChanged, nullptr, CPV3SwatchManager::kDocument);
    (void)SetUIData(kDataReplaced, nullptr, 0);
    // Success even if single objects or swatches could not be added, since the old contents are
    // gone by now.
    return kErrNone;
}

int CPV4Toolbox::IsToolboxFile(gCStream* file)
{
    if (!file || file->Rewind() != kErrNone || file->Length() <= 0)
        return 0;
    int found = 0;
    for (int i = 0; i < kHeaderSearch && !found; ++i) {
        rec::SRecord record;
        // The header record must leave at least one byte after its length.
        if (rec::NextRecord(*file, record) != kErrNone || record.nPayload >= file->Length())
            break;
        gCString text;
        // A header record with some other text does not end the search; the next record is tried.
        if (record.nTag == kTagHeader && rec::ReadString(*file, record.nLength, text) == kErrNone)
            found = SameTextNoCase(text, HeaderText(5)) || SameTextNoCase(text, HeaderText(4));
        if (file->SetFilePos(record.End()) != kErrNone)
            break;
    }
    (void)file->Rewind();
    return found;
}

// IsToolboxFile leaves the stream rewound, so the walk below starts at the first record.
int CPV4Toolbox::ReadToolboxFile(gCStream& stream, int fromElsewhere)
{
    if (!IsToolboxFile(&stream))
        return kErrInvalidFile;
    // The last block of the file is the one that counts; the toolbox changes
    // only once the whole file was read.
    SParsed parsed;
    bool any = false;
    const int rc = rec::EachRecord(stream, [&](const rec::SRecord& record) {
        if (record.nTag != kTagBlock)
            return int(kErrNone);
        gCMemFile payload;
        // Each block is parsed afresh and then replaces the earlier one whole: with three objects
        // in the first and two in the second, the toolbox ends up with two.
        SParsed block;
        if (const int copied = rec::CopyPayload(stream, record.nLength, payload))
            return copied;
        if (const int read = ParseRecords(payload, block))
            return read;
        parsed = std::move(block);
        any = true;
        return int(kErrNone);
    });
    if (rc)
        return rc;
    // A file with a valid header but no block is accepted and leaves the toolbox as it was.
    if (!any)
        return kErrNone;
    return TakeParsed(parsed, fromElsewhere);
}

// --- The file through the choosers ---

// Asks for the toolbox file to write (0) or read (1): false when the user
// cancelled or no chooser could be shown (the user was told).
bool CPV4Toolbox::ChooseToolboxFile(int forReading, gCFRef& chosen)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    // Without a location manager the code is kErrInvalidObject, which leads to the message below.
    const int rc = locations ? locations->GetFileReferenceForID(kLocation, forReading, &chosen, gCString(), 0)
                             : int(kErrInvalidObject);
    // A cancelled or already handled request returns false without a message.
    if (rc != kErrNone && rc != kErrHandled && rc != kErrCancelled)
        ShowAppError(kErrFileReadWrite, kStrNoLocation);
    return rc == kErrNone;
}

int CPV4Toolbox::SaveToolbox()
{
    // An empty toolbox does not even bring up the chooser.
    if (!HasContent())
        return kErrNone;
    gCFRef chosen;
    if (!ChooseToolboxFile(0, chosen))
        return kErrNone;
    gCFile file;
    if (file.Open(&chosen, kOpenWriteNew) != kErrNone) {
        ShowAppError(kErrFileReadWrite, kStrCannotWrite);
        return kErrNone;
    }
    // Closing is part of the test, because written data may fail to reach the disk only then.
    if (WriteToolboxFile(file) != kErrNone || file.Close() != kErrNone)
        ShowAppError(kErrFileReadWrite, kStrWriteFailed);
    return kErrNone;
}

int CPV4Toolbox::LoadToolbox(int)
{
    gCFRef chosen;
    if (!ChooseToolboxFile(1, chosen))
        return kErrNone;
    const std::string path = chosen.FileReference().Utf8();
    gCFile file;
    // Only a regular file opens: a pipe or a device would block.
    if (!platform::IsReadableRegularFile(path, uint64_t(1) << 30) || file.Open(&chosen, kOpenReadOnly) != kErrNone) {
        ShowAppError(kErrFileReadWrite, kStrCannotRead);
        return kErrNone;
    }
    // Tested here although ReadToolboxFile tests again, so that a wrong file gets its own message
    // and no loading notice goes out.
    if (!IsToolboxFile(&file)) {
        ShowAppError(kErrFileReadWrite, kStrNotToolbox);
        return kErrNone;
    }
    (void)SetUIData(kDataLoading, nullptr, 0);
    // The code is kept rather than acted on at once, so the notice that ends the loading goes out
    // after a failure too. Tracing images are marked as coming from elsewhere when others may
    // change the file's folder.
    const int read = ReadToolboxFile(file, platform::OthersMayChangeFolder(path) ? 1 : 0);
    (void)SetUIData(kDataLoading, nullptr, 1);
    // After a failure the old contents are still in place, so only a successful read reports the
    // document as changed.
    if (read != kErrNone)
        ShowAppError(kErrFileReadWrite, kStrCannotRead);
    else
        (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
    return kErrNone;
}
