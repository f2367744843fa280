#include "collections/CPV3PackageInstaller.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "collections/CPV3PackageFile.h"
#include "collections/PackagePanes.h"
#include "framework/ErrorReport.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/DialogSupport.h"
#include "ui/UIUnits.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <algorithm>
#include <new>

using namespace package_panes;

namespace {

// The file items' labels and the log's file lines stand this far in.
constexpr int kFileIndent = 10, kRenamedIndent = 15;
constexpr uint32_t kFadedText = 160;

// The mask widget that is the button's first child turns white in the dark style.
void WhitenMask(CWidget* button)
{
    if (button && button->ChildCount() > 0)
        if (auto* mask = dynamic_cast<CMaskWidget*>(button->Child(0)))
            mask->SetClientColour(kWhite, 0);
}

} // namespace

CPV3PackageInstaller::CPV3PackageInstaller()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_nOKCancelButtons = 0;
    m_fCloseButton = 0;
    m_fDestroyOnHide = 1;
}

CPV3PackageInstaller::~CPV3PackageInstaller() = default;

int CPV3PackageInstaller::LocalSetup(int64_t)
{
    if (!AddButtonToRootControlArea(kAreaOKCancel, kOKButtonID, kStrInstall, 0, 0, 0) ||
        !AddButtonToRootControlArea(kAreaOKCancel, kCancelButtonID, kStrCancel, 1, 0, 1))
        return kErrCreateObject;
    CWidget* area = m_pContent ? m_pContent->FindByID(kListArea) : nullptr;
    m_pListFrame = area ? area->FindByID(kListFrame) : nullptr;
    m_pList = m_pListFrame ? m_pListFrame->FindByID(kList) : nullptr;
    if (!m_pList)
        return kErrCreateObject;
    if (CWidget* bar = area->FindByID(kListScrollBar)) {
        m_pScrollBar = AddScroller(bar, int32_t(kListScrollBar), m_pListFrame, m_pList, 0);
        if (!m_pScrollBar)
            return kErrCreateObject;
    }
    return kErrNone;
}

int CPV3PackageInstaller::PrepareForShow(int, int, int64_t value)
{
    m_nState = kStateChoosing;
    const int rc = ReadPackage(value);
    if (rc != kErrNone && rc != kErrHandled)
        return rc;
    if (CPV3Control* install = GetControl(kOKButtonID))
        install->SetActive(m_pPackage && !m_fBlocked ? 1 : 0, 1, 0);
    return kErrNone;
}

// The package of the file, its details and its list: 0; 2 when it could
// not be read (the pane then closes once shown).
int CPV3PackageInstaller::ReadPackage(int64_t value)
{
    ForgetPackage();
    const auto* file = reinterpret_cast<const gCFRef*>(intptr_t(value));
    auto package = std::unique_ptr<CPV3PackageFile>(new (std::nothrow) CPV3PackageFile);
    if (!file || !package || package->ReadPackageFile(*file) != kErrNone) {
        if (CWidget* details = m_pContent ? m_pContent->FindByID(kDetailsArea) : nullptr)
            details->SetVisibility(0, 0);
        ReportError(kErrCreateObject, AppString(kStrNotRead));
        return kErrHandled;
    }
    package->SetInstaller(this);
    m_pPackage = std::move(package);
    m_fBlocked = m_pPackage->Version() > CPV3PackageFile::kFormatVersion ? 1 : 0;
    if (m_fBlocked)
        ReportError(kErrBadParam, AppString(kStrNewer));
    return LayOutBlocks();
}

int CPV3PackageInstaller::LayOutBlocks()
{
    int y = ShowDetails(m_pContent, m_pPackage->Preview(), m_pPackage->m_sName, m_pPackage->m_sAuthor,
                        m_pPackage->m_sComment);
    if (CWidget* progress = m_pContent->FindByID(kProgressBlock)) {
        m_pProgressLabel = Label(progress, kProgressLabel);
        progress->SetVisibility(m_pProgressLabel ? 1 : 0, 0);
        if (m_pProgressLabel) {
            PlaceAt(progress, y);
            y = Bottom(progress);
        }
    }
    CWidget* area = m_pContent->FindByID(kListArea);
    if (!area)
        return kErrCreateObject;
    PlaceAt(area, y);
    SetHeight(area, UIUnits::Height(m_pContent) - y);
    if (m_pScrollBar)
        m_pScrollBar->UpdateForSizeChange(0);
    return UpdateListContents(0);
}

int CPV3PackageInstaller::DoPostShowOperations()
{
    // A package that could not be read has been reported: the pane goes.
    if (!m_pPackage)
        Hide(0, 1, kResultCancel);
    return kErrNone;
}

void CPV3PackageInstaller::ForgetPackage()
{
    if (!m_pPackage)
        return;
    // An open question of the package must not answer it once it is gone.
    dialogs::AnnounceGone(m_pPackage.get());
    m_pPackage.reset();
}

int CPV3PackageInstaller::DestroyPane()
{
    ForgetPackage();
    return CPV5Pane::DestroyPane();
}

CWidget* CPV3PackageInstaller::NewItem(uint32_t resource, uint32_t check, const gCString& text, int group, int file)
{
    std::unique_ptr<CWidget> item(CWidget::CreateFromRes(int(resource), nullptr, nullptr, m_pList->UIScale()));
    CTxWidget* label = item ? Label(item.get(), resource == kGroupItem ? kItemLabel : kFileLabel) : nullptr;
    if (!item || !label || !BindButton(item->FindByID(check), 1, this, check))
        return nullptr;
    // The group's band takes the clicks that fold it.
    if (resource == kGroupItem && !BindButton(item->FindByID(kGroupBand), 0, this, kGroupItem))
        return nullptr;
    label->SetText(text, 0, 0);
    item->SetUserData(kDataIsGroup, resource == kGroupItem ? 1 : 0);
    item->SetUserData(kDataGroup, uint64_t(group));
    item->SetUserData(kDataFile, uint64_t(int64_t(file)));
    item->SetUserData(kDataCollapsed, 0);
    SetChecked(item.get(), 1);
    if (LightingMode() != 0) {
        CWidget* band = item->FindByID(resource == kGroupItem ? kGroupBand : kFileBand);
        SetClientColour(band, resource == kGroupItem ? kDarkGroup : kDarkRow);
        if (CWidgetEffectBase* effect = band && resource == kGroupItem ? band->EffectBetween(0) : nullptr)
            effect->SetOpacity(kDarkEffectOpacity, 0);
        CPV5Label::UpdateForLightingMode(label, 1, 0);
        WhitenMask(item->FindByID(check));
        SetClientColour(item->FindByID(kExpander), kWhite);
    }
    int code = kErrNone;
    return AddToList(m_pList, std::move(item), code);
}

int CPV3PackageInstaller::UpdateListContents(int redraw)
{
    if (!m_pPackage || !m_pList)
        return kErrNone;
    m_pList->RemoveChildren(0);
    m_aItems.clear();
    m_aLogLines.clear();
    if (m_fBlocked) {
        SetHeight(m_pList, 0);
        if (m_pScrollBar)
            m_pScrollBar->ContentSizeChanged(0);
        return kErrNone;
    }
    const auto& groups = m_pPackage->Groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        const auto& files = groups[g]->Files();
        if (files.empty())
            continue;
        if (CWidget* item = NewItem(kGroupItem, kGroupCheck, groups[g]->FormattedName(), int(g), -1))
            m_aItems.push_back(item);
        for (size_t f = 0; f < files.size(); ++f)
            if (files[f] && files[f]->Source().IsValid())
                if (CWidget* item = NewItem(kFileItem, kFileCheck, files[f]->Source().FileName(), int(g), int(f)))
                    m_aItems.push_back(item);
    }
    UpdateProgressItem(0);
    return PositionListContents(0, redraw);
}

int CPV3PackageInstaller::CountFiles(int checkedOnly) const
{
    return int(std::count_if(m_aItems.begin(), m_aItems.end(), [checkedOnly](const CWidget* item) {
        return !item->GetUserData(kDataIsGroup) && (!checkedOnly || item->GetUserData(kDataChecked));
    }));
}

int CPV3PackageInstaller::UpdateProgressItem(int redraw)
{
    if (!m_pProgressLabel)
        return kErrNone;
    gCString text;
    switch (m_nState) {
    case kStateChoosing: {
        const int files = CountFiles(0);
        text = AppString(kStrChosen, 0) + gCString(CountFiles(1)) + AppString(kStrChosen, 1) + gCString(files) +
               AppString(kStrChosen, files == 1 ? 2 : 3);
        break;
    }
    case kStateInstalling:
        text = AppString(kStrInstalling, 0) + gCString(m_nProgressCount) + m_sProgressText;
        break;
    case kStateComplete:
        text = AppString(kStrComplete, 0);
        break;
    default:
        break;
    }
    return m_pProgressLabel->SetText(text, 0, redraw);
}

// Each visible item one unit below the one before it, the last one too;
// the log lines follow the items.
int CPV3PackageInstaller::PositionListContents(int start, int redraw)
{
    if (!m_pList)
        return kErrNone;
    int y = StackRows(m_aItems, start);
    for (CWidget* line : m_aLogLines) {
        PlaceAt(line, y);
        y = Bottom(line);
    }
    SetHeight(m_pList, y);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pListFrame)
        m_pListFrame->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PackageInstaller::SetGroupVisibility(int group, int visible, int redraw)
{
    int first = -1;
    for (size_t i = 0; i < m_aItems.size(); ++i) {
        CWidget* item = m_aItems[i];
        if (group != -1 && int(item->GetUserData(kDataGroup)) != group)
            continue;
        if (item->GetUserData(kDataIsGroup)) {
            item->SetUserData(kDataCollapsed, visible ? 0 : 1);
            if (auto* expander = dynamic_cast<CMaskWidget*>(item->FindByID(kExpander)))
                expander->SetImage(visible ? 1 : 0, 0, 0);
            first = first < 0 ? int(i) : first;
        } else {
            item->SetVisibility(visible ? 1 : 0, 0);
        }
    }
    if (group == -1) {
        PlaceAt(m_pList, 0);
        first = 0;
    }
    return PositionListContents(std::max(first, 0), redraw);
}

void CPV3PackageInstaller::SetChecked(CWidget* item, int checked)
{
    item->SetUserData(kDataChecked, checked ? 1 : 0);
    if (CWidget* mark = item->FindByID(kCheckMark))
        mark->SetVisibility(checked ? 1 : 0, 0);
}

int CPV3PackageInstaller::ToggleItemState(int group, int file, int redraw)
{
    if (!m_pPackage || group < 0 || group >= int(m_pPackage->Groups().size()))
        return kErrBadParam;
    const auto matches = [&](const CWidget* item) {
        return int(item->GetUserData(kDataGroup)) == group &&
               (file == -1 || int64_t(item->GetUserData(kDataFile)) == file) &&
               (file == -1 || !item->GetUserData(kDataIsGroup));
    };
    const auto first = std::find_if(m_aItems.begin(), m_aItems.end(), matches);
    if (first == m_aItems.end())
        return kErrNone;
    const int checked = (*first)->GetUserData(kDataChecked) ? 0 : 1;
    for (CWidget* item : m_aItems) {
        if (matches(item))
            SetChecked(item, checked);
        // A file switched on takes its group with it.
        else if (checked && file != -1 && item->GetUserData(kDataIsGroup) && int(item->GetUserData(kDataGroup)) == group)
            SetChecked(item, 1);
    }
    UpdateProgressItem(0);
    if (redraw && m_pListFrame)
        m_pListFrame->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PackageInstaller::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kGroupItem:
        if (CWidget* item = widget->Parent())
            SetGroupVisibility(int(item->GetUserData(kDataGroup)), item->GetUserData(kDataCollapsed) ? 1 : 0, 1);
        return kErrHandled;
    case kGroupCheck:
    case kFileCheck:
        // The check box lies on the item's band.
        if (CWidget* item = widget->Parent() ? widget->Parent()->Parent() : nullptr)
            ToggleItemState(int(item->GetUserData(kDataGroup)), int(int64_t(item->GetUserData(kDataFile))), 1);
        return kErrHandled;
    case kCancelButtonID:
        // Once installed the second button saves the log.
        if (m_nState != kStateComplete)
            return kErrNone;
        SaveInstallLog();
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV3PackageInstaller::SetUIState(int32_t state, int)
{
    m_nState = state;
    return kErrNone;
}

int CPV3PackageInstaller::DoInstall()
{
    if (!m_pPackage || m_fBlocked || m_nState != kStateChoosing)
        return kErrNone;
    std::vector<SPackageFileExclusion> exclusions;
    const auto& groups = m_pPackage->Groups();
    for (const CWidget* item : m_aItems) {
        const int64_t file = int64_t(item->GetUserData(kDataFile));
        const size_t group = size_t(item->GetUserData(kDataGroup));
        if (item->GetUserData(kDataIsGroup) || item->GetUserData(kDataChecked) || group >= groups.size() ||
            file < 0 || size_t(file) >= groups[group]->Files().size())
            continue;
        const CPV3PackageFileGroup& g = *groups[group];
        exclusions.push_back({g.Kind(), g.Tool(), g.Name(), g.Files()[size_t(file)]->FullName()});
    }
    SetUIState(kStateInstalling, 0);
    m_nProgressCount = 0;
    m_sProgressText = gCString();
    UpdateProgressItem(1);
    // The installation starts once the user has agreed to the folders it
    // writes into; a refusal closes the pane.
    return m_pPackage->InstallPackageFile(&exclusions, 0);
}

int CPV3PackageInstaller::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case CPV3PackageFile::kDataLogLine:
    case CPV3PackageFile::kDataLogLineAlt:
        if (size != CPV3PackageFile::kLineGroup && data) {
            ++m_nProgressCount;
            m_sProgressText = TextOf(u": ") + static_cast<const CPV3PackageFileGroupData*>(data)->FullName();
            UpdateProgressItem(0);
        }
        return AddInstallListItem(size, data, 1);
    case CPV3PackageFile::kDataCompleted:
        return InstallCompleted(size);
    default:
        return kErrNone;
    }
}

int CPV3PackageInstaller::AddInstallListItem(int64_t type, const void* object, int redraw)
{
    if (!m_pList)
        return kErrNone;
    gCString text;
    int indent = 0;
    uint32_t opacity = 255;
    switch (type) {
    case CPV3PackageFile::kLineGroup:
        if (object)
            text = AppString(kStrLogGroup, 0) + static_cast<const CPV3PackageFileGroup*>(object)->FormattedName();
        break;
    case CPV3PackageFile::kLineFile:
    case CPV3PackageFile::kLineRenamed:
        if (const auto* entry = static_cast<const CPV3PackageFileGroupData*>(object)) {
            text = AppString(kStrLogFile, 0) + entry->FullName();
            if (type == CPV3PackageFile::kLineRenamed)
                text = text + AppString(kStrLogFile, 1) + entry->m_sInstalledName;
            indent = type == CPV3PackageFile::kLineFile ? kFileIndent : kRenamedIndent;
            opacity = kFadedText;
        }
        break;
    case CPV3PackageFile::kFinished:
        text = AppString(kStrComplete, 0);
        break;
    case CPV3PackageFile::kFinishedWithNote:
        text = AppString(kStrComplete, 0) + AppString(kStrComplete, 1);
        break;
    default:
        break;
    }
    int code = kErrNone;
    CWidget* line = AddLine(m_pList, text, indent, opacity, code);
    if (!line)
        return code;
    m_aLogLines.push_back(line);
    // The end of the log stays in view.
    const int overflow = UIUnits::Height(m_pListFrame) - UIUnits::Height(m_pList);
    PlaceAt(m_pList, std::min(overflow, 0));
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pListFrame)
        m_pListFrame->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PackageInstaller::InstallCompleted(int64_t code)
{
    if (code == CPV3PackageFile::kCancelled) {
        Hide(0, 1, kResultCancel);
        return kErrNone;
    }
    SetUIState(kStateComplete, 0);
    UpdateProgressItem(0);
    const struct {
        int32_t nButton;
        uint32_t nText;
    } buttons[] = {{kOKButtonID, kStrDone}, {kCancelButtonID, kStrSaveLog}};
    for (const auto& b : buttons)
        if (auto* button = dynamic_cast<CPV3PushButton*>(GetControl(b.nButton))) {
            button->SetText(AppString(b.nText), 0);
            button->SetActive(1, 1, 0);
        }
    LayoutRootControlArea(kAreaOKCancel, 0);
    return AddInstallListItem(code, nullptr, 1);
}

int CPV3PackageInstaller::LocalCloseModalPane(int result)
{
    if (m_nState == kStateInstalling)
        return kErrHandled;
    if (m_nState == kStateChoosing && result == kResultOK) {
        DoInstall();
        return kErrHandled;
    }
    return kErrNone;
}

std::vector<gCString> CPV3PackageInstaller::LogLines() const
{
    std::vector<gCString> lines;
    for (CWidget* line : m_aLogLines)
        if (CTxWidget* label = Label(line, kLineLabel))
            lines.push_back(label->String());
    return lines;
}

int CPV3PackageInstaller::SaveInstallLog()
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (m_nState != kStateComplete || !locations || !m_pPackage)
        return kErrNone;
    gCFRef ref;
    const int chosen = locations->GetFileReferenceForID(kLogLocation, 0, &ref, m_pPackage->m_sName, 0);
    if (chosen == kErrHandled)
        return kErrNone;
    if (chosen) {
        ReportError(chosen, AppString(kStrNoLogLocation));
        return chosen;
    }
    // The log replaces whatever the file held: a shorter log leaves no old tail.
    gCFile file;
    int rc = file.Open(&ref, kOpenWriteNew);
    if (!rc)
        rc = file.WriteUnicodeEndianID();
    for (const gCString& line : LogLines())
        if (!rc)
            rc = file.WriteString(line, 1);
    if (const int closed = file.IsOpen() ? file.Close() : int(kErrNone); !rc)
        rc = closed;
    if (rc)
        ReportError(rc, AppString(kStrLogNotSaved));
    return rc;
}

int CPV3PackageInstaller::ContentSizeChanged(gCPoint)
{
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}

int CPV3PackageInstaller::LocalUpdatePanelStyle(CPixel colour)
{
    return m_pScrollBar ? m_pScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}
