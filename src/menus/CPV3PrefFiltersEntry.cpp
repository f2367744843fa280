/*
 * Edits a copy of the plug-in host's folders and shows it as rows in a scrolling list.
 * PrepareForShow fills m_aFolders from the host, UpdateFilterList turns it into rows, and
 * PositionListContents stacks them and tells the scroll bar. Adding and removing change only
 * m_aFolders and then the rows; the host's list stays as it was until ApplyChanges compares the
 * two. A folder that others may change waits in m_pPending until the dialog's answer reaches
 * ProcessLocalData. LocalSetup has to run first, as it finds the list widgets.
 */
#include "menus/CPV3PrefFiltersEntry.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "framework/ErrorReport.h"
#include "menus/CPV3PreferencesPane.h"
#include "platform/PlatformFiles.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include <new>

namespace {

constexpr int kDescriptionGap = 16, kButtonGap = 5, kFrameGap = 10, kRowPadding = 7;
constexpr uint32_t kCmdYesNoDialog = 3001000423u;
constexpr uint32_t kMaskWidget = gFourCC("mkwg");
constexpr CPixel kDarkRow{0xFF303030u}, kWhite{0xFFFFFFFFu};

// The host's record of one folder: its index, then the folder it fills in.
struct SFolderAt {
    int32_t nIndex = 0;
    gCFolderRef folder;
};

// Where the widget ends, in interface units: a top at 8 and a height of 32 give 40.
int Bottom(const CWidget* widget)
{
    return int(widget->Positioner().m_rY) + UIUnits::Height(widget);
}

bool Dark()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui && ui->LightingMode() != 0;
}

int32_t HostCount()
{
    // Starts at 0 because the call's result is ignored: if the host writes nothing, the list is
    // empty.
    int32_t count = 0;
    (void)gCCmdTarget::GetBackboneData(CPV3PrefFiltersEntry::kDataFolderCount, &count, sizeof count);
    return count;
}

// The host's folder at the index: false when it gives none.
bool HostFolder(int32_t index, gCFolderRef& folder)
{
    SFolderAt at;
    at.nIndex = index;
    if (gCCmdTarget::GetBackboneData(CPV3PrefFiltersEntry::kDataFolderAt, &at, sizeof at) != kErrNone)
        return false;
    folder = at.folder;
    return true;
}

} // namespace

CPV3PrefFiltersEntry::CPV3PrefFiltersEntry() : CPV3PreferenceEntry(kEntryID) {}

CPV3PrefFiltersEntry::~CPV3PrefFiltersEntry() = default;

int CPV3PrefFiltersEntry::LocalSetup(int)
{
    const CWidget* description = m_pContent->FindByID(kDescription);
    if (!description)
        return kErrCreateObject;
    // The layout hangs from the description's bottom edge. With that edge at 40, buttons 20 high
    // and a frame 100 high, kBelowDescription goes to 56, both buttons to 45 and the list frame to
    // 75, and the content becomes 185 high.
    const int y0 = Bottom(description);
    MoveWidget(kBelowDescription, y0 + kDescriptionGap);
    MoveWidget(kAddButton, y0 + kButtonGap);
    const int buttons = MoveWidget(kOptionsButton, y0 + kButtonGap);
    if (!AddPushButton(kAddButton, kAddCaption) || !AddPushButton(kOptionsButton, kOptionsCaption))
        return kErrCreateObject;
    m_pListFrame = m_pContent->FindByID(kListFrame);
    int height = buttons + kFrameGap;
    // A layout without the frame still passes: m_pList then stays null, and the list methods
    // return early on that.
    if (m_pListFrame) {
        height = MoveWidget(kListFrame, buttons + kFrameGap) + kFrameGap;
        m_pList = m_pListFrame->FindByID(kList);
        // The bar gets the address of this local, so it must take what it needs before SetupRoot
        // returns.
        CPV3ScrollBarConstruction construction;
        construction.m_pClip = m_pListFrame;
        construction.m_pContent = m_pList;
        auto bar = std::unique_ptr<CPV3ScrollBar>(new (std::nothrow) CPV3ScrollBar);
        CWidget* barWidget = m_pContent->FindByID(kScrollBar);
        if (!m_pList || !bar || !barWidget ||
            bar->SetupRoot(barWidget, this, int64_t(intptr_t(&construction)), int32_t(kScrollBar)) != kErrNone)
            return kErrCreateObject;
        m_pScrollBar = static_cast<CPV3ScrollBar*>(Adopt(std::move(bar)));
    }
    m_pContent->Positioner().m_rHeight = float(height);
    m_pContent->RecalcSizePosition(0);
    return kErrNone;
}

int CPV3PrefFiltersEntry::UpdateLocalPanelStyle(CPixel colour)
{
    return m_pScrollBar ? m_pScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

int CPV3PrefFiltersEntry::PrepareForShow()
{
    m_aFolders.clear();
    // A late answer to an earlier warning then finds no folder to add.
    m_pPending.reset();
    if (m_pList)
        m_pList->RemoveChildren(0);
    const int32_t count = HostCount();
    for (int32_t i = 0; i < count; ++i)
        if (gCFolderRef folder; HostFolder(i, folder))
            m_aFolders.push_back(std::make_unique<gCFolderRef>(folder));
    return UpdateFilterList(0);
}

// Builds a row at the end of m_pList, which must not be null. If the remove button cannot be made,
// the row is still returned and shows its path.
CWidget* CPV3PrefFiltersEntry::NewRow()
{
    CWidget* row = CWidget::CreateFromRes(int(kRow), nullptr, nullptr, m_pContent->UIScale());
    if (!row)
        return nullptr;
    const bool dark = Dark();
    if (auto* coloured = dynamic_cast<CCoWidget*>(row); coloured && dark)
        coloured->SetClientColour(kDarkRow, 0);
    if (m_pList->AddChild(row, 0) != kErrNone) {
        m_pList->RemoveChild(row, 0);
        return nullptr;
    }
    if (auto* label = dynamic_cast<CTxWidget*>(row->FindByID(kRowLabel)))
        CPV5Label::UpdateForLightingMode(label, dark ? 1 : 0, 0);
    if (CWidget* remove = row->FindByID(kRowRemove)) {
        if (CWidget* glyph = remove->ChildCount() > 0 ? remove->Child(0) : nullptr;
            dark && glyph && glyph->TypeID() == kMaskWidget)
            static_cast<CMaskWidget*>(glyph)->SetClientColour(kWhite, 0);
        auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
        // The button goes to the row's user object 0 and not to Adopt, so GetControl and the
        // colour pass over m_aControls do not reach it. Its owner is still this entry, so its
        // click arrives in HandleLocalButton, with the same id for each row.
        if (button && button->SetupRoot(remove, this, 0, int32_t(kRowRemove)) == kErrNone)
            row->SetUserObject(0, button.release());
    }
    return row;
}

// One row a folder. Rows are reused and those left over hidden, never
// deleted here: a row's own remove button may be the one that asked.
int CPV3PrefFiltersEntry::UpdateFilterList(int redraw)
{
    if (!m_pList)
        return kErrNone;
    // Row i shows folder i. With five rows and three folders, the first three rows get new text
    // and the last two are hidden below; a sixth folder would need NewRow.
    for (size_t i = 0; i < m_aFolders.size(); ++i) {
        CWidget* row = int(i) < m_pList->ChildCount() ? m_pList->Child(int(i)) : NewRow();
        // The folders left over get no row but stay in m_aFolders, so ApplyChanges still counts
        // them.
        if (!row)
            break;
        row->SetVisibility(1, 0);
        row->SetUserData(0, i);
        if (auto* label = dynamic_cast<CTxWidget*>(row->FindByID(kRowLabel))) {
            label->SetText(m_aFolders[i]->Reference(), 0, 0);
            row->Positioner().m_rHeight = float(Bottom(label) + kRowPadding);
            row->RecalcSizePosition(0);
        }
    }
    for (int i = int(m_aFolders.size()); i < m_pList->ChildCount(); ++i)
        m_pList->Child(i)->SetVisibility(0, 0);
    return PositionListContents(redraw);
}

// The rows in folder order from the top, one unit apart.
int CPV3PrefFiltersEntry::PositionListContents(int redraw)
{
    if (!m_pList)
        return kErrNone;
    // Three rows 27 high land at 0, 28 and 56 and leave y at 84; the list is then 83 high, without
    // the gap after its last row. Hidden rows take no room, and with none visible the height is 0.
    int y = 0;
    for (int i = 0; i < m_pList->ChildCount(); ++i) {
        CWidget* row = m_pList->Child(i);
        if (!row->Visible())
            continue;
        row->Positioner().m_rY = float(y);
        row->RecalcSizePosition(0);
        y = Bottom(row) + 1;
    }
    m_pList->Positioner().m_rHeight = float(y > 0 ? y - 1 : 0);
    m_pList->RecalcSizePosition(0);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pListFrame)
        m_pListFrame->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PrefFiltersEntry::IndexForFolderReference(const gCString& path) const
{
    for (size_t i = 0; i < m_aFolders.size(); ++i)
        if (m_aFolders[i] && gCString::CompareStringsNoCase(m_aFolders[i]->Reference(), path) == 0)
            return int(i);
    return -1;
}

int CPV3PrefFiltersEntry::AddFolder(const gCFolderRef& folder)
{
    if (IndexForFolderReference(folder.Reference()) != -1) {
        ReportError(kErrFileExists, AppString(kStrDuplicate));
        return kErrFileExists;
    }
    if (platform::OthersMayChangeFolder(folder.Reference().Utf8())) {
        // Plug-ins found there are loaded into the program: the user decides.
        m_pPending = std::make_unique<gCFolderRef>(folder);
        gCString text = AppString(kStrOpenFolderText, 0) + folder.Reference() + AppString(kStrOpenFolderText, 1);
        text.Replace(TextOf(u"@"), TextOf(u"\n"));
        CPV3YesNoDialogSetup question(kOpenFolderQuestion, gCPoint{-1, -1}, text, gCString(),
                                      int32_t(CPV5Pane::kStrOK), int32_t(CPV5Pane::kStrCancel), -1, 0);
        // The answer comes to this entry's ProcessLocalData, which moves the folder from
        // m_pPending to the list. The question is a local passed by address, so the command must
        // not keep the pointer.
        question.m_pTarget = this;
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        return ui ? ui->ExecuteCommand(kCmdYesNoDialog, int64_t(intptr_t(&question)), this, ECommandOrigin::kUser)
                  : int(kErrNone);
    }
    m_aFolders.push_back(std::make_unique<gCFolderRef>(folder));
    return UpdateFilterList(1);
}

int CPV3PrefFiltersEntry::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    if (id != CPV3YesNoDialog::kDataAnswer || !data || !m_pPending)
        return kErrNone;
    const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
    if (!dialog || dialog->DialogID() != kOpenFolderQuestion)
        return kErrNone;
    // Taken out before the answer is looked at, so that a no ends the wait just as a yes does.
    std::unique_ptr<gCFolderRef> pending = std::move(m_pPending);
    // The path is checked again because the list may have gained it since the question was asked.
    if (value == 1 && IndexForFolderReference(pending->Reference()) == -1) {
        m_aFolders.push_back(std::move(pending));
        UpdateFilterList(1);
    }
    // ProcessData turns this into kErrNone and handles the message no further.
    return kErrHandled;
}

void CPV3PrefFiltersEntry::RemoveRowFolder(CWidget* row)
{
    const auto* label = row ? dynamic_cast<const CTxWidget*>(row->FindByID(kRowLabel)) : nullptr;
    if (!label)
        return;
    // The folder is found by the path the row shows. Removing B from A, B, C moves C's text to the
    // second row and hides the third.
    const gCString path = label->String();
    std::erase_if(m_aFolders, [&path](const std::unique_ptr<gCFolderRef>& folder) {
        return !folder || gCString::CompareStringsNoCase(folder->Reference(), path) == 0;
    });
    UpdateFilterList(1);
}

int CPV3PrefFiltersEntry::HandleLocalButton(CPV2Control* control, int64_t)
{
    const int32_t id = control ? control->ControlID() : -1;
    if (id == int32_t(kAddButton)) {
        gCFolderRef chosen;
        // A result of kErrHandled ends the choice without a message; other failures are reported.
        if (const int rc = gCFileIO::InitFolderRef(chosen); rc == kErrNone)
            AddFolder(chosen);
        else if (rc != kErrHandled)
            ReportError(rc, AppString(kStrChooseFailed));
    } else if (id == int32_t(kOptionsButton)) {
        CTextList* list = CTextList::CreateSharedFromRes(kOptionsMenu);
        CWidget* widget = control->Widget();
        if (list && widget) {
            CPV3MenuInfo info;
            info.m_pTextList = list;
            info.m_nMenuID = uint32_t(kOptionsMenu);
            info.m_ptAt = CPV5Pane::MenuPointAt(widget, gCPoint{0, widget->Height()});
            CPV3MenuManager::DoPopupMenu(&info, nullptr);
        }
    } else if (id == int32_t(kRowRemove)) {
        CWidget* widget = control->Widget();
        // The id is the same in each row, so the button's parent widget tells which row was meant.
        RemoveRowFolder(widget ? widget->Parent() : nullptr);
    }
    // A click on the header also passes through here and must get kErrNone, or HandleButton would
    // not fold the section.
    return kErrNone;
}

// The host hears the list only when it changed: all folders out, then each in.
int CPV3PrefFiltersEntry::ApplyChanges()
{
    const int32_t count = HostCount();
    // Order counts as well as content: taking A out of A, B and adding it again gives B, A, which
    // is a change. The same done with B gives the host's list back, and nothing is sent.
    bool changed = size_t(count) != m_aFolders.size();
    for (int32_t i = 0; i < count && !changed; ++i) {
        gCFolderRef held;
        if (m_aFolders[size_t(i)] && HostFolder(i, held))
            changed = gCString::CompareStringsNoCase(held.Reference(), m_aFolders[size_t(i)]->Reference()) != 0;
    }
    if (!changed)
        return kErrNone;
    (void)SetBackboneData(kDataRemoveFolder, nullptr, -1);
    for (const auto& folder : m_aFolders)
        if (folder)
            (void)SetBackboneData(kDataAddFolder, folder.get(), sizeof(gCFolderRef));
    if (m_pPane)
        m_pPane->SetRestartNotice();
    return kErrNone;
}
