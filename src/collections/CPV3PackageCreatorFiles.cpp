// The package creator's files: each kind's test of a file and the library
// it offers, files added from a chooser, a library or a drop, tool presets
// sent to the group of their own tool, and the package made of it all.
#include "collections/CPV3PackageCreator.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3CustomPickerManager.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3SizePreset.h"
#include "collections/CPV3ToolPreset.h"
#include "collections/PackagePanes.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "stickers/CStickerGun.h"
#include "stickers/CStickerSheet.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3DropManager.h"
#include "ui/CPV5Label.h"
#include "ui/CUIScriptHost.h"
#include "ui/ZER3AVAzoride.h"
#include <array>
#include <memory>
#include <new>

using namespace package_panes;

namespace {

constexpr int64_t kStickerSpray = 3001000066;

// Each pointer may be null on its own; the kind then falls back to OwnTest or OwnCollection for
// that part alone.
struct SProvider {
    package_kinds::FileTest test = nullptr;
    package_kinds::CollectionGetter collection = nullptr;
};

// Held inside a function, so the table is ready at the first call even when a layer registers
// during static initialisation. It is indexed by kind, so callers check KnownKind first.
std::array<SProvider, kPackageKindCount>& Providers()
{
    static std::array<SProvider, kPackageKindCount> providers{};
    return providers;
}

// The tests share one signature so that OwnTest can hand them out as plain function pointers. A
// null file is answered with 0 here rather than passed on.
int IsImage(gCFile* file, gCFRef*)
{
    return file && gCImageIO::IsImage(*file) ? 1 : 0;
}

int IsStickerSheet(gCFile* file, gCFRef*)
{
    return file && CStickerSheet::IsStickerSheet(*file) ? 1 : 0;
}

int IsSizePreset(gCFile* file, gCFRef*)
{
    return CPV3SizePreset::IsSizePreset(file);
}

int IsCanvasPreset(gCFile* file, gCFRef*)
{
    return CPV3CanvasPreset::FileIsCanvasPreset(file);
}

// Goes by the path and ignores the open file, unlike the tests above, so a null reference gives 0.
int IsScript(gCFile*, gCFRef* ref)
{
    return ref && CUIScriptHost::IsScriptFile(ref->FileReference()) ? 1 : 0;
}

// The kinds this folder knows itself; the layers above provide the others.
package_kinds::FileTest OwnTest(int32_t kind)
{
    // The five image kinds share one test, so the same picture may go into a stencil group or a
    // grain group; scripts and actions are not told apart either. kPackageToolPresets has no case
    // because FileValidForGroup reads those presets itself, needing their tool as well as a yes or
    // no.
    switch (kind) {
    case kPackageStickers:
        return &IsStickerSheet;
    case kPackageStencils:
    case kPackagePickers:
    case kPackageGrains:
    case kPackagePatterns:
    case kPackageBrushHeads:
        return &IsImage;
    case kPackageSizePresets:
        return &IsSizePreset;
    case kPackageCanvasPresets:
        return &IsCanvasPreset;
    case kPackageScripts:
    case kPackageActions:
        return &IsScript;
    default:
        return nullptr;
    }
}

// Null means that the kind has no library here or that its manager does not exist at the moment.
// Only tool presets use the tool argument. Stickers, stencils, scripts and actions have no case,
// so their libraries can come only from a provided getter.
CPV3ResourceCollection* OwnCollection(int32_t kind, int64_t tool)
{
    switch (kind) {
    case kPackageToolPresets: {
        CPV3PresetManager* presets = CPV3PresetManager::Current();
        return presets ? presets->GetCollectionForTool(tool, 1) : nullptr;
    }
    case kPackagePickers:
        return CPV3CustomPickerManager::Current() ? CPV3CustomPickerManager::Current()->Collection() : nullptr;
    case kPackageGrains:
        return CPV3CanvasPresetManager::Current() ? CPV3CanvasPresetManager::Current()->GrainCollection() : nullptr;
    case kPackageCanvasPresets:
        return CPV3CanvasPresetManager::Current() ? &CPV3CanvasPresetManager::Current()->Collection() : nullptr;
    case kPackagePatterns:
        return CPV4PatternManager::Current() ? CPV4PatternManager::Current()->Collection() : nullptr;
    case kPackageBrushHeads:
        return CPV5BrushBitmapManager::Current() ? CPV5BrushBitmapManager::Current()->Collection() : nullptr;
    default:
        return nullptr;
    }
}

// Guards each index into Providers(): without it a kind of -1 would turn into a huge size_t.
bool KnownKind(int32_t kind)
{
    return kind >= 0 && kind < kPackageKindCount;
}

} // namespace

namespace package_kinds {

// A later call for the same kind replaces the earlier one, and null pointers bring back the kind's
// own test or library. An unknown kind is ignored.
void Provide(int32_t kind, FileTest test, CollectionGetter collection)
{
    if (KnownKind(kind))
        Providers()[size_t(kind)] = {test, collection};
}

// A provided test wins over OwnTest. Without an open file the answer is 0, even for scripts, whose
// own test looks only at the reference.
int FileOfKind(int32_t kind, gCFile* file, gCFRef* ref)
{
    if (!KnownKind(kind))
        return 0;
    const FileTest test = Providers()[size_t(kind)].test ? Providers()[size_t(kind)].test : OwnTest(kind);
    const int is = test && file ? test(file, ref) : 0;
    // A test may have read some way into the file, so it is put back to its start for whatever the
    // caller reads next.
    if (file)
        (void)file->Rewind();
    return is;
}

} // namespace package_kinds

// Asked afresh on each call, so a manager created later is picked up. A provided getter has the
// last word: if it returns null, OwnCollection is not tried.
CPV3ResourceCollection* CPV3PackageCreator::CollectionForKind(int32_t kind, int64_t tool)
{
    if (!KnownKind(kind))
        return nullptr;
    const package_kinds::CollectionGetter provided = Providers()[size_t(kind)].collection;
    return provided ? provided(tool) : OwnCollection(kind, tool);
}

// Returns 1 when the file belongs in the group. On 0, tool tells why: left untouched, the file is
// unfit; set, the file is a readable preset that belongs to another tool. AddFile starts tool at
// -1 to tell the two apart.
int CPV3PackageCreator::FileValidForGroup(int64_t uid, const gCString& path, int64_t& tool)
{
    CWidget* row = GetGroup(uid);
    // A missing row gives -1. The range test also turns away kind 0, which KnownKind would accept.
    // Opening comes last in that condition, so the early return leaves no file open.
    const int32_t kind = row ? int32_t(row->GetUserData(kDataKind)) : -1;
    gCFile file;
    if (!row || kind < 1 || kind >= kPackageKindCount || file.Open(path, kOpenReadOnly) != kErrNone)
        return 0;
    gCFRef ref(path);
    if (kind != kPackageToolPresets) {
        const int valid = package_kinds::FileOfKind(kind, &file, &ref);
        (void)file.Close(); // only read
        return valid;
    }
    // Recognising a preset file is not enough: it has to be read, because its tool is known only
    // from the preset's contents.
    CPV3ToolPreset preset;
    const int read = CPV3ToolPreset::IsPresetFile(&file) ? preset.ReadPreset(file, 1) : int(kErrBadParam);
    (void)file.Close(); // only read
    if (read != kErrNone)
        return 0;
    const int64_t own = int64_t(preset.ToolCommand());
    // Done before the tools are compared, so the sheet comes along even when the preset itself
    // goes to another group. It can add rows to the list while AddFile is still at work.
    if (own == kStickerSpray)
        HandleStickerSheetForStickerSprayPreset(uid, &ref);
    if (own != int64_t(row->GetUserData(kDataTool))) {
        tool = own;
        return 0;
    }
    return 1;
}

// The one way in for chosen, library and dropped files. Trouble already shown to the user returns
// kErrNone; with report 0 a refusal is silent and returns kErrHandled, which DropFilesToGroup
// counts.
int CPV3PackageCreator::AddFile(CWidget* row, const gCString& path, int report)
{
    // IndexOf only compares pointers, so a row that has left the list is turned away before its
    // data is read.
    if (!row || IndexOf(row) >= m_aRows.size()) {
        ReportError(kErrCreateObject, AppString(kStrNoGroup));
        return kErrNone;
    }
    const int64_t uid = int64_t(row->GetUserData(kDataUID));
    const auto refuse = [report](uint32_t detail) {
        if (!report)
            return int(kErrHandled);
        ReportError(kErrFileReadWrite, AppString(detail));
        return int(kErrNone);
    };
    // Comes before the kind test, so a duplicate is refused without opening the file or touching
    // the sticker groups.
    if (FileInGroup(uid, path))
        return refuse(kStrInGroup);
    int64_t tool = -1;
    // A preset of another tool is sent on with report 1, even when this call is silent, so a
    // refusal over there shows its own message.
    if (!FileValidForGroup(uid, path, tool))
        return tool != -1 ? HandleNewGroupForPreset(row, path, tool, 1) : refuse(kStrNotOfKind);
    CWidget* file = NewRow(kFileRow, kFileBand);
    CTxWidget* label = Label(file, kFileLabel);
    // Until AddToList takes it, the row belongs to this method and has to be deleted on failure.
    if (!label || BindRowButton(file, kRemoveButton, 1) != kErrNone) {
        delete file;
        ReportError(kErrCreateObject, AppString(kStrRowFailed));
        return kErrNone;
    }
    // The full path is kept as the resource name, where FileInGroup and GroupFiles look for it;
    // the label shows only the file's name. The group's UID is what ties this row to its group.
    file->SetResourceName(path);
    file->SetUserData(kDataUID, uint64_t(uid));
    file->SetUserData(kDataKind, row->GetUserData(kDataKind));
    label->SetText(gCFRef(path).FullName(), 0, 0);
    CPV5Label::UpdateForLightingMode(label, LightingMode(), 0);
    int code = kErrNone;
    // Ownership passes to the list here. On null nothing has entered m_aRows yet, so there is
    // nothing to undo.
    file = AddToList(m_pListContent, std::unique_ptr<CWidget>(file), code);
    if (!file)
        return code;
    // The last file of its group.
    const size_t at = EndOfGroup(uid);
    // The place is worked out only after the validity test, which may have added a sticker group.
    // With rows group A, file, group B, a file added to A goes in at 2, ahead of B.
    m_aRows.insert(m_aRows.begin() + std::ptrdiff_t(at), file);
    Changed();
    // A folded group is opened, since the new row would otherwise stand visible among hidden ones.
    if (row->GetUserData(kDataCollapsed))
        SetGroupVisibility(uid, 1, 0);
    // Stacking starts at the row before the new one, whose place has not changed; at is at least 1
    // because the group's own row comes first. EnsureItemVisible reads these positions, so it has
    // to follow.
    PositionListContents(int(at) - 1, 0);
    EnsureItemVisible(file, 0);
    if (report && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Turns a category and an index into a path and leaves the rest to AddFile, so library files meet
// the same duplicate and kind tests as chosen ones.
int CPV3PackageCreator::AddFileFromCollection(int64_t uid, int32_t categoryUID, int index, int report)
{
    CWidget* row = GetGroup(uid);
    if (!row) {
        ReportError(kErrCreateObject, AppString(kStrNoGroup));
        return kErrNone;
    }
    CPV3ResourceCollection* collection =
        CollectionForKind(int32_t(row->GetUserData(kDataKind)), int64_t(row->GetUserData(kDataTool)));
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(categoryUID) : nullptr;
    if (!category) {
        ReportError(kErrCreateObject, AppString(kStrNoGroup));
        return kErrNone;
    }
    gCFRef* object = category->ObjectFileByIndex(index);
    if (!object) {
        ReportError(kErrCreateObject, AppString(kStrNoItem));
        return kErrNone;
    }
    return AddFile(row, object->FileReference(), report);
}

// Finds or makes a group of the same name for the preset's own tool and runs AddFile again. If the
// row is "Ink" for tool 5 and the preset is for tool 9, the file goes to "Ink" for tool 9. The
// tools match on that second pass, so it is not sent on again.
int CPV3PackageCreator::HandleNewGroupForPreset(CWidget* row, const gCString& path, int64_t tool, int report)
{
    CWidget* group = GetGroup(kPackageToolPresets, row->ResourceName(), tool);
    if (!group)
        group = AddGroup(kPackageToolPresets, row->ResourceName(), 0, tool);
    return group ? AddFile(group, path, report) : int(kErrNone);
}

// Runs while a preset is still being checked and returns kErrNone on each path, so trouble with
// the sheet does not keep the preset out.
int CPV3PackageCreator::HandleStickerSheetForStickerSprayPreset(int64_t uid, const gCFRef* preset)
{
    CWidget* row = GetGroup(uid);
    if (!preset || !row)
        return kErrNone;
    gCFRef file = *preset;
    CPV3ToolPreset read;
    if (read.ReadPreset(&file, 0) != kErrNone || int64_t(read.ToolCommand()) != kStickerSpray || !read.ToolData())
        return kErrNone;
    CStickerGun gun;
    (void)read.ToolData()->Rewind();
    if (gun.LoadToolData(*read.ToolData(), 0) != kErrNone)
        return kErrNone;
    // Only a sheet that comes from a sheet file travels with the preset.
    CStickerSheet* sheet = gun.CurrentSheet();
    if (!sheet || sheet == gun.BitmapSheet() || !sheet->File().IsValid() || !sheet->File().Exists())
        return kErrNone;
    const gCString path = sheet->File().FileReference();
    // -1 searches every group, so two presets that share a sheet bring it in once. The same holds
    // for a preset that is checked twice on its way to another tool's group.
    if (FileInGroup(-1, path))
        return kErrNone;
    // The sticker group takes the name of the preset's group. With report 0 a refused sheet gives
    // no message.
    if (CWidget* stickers = AddGroup(kPackageStickers, row->ResourceName(), 0, -1))
        AddFile(stickers, path, 0);
    return kErrNone;
}

int CPV3PackageCreator::DoFilePopupForGroup(CWidget* row)
{
    CPV3MenuInfo info = MenuOf(kFileMenu, row ? row->FindByID(kAddFileButton) : nullptr);
    if (!row || !info.m_pTextList)
        return kErrNone;
    // Whatever the list held is dropped, so the chooser comes first and the library follows it.
    info.m_pTextList->Clear();
    (void)info.m_pTextList->Add(AppString(uint32_t(kItemChooseFile)), kItemChooseFile);
    // The group's UID, not its kind, travels under kKeyKind; GetGroup can turn it back into the
    // row once an item is picked.
    info.m_aCustomData.push_back({uint32_t(kKeyKind), int64_t(row->GetUserData(kDataUID))});
    // The kind's library, a submenu per category.
    if (CPV3ResourceCollection* collection =
            CollectionForKind(int32_t(row->GetUserData(kDataKind)), int64_t(row->GetUserData(kDataTool))))
        (void)collection->GenerateCollectionMenu(info);
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

// An empty string means there is no file to offer: the kind has no location, the manager is
// missing, or the file cannot be resolved or verified.
gCString CPV3PackageCreator::GetFileForGroupType(int32_t kind)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    const uint32_t location = package_kinds::Location(kind);
    if (!locations || !location)
        return gCString();
    gCFRef file;
    if (locations->GetFileReferenceForID(location, 1, &file, gCString(), 0) != kErrNone || !file.IsValid() ||
        !gCFileIO::Verify(file))
        return gCString();
    return file.FileReference();
}

int CPV3PackageCreator::HandleFilesDropped(CPV3DropManagerEvent* event)
{
    if (!event || !event->m_pFiles || event->m_pFiles->GetSize() == 0 || !m_pRoot || !Visible())
        return kErrNone;
    CWidget* target = event->m_pWidget;
    if (!target) {
        // The widget under the drop, when it lies on this pane.
        gCPoint at = event->m_ptDrop;
        m_pRoot->DesktopToLocal(at);
        const gCRect& r = m_pRoot->Rect();
        // After the conversion the pane starts at 0, 0, so the limits are its width and height.
        // With left 100 and right 500, x 399 is inside and 400 is out.
        if (at.x < 0 || at.y < 0 || at.x >= r.right - r.left || at.y >= r.bottom - r.top)
            return kErrNone;
        target = m_pRoot->WidgetAtPoint(at);
    }
    // A drop on another window is not the creator's.
    if (!target || (target != m_pRoot && !target->IsInHierarchy(m_pRoot)))
        return kErrNone;
    // The drop is claimed only once the target is known to lie on this pane; the returns above
    // leave it to others. It stays claimed even if no well or row is found below.
    event->m_pTaker = this;
    std::vector<gCString> paths;
    for (int i = 0; i < event->m_pFiles->GetSize(); ++i)
        if (const gCFRef* file = (*event->m_pFiles)[i])
            paths.push_back(file->FileReference());
    // The widget hit may be a label or button inside a row, so the search climbs through its
    // parents and the nearest match wins. The well takes only the first file. A file row leads to
    // its group through the UID they share.
    for (CWidget* widget = target; widget; widget = widget->Parent()) {
        if (widget->ResourceID() == kWell)
            return paths.empty() ? int(kErrNone) : ShowImageFile(paths.front(), 1);
        if (widget->ResourceID() == kGroupRow)
            return DropFilesToGroup(widget, paths);
        if (widget->ResourceID() == kFileRow)
            return DropFilesToGroup(GetGroup(int64_t(widget->GetUserData(kDataUID))), paths);
    }
    return kErrNone;
}

// AddFile runs silently here: five files with two duplicates among them add three rows and give
// one message. AddFile also skips its redraw when silent, so the pane is redrawn once at the end.
int CPV3PackageCreator::DropFilesToGroup(CWidget* row, const std::vector<gCString>& paths)
{
    if (!row)
        return kErrNone;
    int refused = 0;
    for (const gCString& path : paths)
        if (AddFile(row, path, 0) != kErrNone)
            ++refused;
    if (refused)
        ReportError(kErrFileReadWrite, AppString(kStrDropRefused));
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// Builds a new package from the rows on each call and gives it to the caller. Null means that
// memory ran out.
std::unique_ptr<CPV3PackageFile> CPV3PackageCreator::MakePackage() const
{
    auto package = std::unique_ptr<CPV3PackageFile>(new (std::nothrow) CPV3PackageFile);
    if (!package)
        return nullptr;
    package->m_sName = m_sPackageName;
    package->m_sAuthor = m_sAuthor;
    package->m_sComment = m_sComment;
    // SetPreview makes its own copy, so the image stays with the creator. Without one the package
    // has no preview.
    if (CImage* preview = PreviewImage())
        package->SetPreview(preview);
    package->GenerateID();
    // Only group rows start a package group; their files are gathered by UID. The package
    // therefore keeps the order of the list.
    for (const CWidget* row : m_aRows) {
        if (row->ResourceID() != kGroupRow)
            continue;
        const int64_t uid = int64_t(row->GetUserData(kDataUID));
        auto group = std::unique_ptr<CPV3PackageFileGroup>(new (std::nothrow) CPV3PackageFileGroup(
            int32_t(row->GetUserData(kDataKind)), row->ResourceName(), int64_t(row->GetUserData(kDataTool))));
        // One group that cannot be made gives up the whole package, and the unique_ptr frees what
        // was built so far.
        if (!group)
            return nullptr;
        // A file gone since it was added is left out.
        for (const gCString& path : GroupFiles(uid))
            (void)group->AddFile(path);
        // A group whose files are all gone has nothing to install.
        if (!group->Files().empty())
            package->AddGroup(std::move(group));
    }
    return package;
}
