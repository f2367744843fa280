/*
 * Keeps toolbox entries that name an item of a resource collection, and previews, saves, restores
 * and activates them. An entry stores the category and item names instead of the item, so
 * activation looks the file up again and reports an error when it is gone. The base class supplies
 * name matching, two name records and the lookup. The preset adds a tool command and an optional
 * icon under its own record numbers, while the picker adds only a preview and an activation that
 * hands the opened file to a command.
 */
#include "toolbox/CPV4ToolboxPreset.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFRef.h"
#include "base/gCPersistencyUtils.h"
#include "collections/CPV3CustomPickerManager.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ToolPreset.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "toolbox/ToolboxPreview.h"
#include "toolbox/ToolboxRecords.h"
#include "ui/CPV3Pod.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <new>

namespace rec = toolboxrecords;
using PU = gCPersistencyUtils;

namespace {

constexpr uint32_t kCmdLoadPickerFromStream = 3001000503u;

// Without a current UI the command is not run and the result is still kErrNone, so callers cannot
// tell the two apart.
int RunCommand(uint32_t command, int64_t value)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(command, value, nullptr, ECommandOrigin::kUser) : int(kErrNone);
}

// Twice(u"\r") gives two carriage returns, which set the parts of an error text apart.
gCString Twice(const char16_t* text)
{
    return TextOf(text) + TextOf(text);
}

} // namespace

// --- CPV4ToolboxCollectionObject ---

int CPV4ToolboxCollectionObject::SetSourceData(const gCString& category, const gCString& item)
{
    m_csCategory = category;
    m_csItem = item;
    return kErrNone;
}

int CPV4ToolboxCollectionObject::LocalMatches(const CPV4ToolboxObject& other) const
{
    // The cast is unchecked, so other must already be known to be of this class.
    const auto& them = static_cast<const CPV4ToolboxCollectionObject&>(other);
    return SameTextNoCase(m_csCategory, them.m_csCategory) && SameTextNoCase(m_csItem, them.m_csItem);
}

int CPV4ToolboxCollectionObject::LocalWritePersistencyData(gCStream& stream) const
{
    const int rc = PU::WritePersistencyData(&stream, int(kTagCategory), m_csCategory);
    return rc ? rc : PU::WritePersistencyData(&stream, int(kTagItem), m_csItem);
}

int CPV4ToolboxCollectionObject::LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream)
{
    if (tag == kTagCategory)
        return rec::ReadString(stream, length, m_csCategory);
    if (tag == kTagItem)
        return rec::ReadString(stream, length, m_csItem);
    return kErrNone;
}

// Accepts a null collection, so callers can pass on a failed collection lookup without testing it
// first.
gCFRef* CPV4ToolboxCollectionObject::ItemFile(CPV3ResourceCollection* collection) const
{
    CPV3ResourceCategory* category = collection ? collection->CategoryByName(m_csCategory) : nullptr;
    return category ? category->ObjectFileByName(m_csItem) : nullptr;
}

// --- CPV4ToolboxPreset ---

CPV4ToolboxPreset::CPV4ToolboxPreset() : CPV4ToolboxCollectionObject(kPreset) {}
CPV4ToolboxPreset::~CPV4ToolboxPreset() = default;

int CPV4ToolboxPreset::SetCreationData(const CPV4CreatePresetData* data, uint32_t toolCommand)
{
    if (!data)
        return kErrBadParam;
    m_nToolCommand = int64_t(toolCommand);
    m_csItem = data->m_sName;
    m_csCategory = data->m_sCategory;
    // The old icon goes first, so a record without a usable preview leaves none behind. A failed
    // copy is not an error either: the entry then falls back on the tool's image in MakePreview.
    m_pIcon.reset();
    if (data->m_pPreview && data->m_pPreview->Width() > 0) {
        auto copy = std::unique_ptr<CImage>(new (std::nothrow) CImage);
        if (copy && copy->Copy(data->m_pPreview) == kErrNone)
            m_pIcon = std::move(copy);
    }
    return kErrNone;
}

int64_t CPV4ToolboxPreset::ToolCommandIDFromStoredPV4ID(uint32_t storedID)
{
    // Stored ids in this range lie 7 below today's commands: 3001000047 becomes 3001000054 and
    // 3001000063 becomes 3001000070. The three cases below follow the same shift, but 3001000064
    // to 3001000066 have no counterpart and give -1.
    if (storedID >= 3001000047 && storedID <= 3001000063)
        return int64_t(storedID) + 7;
    switch (storedID) {
    case 3001000067: return 3001000074;
    case 3001000068: return 3001000075;
    case 3001000069: return 3001000076;
    default: return -1;
    }
}

int CPV4ToolboxPreset::LocalMatches(const CPV4ToolboxObject& other) const
{
    // Presets of the same category and name still differ when they belong to different tools.
    return static_cast<const CPV4ToolboxPreset&>(other).m_nToolCommand == m_nToolCommand &&
           CPV4ToolboxCollectionObject::LocalMatches(other);
}

std::unique_ptr<CImage> CPV4ToolboxPreset::MakePreview(int32_t side) const
{
    if (m_pIcon)
        return FittedPreview(*m_pIcon, side);
    // Without an icon of its own the entry shows its tool's image. A command of -1, or a tool
    // without an image, gives no preview.
    const int32_t imageID = m_nToolCommand == -1 ? -1 : CPV3ToolPod::ImageForToolCommand(m_nToolCommand);
    const CImage* shared = imageID == -1 ? nullptr : CImage::CreateSharedFromRes(imageID, nullptr, nullptr, 1.0f);
    return shared ? FittedPreview(*shared, side) : nullptr;
}

int CPV4ToolboxPreset::LocalWritePersistencyData(gCStream& stream) const
{
    int rc = PU::WritePersistencyData(&stream, int(kTagCategory), m_csCategory);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagItem), m_csItem);
    // The command goes out as its name instead of its number, and the parser turns the name back
    // into an id. The older numeric record is read but not written here.
    rc = rc ? rc
            : PU::WritePersistencyData(&stream, int(kTagCommand),
                                       cidPV3Commands::GetCommandStringForCommandID(uint32_t(m_nToolCommand)));
    return rc ? rc : rec::WritePNG(stream, kTagIcon, m_pIcon.get());
}

// Does not fall back on the base class, because the numbers mean different things there: 1001 is
// the item name in the base but the category here.
int CPV4ToolboxPreset::LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream)
{
    switch (tag) {
    case kTagStoredTool: {
        int32_t stored = -1;
        if (const int rc = rec::ReadInt32(stream, length, stored))
            return rc;
        // An id the table does not know turns into -1, which leaves the entry without a tool but
        // does not fail the load.
        m_nToolCommand = ToolCommandIDFromStoredPV4ID(uint32_t(stored));
        return kErrNone;
    }
    case kTagCategory:
        return rec::ReadString(stream, length, m_csCategory);
    case kTagItem:
        return rec::ReadString(stream, length, m_csItem);
    case kTagIcon: {
        CImage* icon = nullptr;
        m_pIcon.reset();
        const int rc = rec::ReadImage(stream, length, icon);
        // Takes ownership of whatever ReadImage left in the pointer before its result is returned,
        // so an image is not leaked even on an error.
        m_pIcon.reset(icon);
        return rc;
    }
    case kTagCommand: {
        gCString name;
        if (const int rc = rec::ReadString(stream, length, name))
            return rc;
        const uint32_t command = cidPV3Commands::GetCommandIDForCommandString(name);
        // A name with no known command becomes -1, the value the preview and the activation test
        // for.
        m_nToolCommand = command == cidPV3Commands::kNoCommand ? -1 : int64_t(command);
        return kErrNone;
    }
    default:
        return kErrNone;
    }
}

// Switches to the preset's tool if needed, then finds the collection, category and file in turn,
// and marks the item as selected before activating the preset. An entry without a tool, or a
// missing preset manager, does nothing and returns kErrNone.
int CPV4ToolboxPreset::ActivateUserObject()
{
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    if (!presets || m_nToolCommand == -1)
        return kErrNone;
    // Stays -1 if the backbone does not fill it in, since the result of the call is ignored.
    int32_t toolType = -1;
    (void)GetBackboneData(CPV3ToolPreset::kDataToolType, &toolType, sizeof toolType);
    // The tool command runs only when another tool is current, so a preset of the current tool
    // does not select it again.
    if (cidPV3Commands::GetToolCommandFromToolID(toolType) != uint32_t(m_nToolCommand))
        (void)RunCommand(uint32_t(m_nToolCommand), 0);
    // Built up front because the three failures below share it; two of them append a further
    // reason after another pair of returns.
    gCString detail = Twice(u"\r") + AppString(kStrPresetDetail) + m_csCategory + TextOf(u" / ") + m_csItem;
    CPV3ResourceCollection* collection = presets->GetCollectionForTool(m_nToolCommand, 1);
    if (!collection) {
        ReportError(kErrCreateObject, detail + Twice(u"\r") + AppString(kStrNoCollection));
        return kErrCreateObject;
    }
    CPV3ResourceCategory* category = collection->CategoryByName(m_csCategory);
    gCFRef* file = category ? category->ObjectFileByName(m_csItem) : nullptr;
    if (!file) {
        ReportError(kErrCreateObject, detail);
        return kErrCreateObject;
    }
    std::unique_ptr<CPV3ToolPreset> preset = CPV3PresetManager::GetPresetForFileReference(file);
    if (!preset) {
        ReportError(kErrCreateObject, detail + Twice(u"\r") + AppString(kStrNoPreset));
        return kErrCreateObject;
    }
    (void)collection->UpdateSelectedItemData(category->UID(), category->ObjectIndexByName(m_csItem));
    return preset->ActivatePreset();
}

// --- CPV4ToolboxPicker ---

std::unique_ptr<CImage> CPV4ToolboxPicker::MakePreview(int32_t side) const
{
    CPV3CustomPickerManager* pickers = CPV3CustomPickerManager::Current();
    // The picker keeps no image of its own, so its file is looked up and read on every call. A
    // missing or unreadable file gives no preview.
    gCFRef* file = ItemFile(pickers ? pickers->Collection() : nullptr);
    CImage image;
    if (!file || gCImageIO::ReadImageFile(file->FileReference(), image) != kErrNone)
        return nullptr;
    return FittedPreview(image, side);
}

int CPV4ToolboxPicker::ActivateUserObject()
{
    CPV3CustomPickerManager* pickers = CPV3CustomPickerManager::Current();
    CPV3ResourceCollection* collection = pickers ? pickers->Collection() : nullptr;
    if (!collection)
        return kErrNone;
    const gCString detail = AppString(CPV4ToolboxPreset::kStrPresetDetail) + m_csCategory + TextOf(u" - ") + m_csItem;
    gCFRef* file = ItemFile(collection);
    if (!file) {
        ReportError(kErrCreateObject, detail);
        return kErrCreateObject;
    }
    gCFile opened;
    // A file that is listed but cannot be opened is reported as a read error, unlike an entry
    // missing from the collection above.
    if (!file->Exists() || opened.Open(file, kOpenReadOnly) != kErrNone) {
        ReportError(kErrFileReadWrite, detail);
        return kErrFileReadWrite;
    }
    // The stream travels as an integer, so it is first cast to gCStream*, the type the receiver
    // has to cast back to. The file is a local that ends with this method, so the command must
    // finish reading before it returns.
    return RunCommand(kCmdLoadPickerFromStream, int64_t(reinterpret_cast<intptr_t>(static_cast<gCStream*>(&opened))));
}
