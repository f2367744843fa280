/*
 * Builds and runs the preferences section for the interface's look. LocalSetup makes the controls,
 * PrepareForShow fills them from the present settings, and ApplyChanges carries them back to the
 * interface, the application and the backbone. Until then, edits stay in the controls, in the two
 * well colours and in the list of custom tints. That list is read from the user's swatch file by
 * UpdateSwatchList and written back, or its file deleted, by ApplyChanges. Presses, menu choices
 * and prompt answers come in through the handlers at the end, which change the wells or the list.
 */
#include "gradients/CPV3PrefStyleEntry.h"

#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "menus/CPV3PreferencesPane.h"
#include "text/CTextList.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5SampleControl.h"
#include "ui/CStringPrompt.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <cmath>
#include <algorithm>
#include <new>
#include <utility>

namespace {

// The layout, in interface units.
constexpr float kLeft = 14, kWidth = 340, kRow = 24, kGap = 4, kSwatchRow = 24, kChip = 16;
// The 4 counts the switch rows above the slider. The tops come to 122 for the slider, 154 for the
// wells, 186 for the buttons and 220 for the list, so another switch in BuildToggles needs a
// higher count here.
constexpr float kSliderTop = 10 + 4 * (kRow + kGap), kWellsTop = kSliderTop + kRow + 8,
                kButtonsTop = kWellsTop + kRow + 8, kViewTop = kButtonsTop + kRow + 10, kViewHeight = 150;

} // namespace

CPV3PrefStyleEntry::CPV3PrefStyleEntry() : CPV3PreferenceEntry(kEntryID) {}

// Defined here because the header only declares CPV5BorderlessButton, and the unique_ptr in
// SSwatch needs the full type to delete it.
CPV3PrefStyleEntry::~CPV3PrefStyleEntry() = default;

std::unique_ptr<CPV3PreferenceEntry> CPV3PrefStyleEntry::Make()
{
    return std::unique_ptr<CPV3PreferenceEntry>(new (std::nothrow) CPV3PrefStyleEntry);
}

void CPV3PrefStyleEntry::InstallLayer()
{
    CPV3PreferencesPane::InstallEntryMaker(kEntryID, &Make);
}

// Position 0 gives 250, 0.5 gives 250 + 1875 = 2125 and 1 gives 4000. Rounding instead of cutting
// off keeps a delay intact on its way through PositionForDelay: 1000 becomes 0.2 and comes back as
// 1000, even if the float lies slightly beside 0.2. Neither function clamps.
int CPV3PrefStyleEntry::DelayForPosition(float position)
{
    return kMinDelay + int(std::lround(double(position) * kDelaySpan));
}

float CPV3PrefStyleEntry::PositionForDelay(int delay)
{
    return float(delay - kMinDelay) / float(kDelaySpan);
}

// --- Building ------------------------------------------------------------------------------

int CPV3PrefStyleEntry::LocalSetup(int)
{
    CWidget* content = m_pContent;
    if (!content)
        return kErrCreateObject;
    // The first builder that reports an error ends the setup. The toggles and wells leave out what
    // cannot be made and report success, so in practice the swatch view decides.
    for (auto build : {&CPV3PrefStyleEntry::BuildToggles, &CPV3PrefStyleEntry::BuildWells,
                       &CPV3PrefStyleEntry::BuildSwatchView})
        if (const int rc = (this->*build)(content))
            return rc;
    return kErrNone;
}

int CPV3PrefStyleEntry::BuildToggles(CWidget* content)
{
    // The rows start at 10, 38, 66 and 94, which leaves y at 122, the top of the slider. One
    // number serves as widget ID, control ID and the ID of the caption string.
    float y = 10;
    for (int32_t id : {kSounds, kAnimation, kMenuButtons, kHighResolution}) {
        CWidget* row = CPV4ToggleControl::PlaceRow(content, uint32_t(id), AppString(uint32_t(id)), kLeft, y, kWidth,
                                                   kRow, 13);
        y += kRow + kGap;
        auto toggle = std::make_unique<CPV4ToggleControl>();
        // A switch that cannot be made is left out.
        if (row && toggle->SetupRoot(row, this, 0, id) == kErrNone) {
            toggle->SetString(AppString(uint32_t(id)), 0, 0);
            Adopt(std::move(toggle));
        }
    }
    CWidget* slider = PlaceWidget<CWidget>(content, uint32_t(kTooltipDelay), kLeft, kSliderTop, kWidth, kRow);
    // The creator is passed to SetupRoot as an address in an integer, so it has to stay alive
    // until that call returns.
    CPV4SliderCreator creator(-1, 0, 0, 0.2f, 4.0f, 1);
    creator.m_sLabel = AppString(kStrDelayLabel);
    creator.m_sUnit = TextOf(u" s");
    auto control = std::make_unique<CPV4Slider>();
    if (slider && CPV4Slider::BuildWidgets(slider) == kErrNone &&
        control->SetupRoot(slider, this, int64_t(intptr_t(&creator)), kTooltipDelay) == kErrNone)
        Adopt(std::move(control));
    return kErrNone;
}

int CPV3PrefStyleEntry::BuildWells(CWidget* content)
{
    // Two columns of 165 with 10 between them: the first starts at 14, the second at 189, and it
    // ends at 354, the right edge of the rows above.
    const float half = (kWidth - 10) / 2;
    float x = kLeft;
    for (int32_t id : {kWorkspaceWell, kTintWell}) {
        CWidget* row = PlaceWidget<CWidget>(content, uint32_t(id), x, kWellsTop, half, kRow);
        auto well = std::make_unique<CPV5SampleControl>();
        if (row && CPV5SampleControl::BuildWidgets(row, 0) == kErrNone &&
            well->SetupRoot(row, this, 0, id) == kErrNone)
            Adopt(std::move(well));
        x += half + 10;
    }
    x = kLeft;
    for (auto [id, caption] : {std::pair{kTintMenuButton, kStrTintsCaption}, std::pair{kWorkspaceDefault, kStrDefaultCaption}}) {
        CRoRectWidget* box = PlaceButton(content, uint32_t(id), x, kButtonsTop, half, kRow, 6, CPixel(0xFFF0F0F0));
        auto button = std::make_unique<CPV3PushButton>();
        if (box && button->SetupRoot(box, this, int64_t(caption), id) == kErrNone)
            Adopt(std::move(button));
        x += half + 10;
    }
    return kErrNone;
}

int CPV3PrefStyleEntry::BuildSwatchView(CWidget* content)
{
    // The content sits one unit inside the box on each side, 338 by 148, which leaves the border
    // visible.
    m_pSwatchView = PlaceRoundedBox(content, uint32_t(kSwatchView), kLeft, kViewTop, kWidth, kViewHeight, 0,
                                    CPixel(0xFFFFFFFF), 0xFFB4B4B4);
    m_pSwatchContent = m_pSwatchView ? PlaceWidget<CWidget>(m_pSwatchView, uint32_t(kSwatchContent), 1, 1,
                                                            kWidth - 2, kViewHeight - 2)
                                     : nullptr;
    if (!m_pSwatchContent)
        return kErrCreateObject;
    // The separator starts hidden, and PositionSwatchListContents shows it when there is something
    // on both sides. The list works without it, so failing to make it is no error.
    if (CWidget* line = PlaceRoundedBox(m_pSwatchContent, uint32_t(kSeparator), 0, 0, kWidth - 2, 1, 0,
                                        CPixel(0xFFB4B4B4)))
        line->SetVisibility(0, 0);
    return kErrNone;
}

// --- Values --------------------------------------------------------------------------------

float CPV3PrefStyleEntry::ControlValue(int32_t id) const
{
    // The control writes its value through the address passed as an integer. A control that was
    // left out reads as 0, the same as a switch that is off, so callers that must tell the two
    // apart check Control first.
    float value = 0;
    if (CPV2Control* control = Control(id))
        (void)control->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&value)), 0);
    return value;
}

void CPV3PrefStyleEntry::SetControlValue(int32_t id, float value)
{
    if (CPV2Control* control = Control(id))
        (void)control->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&value)), 1);
}

// The well is kept opaque: 0x00D3FF4C is stored as 0xFFD3FF4C. The member is set first because the
// control is given its address, and it is set even when there is no control.
void CPV3PrefStyleEntry::SetTintWell(CPixel colour)
{
    m_TintWell = CPixel(colour.m_nValue | 0xFF000000u);
    if (CPV2Control* well = Control(kTintWell))
        (void)well->ProcessData(CPV5SampleControl::kDataSampleColour, this, int64_t(intptr_t(&m_TintWell)), 1);
}

void CPV3PrefStyleEntry::SetWorkspaceWell(CPixel colour)
{
    m_WorkspaceWell = CPixel(colour.m_nValue | 0xFF000000u);
    if (CPV2Control* well = Control(kWorkspaceWell))
        (void)well->ProcessData(CPV5SampleControl::kDataSampleColour, this, int64_t(intptr_t(&m_WorkspaceWell)), 1);
}

// Settings whose source cannot be reached leave their controls as they are. The workspace well,
// for instance, keeps its colour when the backbone does not answer.
int CPV3PrefStyleEntry::PrepareForShow()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (ui) {
        SetControlValue(kSounds, ui->InterfaceSounds() ? 1.0f : 0.0f);
        SetControlValue(kAnimation, ui->AnimatePanes() ? 1.0f : 0.0f);
        SetControlValue(kTooltipDelay, PositionForDelay(ui->TooltipDelay()));
        SetTintWell(ui->StyleColour());
    }
    SetControlValue(kMenuButtons, CPV3MenuManager::ShowMenuBarMenus() ? 1.0f : 0.0f);
    SetControlValue(kHighResolution, app && app->HighResDisplay() ? 1.0f : 0.0f);
    uint32_t workspace = kDefaultWorkspace;
    if (GetBackboneData(kDataWorkspaceColour, &workspace, sizeof workspace) == kErrNone)
        SetWorkspaceWell(CPixel(workspace));
    return UpdateSwatchList(0);
}

int CPV3PrefStyleEntry::ApplyChanges()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (ui) {
        ui->SetInterfaceSounds(ControlValue(kSounds) != 0.0f);
        ui->SetAnimatePanes(ControlValue(kAnimation) != 0.0f);
    }
    // The menu switch is stored only when it differs from the present state, so that the restart
    // notice appears for a real change.
    const int32_t menus = ControlValue(kMenuButtons) != 0.0f ? 1 : 0;
    if (menus != CPV3MenuManager::ShowMenuBarMenus() && m_pPane) {
        CPV3MenuManager::SetShowMenuBarMenus(menus);
        m_pPane->SetRestartNotice();
    }
    const int highRes = ControlValue(kHighResolution) != 0.0f ? 1 : 0;
    if (app && ui && highRes != (app->HighResDisplay() ? 1 : 0)) {
        ui->SetUseScreenScale(highRes);
        if (m_pPane)
            m_pPane->SetRestartNotice();
    }
    // Without this check a missing slider would read as position 0 and set the shortest delay,
    // 250.
    if (ui && Control(kTooltipDelay))
        ui->SetTooltipDelay(DelayForPosition(ControlValue(kTooltipDelay)));
    // The present colour is fetched first, so nothing is sent when the backbone has none to give
    // or when the well still matches it. The comparison takes in the alpha byte.
    uint32_t workspace = 0;
    if (GetBackboneData(kDataWorkspaceColour, &workspace, sizeof workspace) == kErrNone &&
        workspace != m_WorkspaceWell.m_nValue) {
        workspace = m_WorkspaceWell.m_nValue;
        (void)SetBackboneData(kDataWorkspaceColour, &workspace, sizeof workspace);
    }
    if (ui && ui->StyleColour() != m_TintWell) {
        uint32_t tint = m_TintWell.m_nValue;
        (void)SetUIData(ZER3AVAzoride::kDataStyleColour, &tint, sizeof tint);
    }
    // The custom tints: written whole, or the file deleted when there are none.
    gCFolderRef folder;
    // When the folder or the file reference cannot be had, the settings above still count as
    // applied and the tints are not saved.
    gCFRef file;
    if (TintFolder(1, folder) != kErrNone || !folder.Exists() ||
        folder.GetFileRef(AppString(kStrTintFile), file) != kErrNone)
        return kErrNone;
    if (m_aCustomSwatches.empty())
        return gCFileIO::Verify(file) ? gCFileIO::FileDelete(file) : int(kErrNone);
    // The swatches are put together in memory first, so an error at that stage leaves the file on
    // disk untouched.
    gCMemFile bytes;
    const int rc = CPV3SwatchManager::WriteSwatchFile(bytes, CustomSwatches());
    return rc ? rc : gCFileIO::SaveMemFile(&bytes, &file);
}

CPV3SwatchManager::SwatchSet CPV3PrefStyleEntry::CustomSwatches() const
{
    CPV3SwatchManager::SwatchSet swatches;
    for (const SSwatch& swatch : m_aCustomSwatches) {
        // Each swatch is saved as a fresh global one that takes over the colour and a name that is
        // not empty. The UID of the listed swatch is not carried along.
        CPV3SwatchInfo saved(CPV3SwatchManager::kGlobal, -1);
        saved.m_Colour = swatch.m_Info.m_Colour;
        if (swatch.m_Info.m_Name.Length() > 0)
            saved.m_Name = swatch.m_Info.m_Name;
        if (swatches.Add(saved) != kErrNone)
            break;
    }
    return swatches;
}

// --- The tint list ---------------------------------------------------------------------------

int CPV3PrefStyleEntry::TintFolder(int custom, gCFolderRef& folder)
{
    // The string list holds both folder names: item 0 is the application's relative folder, item 1
    // is added to the user's application data folder.
    if (!custom)
        return folder.SetRelativeReference(AppString(kStrTintFolder, 0), 0);
    if (const int rc = CPV3FileLocationManager::GetPictovaAppDataFolder(&folder))
        return rc;
    return folder.AddFolderToPath(AppString(kStrTintFolder, 1));
}

// The built-in tints are read while their list is empty, so once loaded they stay. The custom ones
// are dropped and read again each time, which also discards custom tints not yet applied.
int CPV3PrefStyleEntry::UpdateSwatchList(int redraw)
{
    const auto load = [this](int custom) {
        gCFolderRef folder;
        gCFRef file;
        if (TintFolder(custom, folder) != kErrNone)
            return;
        // The user's folder is created here because ApplyChanges saves the tints only into a
        // folder that exists.
        if (custom && !folder.Exists())
            (void)folder.Create();
        if (folder.GetFileRef(AppString(kStrTintFile), file) != kErrNone || !gCFileIO::Verify(file))
            return;
        gCMemFile bytes;
        CPV3SwatchManager::SwatchSet swatches;
        // The size limit is tested before parsing. A file that cannot be loaded or read adds
        // nothing to the list, and the caller is not told.
        if (gCFileIO::LoadMemFile(bytes, &file) != kErrNone || bytes.Length() > CPV3SwatchManager::kMaxFileBytes ||
            CPV3SwatchManager::ReadSwatchFile(bytes, 0, swatches) != kErrNone)
            return;
        for (int i = 0; i < swatches.GetSize(); ++i)
            (void)AddSwatchWidget(swatches[i], custom ? 0 : 1);
    };
    if (m_aTintSwatches.empty())
        load(0);
    (void)ClearCustomSwatches(0);
    load(1);
    return PositionSwatchListContents(redraw);
}

// Adds a row at the top of the content, whatever the list holds already, so
// PositionSwatchListContents must run afterwards to stack the rows. The row's widget keeps the
// swatch's UID in user data slot 0, where the button handlers look it up.
int CPV3PrefStyleEntry::AddSwatchWidget(const CPV3SwatchInfo& swatch, int builtIn)
{
    if (!m_pSwatchContent)
        return kErrCreateObject;
    const float width = kWidth - 2;
    CWidget* widget = Pressable(PlaceRoundedBox(m_pSwatchContent, uint32_t(kSwatch), 0, 0, width, kSwatchRow, 0,
                                                CPixel(0xFFFFFFFF)));
    if (!widget)
        return kErrCreateObject;
    (void)widget->SetUserData(0, uint64_t(uint32_t(swatch.m_nUID)));
    // The chip is centred in the row: (24 - 16) / 2 leaves 4 units above and below it. Its colour
    // is shown opaque whatever alpha the swatch has.
    if (CRoRectWidget* chip = PlaceRoundedBox(widget, uint32_t(kSwatchChip), 6, (kSwatchRow - kChip) / 2, kChip, kChip,
                                              3, CPixel(swatch.m_Colour.m_nValue | 0xFF000000u), 0xFF787878))
        chip->SetActive(0);
    // The placeholder for unnamed swatches is shown as an empty label.
    const gCString name = CPV3SwatchInfo::IsUnnamed(swatch.m_Name) ? gCString() : swatch.m_Name;
    if (CTxWidget* label = PlaceTextLabel(widget, uint32_t(kSwatchLabel), name, 30, 0, width - 36, kSwatchRow, 12)) {
        label->SetActive(0);
        (void)label->SetOpacity(220, 0);
    }
    SSwatch entry{std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton), widget, swatch};
    // The content owns the widget, so if the button fails the row has to be taken out again by
    // hand, or it would stay on view without a list entry.
    if (!entry.m_pButton || entry.m_pButton->SetupRoot(widget, this, 0, kSwatch) != kErrNone) {
        (void)m_pSwatchContent->RemoveChild(widget, 0);
        return kErrCreateObject;
    }
    (builtIn ? m_aTintSwatches : m_aCustomSwatches).push_back(std::move(entry));
    return kErrNone;
}

// With two built-in and three custom tints the rows lie at 0 and 24, the separator at 48 and the
// custom rows at 49, 73 and 97. They end at 121, so the content keeps its least height of 148.
// With five custom tints it grows to 169.
int CPV3PrefStyleEntry::PositionSwatchListContents(int redraw)
{
    if (!m_pSwatchContent)
        return kErrNone;
    float y = 0;
    const auto stack = [&y](std::vector<SSwatch>& list) {
        for (SSwatch& swatch : list) {
            swatch.m_pWidget->Positioner().m_rY = y;
            swatch.m_pWidget->RecalcSizePosition(0);
            y += kSwatchRow;
        }
    };
    stack(m_aTintSwatches);
    CWidget* separator = m_pSwatchContent->FindByID(uint32_t(kSeparator));
    const bool both = !m_aTintSwatches.empty() && !m_aCustomSwatches.empty();
    if (separator) {
        separator->SetVisibility(both ? 1 : 0, 0);
        separator->Positioner().m_rY = y;
        separator->RecalcSizePosition(0);
    }
    y += both ? 1 : 0;
    stack(m_aCustomSwatches);
    m_pSwatchContent->Positioner().m_rHeight = std::max(y, kViewHeight - 2);
    m_pSwatchContent->RecalcSizePosition(0);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

// Searches the built-in list first, so a built-in tint wins if both lists hold the same UID. The
// builtIn result is written only on a match. The pointer is good until a swatch is added to or
// removed from that list.
CPV3PrefStyleEntry::SSwatch* CPV3PrefStyleEntry::SwatchByUID(int32_t uid, int* builtIn)
{
    for (int list = 1; list >= 0; --list)
        for (SSwatch& swatch : list ? m_aTintSwatches : m_aCustomSwatches)
            if (swatch.m_Info.m_nUID == uid) {
                if (builtIn)
                    *builtIn = list;
                return &swatch;
            }
    return nullptr;
}

// The index must lie within the list. The button goes before the widget it was set up on, and the
// entry last because both are reached through it.
void CPV3PrefStyleEntry::RemoveSwatch(std::vector<SSwatch>& list, size_t index)
{
    SSwatch& swatch = list[index];
    swatch.m_pButton.reset();
    if (m_pSwatchContent)
        (void)m_pSwatchContent->RemoveChild(swatch.m_pWidget, 0);
    list.erase(list.begin() + long(index));
}

// Returning straight after the removal keeps the loop from running on over shifted entries. A UID
// that is not in the list changes nothing and is no error.
int CPV3PrefStyleEntry::RemoveCustomSwatch(int32_t uid, int redraw)
{
    for (size_t i = 0; i < m_aCustomSwatches.size(); ++i)
        if (m_aCustomSwatches[i].m_Info.m_nUID == uid) {
            RemoveSwatch(m_aCustomSwatches, i);
            return PositionSwatchListContents(redraw);
        }
    return kErrNone;
}

int CPV3PrefStyleEntry::ClearCustomSwatches(int redraw)
{
    // Taking entries from the end spares moving the rest forward. The rows are laid out again even
    // if there was nothing to remove.
    while (!m_aCustomSwatches.empty())
        RemoveSwatch(m_aCustomSwatches, m_aCustomSwatches.size() - 1);
    return PositionSwatchListContents(redraw);
}

// Runs in two steps. Without a name it opens the prompt, whose answer reaches ProcessLocalData and
// calls this again with the name. The colour is taken from the well in that second call, and the
// new tint reaches the file with ApplyChanges.
int CPV3PrefStyleEntry::AddCustomTint(const gCString* name)
{
    if (name) {
        CPV3SwatchInfo swatch(CPV3SwatchManager::kGlobal, -1);
        swatch.m_Colour = m_TintWell;
        // An empty answer is stored as the placeholder name, which AddSwatchWidget then leaves off
        // the label.
        swatch.m_Name = name->Length() ? *name : CPV3SwatchInfo::Unnamed();
        const int rc = AddSwatchWidget(swatch, 0);
        (void)PositionSwatchListContents(1);
        return rc;
    }
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CAppBase* app = CAppBase::m_pApp;
    if (!ui || !app)
        return kErrNone;
    CPV3StringPromptSetup setup(int32_t(kStrNamePrompt), app->CursorLoc(), AppString(kStrNewName),
                                CPV3StringPromptSetup::kText, gCString(), -1, 0);
    return ui->ExecuteCommand(kCmdStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}

// --- Input ---------------------------------------------------------------------------------

int CPV3PrefStyleEntry::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    // A well reports its new colour here. The owner and the control ID decide which member takes
    // it, and the control is not written back to, unlike in SetTintWell. The data pointer is read
    // as a gCCmdTarget, so senders must pass it as that type.
    if (id == CPV5SampleControl::kDataSampleColour && set && value) {
        const auto* well = dynamic_cast<const CPV2Control*>(static_cast<const gCCmdTarget*>(data));
        const CPixel colour = *reinterpret_cast<const CPixel*>(intptr_t(value));
        if (well && well->Owner() == this && well->ControlID() == kTintWell)
            m_TintWell = CPixel(colour.m_nValue | 0xFF000000u);
        else if (well && well->Owner() == this && well->ControlID() == kWorkspaceWell)
            m_WorkspaceWell = CPixel(colour.m_nValue | 0xFF000000u);
        return kErrNone;
    }
    if (id == kDataPromptText && value &&
        dynamic_cast<const CStringPrompt*>(static_cast<const gCCmdTarget*>(data)))
        return AddCustomTint(reinterpret_cast<const gCString*>(intptr_t(value)));
    return kErrNone;
}

int CPV3PrefStyleEntry::HandleLocalButton(CPV2Control* control, int64_t)
{
    switch (control->ControlID()) {
    case kSwatch:
        // The rows share one control ID, so the UID in the widget's user data tells them apart. A
        // signed UID survives the unsigned storage: -1 is kept as 0xFFFFFFFF and cast back to -1.
        if (const SSwatch* swatch = SwatchByUID(int32_t(control->Widget()->GetUserData(0)), nullptr))
            SetTintWell(swatch->m_Info.m_Colour);
        return kErrHandled;
    case kWorkspaceDefault:
        SetWorkspaceWell(CPixel(kDefaultWorkspace));
        return kErrHandled;
    case kTintMenuButton: {
        CTextList* list = CTextList::CreateSharedFromRes(kTintMenu);
        if (!list || !control->Widget())
            return kErrHandled;
        CPV3MenuInfo info;
        info.m_pTextList = list;
        info.m_nMenuID = uint32_t(kTintMenu);
        // Clearing is greyed out while there are no custom tints to clear.
        if (m_aCustomSwatches.empty())
            info.m_aDisabled.push_back(kItemClearTints);
        info.m_ptAt = CPV5Pane::MenuPointAt(control->Widget(), gCPoint{control->Widget()->Width(), 0});
        (void)CPV3MenuManager::DoPopupMenu(&info, this);
        return kErrHandled;
    }
    default:
        return kErrNone;
    }
}

int CPV3PrefStyleEntry::HandleLocalRButton(CPV2Control* control, int64_t)
{
    if (control->ControlID() != kSwatch)
        return kErrNone;
    // SwatchByUID has to run before builtIn is tested, as it does in the condition below, because
    // it sets the value on a match.
    int builtIn = 1;
    const int32_t uid = int32_t(control->Widget()->GetUserData(0));
    CTextList* list = CTextList::CreateSharedFromRes(kSwatchMenu);
    // Only the user's own tints can be removed.
    if (!SwatchByUID(uid, &builtIn) || builtIn || !list)
        return kErrHandled;
    // The menu's answer carries just the menu and item IDs, so the swatch it was opened for is
    // remembered before the menu appears.
    m_nMenuSwatch = uid;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kSwatchMenu);
    info.m_ptAt = CPV5Pane::MenuPointAt(control->Widget(), gCPoint{control->Widget()->Width(), 0});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV3PrefStyleEntry::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    // The remembered UID is taken and reset to -1 in one step, so one menu choice cannot act on
    // the swatch of an earlier one. The item is not looked at: a choice from this menu removes the
    // tint.
    if (int32_t(menuID) == kSwatchMenu) {
        (void)RemoveCustomSwatch(std::exchange(m_nMenuSwatch, -1), 1);
        return kErrHandled;
    }
    if (int32_t(menuID) != kTintMenu)
        return kErrNone;
    // The item constants lie above the signed range and were cast to int32_t, so 3000000442 is
    // compared as -1294966854. The ID needs the same cast to match.
    switch (int32_t(itemID)) {
    case kItemDefaultTint:
        SetTintWell(CPixel(kDefaultTint));
        break;
    case kItemAddTint:
        (void)AddCustomTint(nullptr);
        break;
    case kItemPaintingColour: {
        uint32_t colour = 0;
        // The well keeps its colour if the backbone cannot give one.
        if (GetBackboneData(kDataCurrentPixel, &colour, sizeof colour) == kErrNone)
            SetTintWell(CPixel(colour));
        break;
    }
    // This empties the list on screen. The file is deleted when ApplyChanges finds the list empty.
    case kItemClearTints:
        (void)ClearCustomSwatches(1);
        break;
    default:
        break;
    }
    return kErrHandled;
}
