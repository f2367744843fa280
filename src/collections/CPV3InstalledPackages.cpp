/*
 * Builds a two-part pane from the receipt files: a list of packages and the details of the
 * selected one. LocalSetup finds the widgets and must succeed first; PrepareForShow then lists the
 * receipts and selects the first item. An item carries its receipt's path as its resource name,
 * and selecting or uninstalling reads the receipt again from there. The selection itself lives in
 * the items' user data, set by Highlight and searched by GetActivePackage. Uninstalling runs in
 * two passes, with the dialog's answer arriving through ProcessLocalData between them.
 */
#include "collections/CPV3InstalledPackages.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/PackageNames.h"
#include "collections/PackagePanes.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidgetEffectBase.h"
#include <algorithm>
#include <memory>
#include <new>

using namespace package_panes;

namespace {

// Highlight uses the selected colour in both lighting modes, but the plain item colour only in
// mode 0.
constexpr CPixel kItemColour{0xFFE6E6E6u}, kSelectedColour{0xFFD3FF4Cu};

// The receipt's files as references, oldest first; the folder's code.
int ListReceipts(std::vector<std::unique_ptr<gCFRef>>& receipts)
{
    gCFolderRef folder;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(CPV3PackageFile::kReceiptsLocation, &folder, 1))
        return rc;
    gCArray<gCFRef*> files;
    gCArray<gCFolderRef*> folders;
    const int rc = gCFileIO::GetDirectoryContents(folder, &files, &folders);
    // The directory listing hands over allocated references: the folders are not needed and are
    // deleted, the files move into owning pointers. This happens before the code is looked at, so
    // a failed listing leaks nothing.
    for (int i = 0; i < folders.GetSize(); ++i)
        delete folders[i];
    for (int i = 0; i < files.GetSize(); ++i)
        receipts.emplace_back(files[i]);
    // The order comes from comparing the names without regard to case; no file date is read here.
    std::sort(receipts.begin(), receipts.end(), [](const auto& a, const auto& b) {
        return gCString::CompareStringsNoCase(a->FullName(), b->FullName()) < 0;
    });
    // A receipts folder that does not exist just means that nothing is installed, so it counts as
    // an empty list.
    return rc == kErrFileNotFound ? int(kErrNone) : rc;
}

// Reads what is asked for out of the receipt file: its code.
int ReadReceipt(const gCString& path, gCString* name, gCString* author, gCString* comment, CImage* preview,
                std::vector<gCString>* entries)
{
    gCFile file;
    if (const int rc = file.Open(path, kOpenReadOnly))
        return rc;
    // A null output pointer means that the caller does not want that part; the list needs the name
    // alone, an uninstall the entries alone.
    const int rc = CPV3PackageFile::GetReceiptFileContents(&file, name, author, comment, preview, entries);
    (void)file.Close(); // only read
    return rc;
}

// The installed path of a file entry: the text before its first "|".
gCString EntryPath(const gCString& entry)
{
    // For "a.png|b" the bar is at 5, so the left 5 units, "a.png", are the path. An entry without
    // a bar is a path as a whole.
    const int64_t bar = entry.FindOneOf(TextOf(u"|"));
    return bar < 0 ? entry : entry.GetLeft(bar);
}

bool IsGroupEntry(const gCString& entry)
{
    // The length is tested first, so an empty entry never has its first unit read.
    return entry.Length() > 0 && entry.Units()[0] == u'>';
}

// Whether the folder is one of the library folders packages install into.
bool IsKindRoot(const gCFolderRef& folder)
{
    for (int32_t kind = 0; kind < kPackageKindCount; ++kind) {
        // Tool presets get their folder from the file location manager directly, the other kinds
        // through package_kinds. A kind whose folder can't be had is passed over and can't match.
        gCFolderRef root;
        const int rc = kind == kPackageToolPresets
                           ? CPV3FileLocationManager::GetUserFolderForID(package_kinds::Location(kind), &root, 0)
                           : package_kinds::RootFolder(kind, -1, 0, root);
        if (rc == kErrNone && root.Reference() == folder.Reference())
            return true;
    }
    return false;
}

} // namespace

CPV3InstalledPackages::CPV3InstalledPackages()
{
    m_nPanelID = kPanelID;
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
    m_fDestroyOnHide = 1;
}

CPV3InstalledPackages::~CPV3InstalledPackages() = default;

int CPV3InstalledPackages::LocalSetup(int64_t)
{
    CWidget* packages = m_pContent ? m_pContent->FindByID(kPackageArea) : nullptr;
    CWidget* details = m_pContent ? m_pContent->FindByID(kDetailsArea) : nullptr;
    m_pPackageFrame = packages ? packages->FindByID(kPackageFrame) : nullptr;
    m_pPackageList = m_pPackageFrame ? m_pPackageFrame->FindByID(kPackageList) : nullptr;
    m_pDetailsFrame = details ? details->FindByID(kListFrame) : nullptr;
    m_pDetailsList = m_pDetailsFrame ? m_pDetailsFrame->FindByID(kList) : nullptr;
    // The two lists are required. The scroll bars below are optional: a layout without one is
    // accepted, but one that is present and can't be set up fails the pane.
    if (!m_pPackageList || !m_pDetailsList)
        return kErrCreateObject;
    if (CWidget* bar = packages->FindByID(kPackageScrollBar))
        if (!(m_pPackageScrollBar = AddScroller(bar, int32_t(kPackageScrollBar), m_pPackageFrame, m_pPackageList, 0)))
            return kErrCreateObject;
    if (CWidget* bar = details->FindByID(kListScrollBar))
        if (!(m_pDetailsScrollBar = AddScroller(bar, int32_t(kListScrollBar), m_pDetailsFrame, m_pDetailsList, 0)))
            return kErrCreateObject;
    CPV3Control* uninstall = nullptr;
    if (!AddButtonToRootControlArea(kAreaOKCancel, kOKButtonID, kStrOK, 0, 0, 0) ||
        !(uninstall = AddButtonToRootControlArea(kAreaOKCancel, kUninstallButton, kStrUninstall, 1, 0, 1)))
        return kErrCreateObject;
    // Inactive until UpdatePackageList has found at least one package to remove.
    uninstall->SetActive(0, 1, 0);
    return kErrNone;
}

int CPV3InstalledPackages::PrepareForShow(int, int, int64_t)
{
    UpdatePackageList(0);
    return SelectPackage(m_aItems.empty() ? nullptr : m_aItems.front(), 0);
}

CWidget* CPV3InstalledPackages::NewItem(const gCString& receipt, const gCString& name)
{
    std::unique_ptr<CWidget> item(
        CWidget::CreateFromRes(int(kPackageItem), nullptr, nullptr, m_pPackageList->UIScale()));
    CWidget* band = item ? item->FindByID(kPackageBand) : nullptr;
    CTxWidget* label = Label(item.get(), kPackageName);
    if (!label || !BindButton(band, 0, this, kPackageItem))
        return nullptr;
    // The receipt's path travels with the item; SelectPackage and UninstallPackage open the file
    // by this name, so it must stay the full path.
    item->SetResourceName(receipt);
    label->SetText(name, 0, 0);
    // The item grows with its name: a label at 5 that needs 18 units gives a height of 5 + 18 + 7
    // = 30.
    SetHeight(item.get(), Top(label) + FitLabelHeight(label) + 7);
    if (LightingMode() != 0) {
        SetClientColour(band, kDarkGroup);
        if (CWidgetEffectBase* effect = band->EffectBetween(0))
            effect->SetOpacity(kDarkEffectOpacity, 0);
        CPV5Label::UpdateForLightingMode(label, 1, 0);
    }
    int code = kErrNone;
    return AddToList(m_pPackageList, std::move(item), code);
}

int CPV3InstalledPackages::UpdatePackageList(int redraw)
{
    if (!m_pPackageList)
        return kErrNone;
    // The list owns the items, so this destroys them and the pointers in m_aItems dangle until the
    // clear on the next line. Nothing may use them in between.
    m_pPackageList->RemoveChildren(0);
    m_aItems.clear();
    std::vector<std::unique_ptr<gCFRef>> receipts;
    const int rc = ListReceipts(receipts);
    int y = 0;
    for (const auto& receipt : receipts) {
        gCString name;
        // A receipt that can't be read is left out without failing the list; one that has no
        // package name is shown under its file name.
        if (ReadReceipt(receipt->FileReference(), &name, nullptr, nullptr, nullptr, nullptr) != kErrNone)
            continue;
        CWidget* item = NewItem(receipt->FileReference(), name.IsEmpty() ? receipt->FileName() : name);
        if (!item)
            continue;
        PlaceAt(item, y);
        // Leaves a gap of one unit: if an item's bottom is at 30, the next one starts at 31. The
        // final y becomes the list's height, 0 when there are no items.
        y = Bottom(item) + 1;
        m_aItems.push_back(item);
    }
    SetHeight(m_pPackageList, y);
    if (m_pPackageScrollBar)
        m_pPackageScrollBar->UpdateForSizeChange(0);
    if (CPV3Control* uninstall = GetControl(int32_t(kUninstallButton)))
        uninstall->SetActive(m_aItems.empty() ? 0 : 1, 1, 0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return rc;
}

void CPV3InstalledPackages::Highlight(CWidget* selected)
{
    for (CWidget* item : m_aItems) {
        // This mark is what GetActivePackage looks for. Passing null clears it on all items, so no
        // package is active.
        item->SetUserData(kDataSelected, item == selected ? 1 : 0);
        if (LightingMode() == 0 || item == selected)
            SetClientColour(item->FindByID(kPackageBand), item == selected ? kSelectedColour : kItemColour);
        else
            SetClientColour(item->FindByID(kPackageBand), kDarkGroup);
    }
}

int CPV3InstalledPackages::SelectPackage(CWidget* item, int redraw)
{
    CWidget* area = m_pContent ? m_pContent->FindByID(kDetailsArea) : nullptr;
    if (!area)
        return kErrNone;
    area->SetVisibility(item ? 1 : 0, 0);
    Highlight(item);
    if (!item) {
        if (redraw && m_pRoot)
            m_pRoot->InvalidateTotal(1);
        return kErrNone;
    }
    m_pDetailsList->RemoveChildren(0);
    // Back to the top with no height, or the new package's lines would appear at the scroll
    // position of the previous one.
    PlaceAt(m_pDetailsList, 0);
    SetHeight(m_pDetailsList, 0);
    gCString name, author, comment;
    CImage preview;
    std::vector<gCString> entries;
    if (const int rc = ReadReceipt(item->ResourceName(), &name, &author, &comment, &preview, &entries))
        return rc;
    const int y = ShowDetails(area, &preview, name, author, comment);
    CWidget* container = m_pDetailsFrame->Parent();
    if (!container)
        return kErrCreateObject;
    PlaceAt(container, y);
    // The lines get what the preview and texts leave over: in an area 400 high with details ending
    // at 150, the container is 250 high.
    SetHeight(container, UIUnits::Height(area) - y);
    const int rc = FillDetails(entries);
    if (m_pDetailsScrollBar)
        m_pDetailsScrollBar->UpdateForSizeChange(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return rc;
}

int CPV3InstalledPackages::FillDetails(const std::vector<gCString>& entries)
{
    for (const gCString& entry : entries) {
        if (entry.IsEmpty())
            continue;
        // A leading ">" marks a group and is cut off for display, so ">Papers" shows as "Papers"
        // after the group caption. A file entry shows its file name, not its path.
        const bool group = IsGroupEntry(entry);
        const gCString text = group ? AppString(kStrGroupLine, 0) + entry.GetRight(entry.Length() - 1)
                                    : AppString(kStrFileLine, 0) + gCFRef(EntryPath(entry)).FullName();
        int code = kErrNone;
        // Just these two codes end the filling; a line that fails for another reason is skipped
        // and the rest still appear.
        if (!AddLine(m_pDetailsList, text, group ? 0 : kFileIndent, 255, code) &&
            (code == kErrCreateObject || code == kErrResourceNotFound))
            return code;
    }
    return kErrNone;
}

CWidget* CPV3InstalledPackages::GetActivePackage() const
{
    const auto selected =
        std::find_if(m_aItems.begin(), m_aItems.end(), [](const CWidget* item) { return item->GetUserData(kDataSelected); });
    return selected == m_aItems.end() ? nullptr : *selected;
}

std::vector<gCString> CPV3InstalledPackages::RemovableFiles(const std::vector<gCString>& entries)
{
    std::vector<gCString> files;
    for (const gCString& entry : entries) {
        if (entry.IsEmpty() || IsGroupEntry(entry))
            continue;
        // Only what lies inside a library folder of a package kind goes.
        const gCString path = EntryPath(entry);
        int32_t kind = -1;
        int64_t tool = -1;
        // Both tests must hold before a path is listed for deletion. A path that can't be matched
        // to a package kind stays on disk.
        if (CPV3PackageFileGroup::GetGroupDataFromPath(path, kind, tool) == kErrNone && kind >= 0)
            files.push_back(path);
    }
    return files;
}

int CPV3InstalledPackages::UninstallPackage(int fConfirmed)
{
    CWidget* item = GetActivePackage();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!item || !ui)
        return kErrNone;
    // First pass: shows the question with this pane as its target and returns without removing
    // anything. The answer comes back through ProcessLocalData, which calls again with 1, and the
    // selected item is then looked up afresh.
    if (!fConfirmed) {
        CPV3YesNoDialogSetup setup(kUninstallDialog, gCPoint{-1, -1}, AppString(kStrUninstallText), gCString(),
                                   int32_t(kStrUninstall), -1, -1, 0);
        setup.m_pTarget = this;
        return ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    }
    std::vector<gCString> entries;
    const gCString receipt = item->ResourceName();
    // The entries are read before anything is deleted, so an unreadable receipt stops the
    // uninstall with all files still in place.
    if (const int rc = ReadReceipt(receipt, nullptr, nullptr, nullptr, nullptr, &entries))
        return rc;
    for (const gCString& path : RemovableFiles(entries)) {
        gCFRef file(path);
        // A file that is already gone still leads to the folder check below; only a failed
        // deletion skips it.
        if (file.Exists() && gCFileIO::FileDelete(file) != kErrNone)
            continue;
        // A group's folder that the package's files alone filled goes too.
        gCFolderRef folder;
        file.GetParentDirectory(folder);
        // The library folders themselves are kept even when empty. For others, only the file's
        // direct parent is considered, and only once its last file is gone.
        if (!IsKindRoot(folder) && folder.Exists() && gCFileIO::IsFolderEmpty(folder) == 1)
            (void)gCFileIO::FolderDelete(folder);
    }
    gCFRef receiptFile(receipt);
    (void)gCFileIO::FileDelete(receiptFile);
    // The list is rebuilt from the receipts folder, so the receipt has to be deleted before this.
    // The call also destroys the item, which must not be used after it.
    UpdatePackageList(1);
    return SelectPackage(m_aItems.empty() ? nullptr : m_aItems.front(), 1);
}

int CPV3InstalledPackages::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // The data is cast only when the message is a dialog's answer, since for other messages the
    // pointer may be something else. The dialog's ID and an answer of 1 are both needed to go
    // ahead.
    const auto* dialog = id == CPV3YesNoDialog::kDataAnswer
                             ? dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data))
                             : nullptr;
    if (dialog && dialog->DialogID() == kUninstallDialog && size == 1)
        return UninstallPackage(1);
    return kErrNone;
}

int CPV3InstalledPackages::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kPackageItem:
        // The click arrives from the item's band, which NewItem bound as the button; the item that
        // SelectPackage expects is the band's parent.
        SelectPackage(widget ? widget->Parent() : nullptr, 1);
        return kErrHandled;
    case kUninstallButton:
        UninstallPackage(0);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

std::vector<gCString> CPV3InstalledPackages::DetailLines() const
{
    std::vector<std::pair<int, gCString>> lines;
    for (int i = 0; m_pDetailsList && i < m_pDetailsList->ChildCount(); ++i)
        if (CTxWidget* label = Label(m_pDetailsList->Child(i), kLineLabel))
            lines.emplace_back(Top(m_pDetailsList->Child(i)), label->String());
    // Sorts by position, not by child order: tops of 0, 20 and 10 come out as 0, 10, 20. Lines at
    // the same top keep their child order.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<gCString> texts;
    for (const auto& line : lines)
        texts.push_back(line.second);
    return texts;
}

int CPV3InstalledPackages::ContentSizeChanged(gCPoint)
{
    if (m_pPackageScrollBar)
        m_pPackageScrollBar->UpdateForSizeChange(0);
    // Either bar may be missing from the layout. The details bar's code is the one returned.
    return m_pDetailsScrollBar ? m_pDetailsScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}

int CPV3InstalledPackages::LocalUpdatePanelStyle(CPixel colour)
{
    if (m_pPackageScrollBar)
        m_pPackageScrollBar->UpdateCustomColourItems(colour, 0);
    return m_pDetailsScrollBar ? m_pDetailsScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}
