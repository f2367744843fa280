/*
 * Supplies what the resource pane needs for actions: tiles with a play button, a record button in
 * the top bar, and the enabling of both by the script's state. GetWidgetForObject builds a tile
 * and keeps its play control in m_aPlayButtons, the list that the state and tint updates walk and
 * that the page cleanup empties. A press on a play button leads through HandleLocalButton to
 * PlayAction, while the record button only issues a command. ProcessLocalData refreshes the
 * buttons when the script state changes and rescans when another painting becomes active.
 */
#include "script/CPV6ActionsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCollection.h"
#include "script/CScriptManager.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>

CPV6ActionsPane::CPV6ActionsPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fToolboxItems = 1;
    m_fTitlebarMenu = 1;
}

CPV6ActionsPane::~CPV6ActionsPane() = default;

// Only the listed states block playing and recording. Every other value falls to the default and
// allows both, so a new state that must block needs its own case here.
int CPV6ActionsPane::ActiveInState(int32_t state)
{
    switch (state) {
    case CScriptManager::eScriptRecording:
    case CScriptManager::eScriptPlaying:
    case CScriptManager::eScriptPlayPaused:
    case CScriptManager::eScriptWaitInput:
    case CScriptManager::eScriptWaitResumeClick:
    case CScriptManager::eScriptWaitSampleMouse: return 0;
    default: return 1;
    }
}

// Asks for the active manager on each call, so the result follows the active painting and is null
// when there is no manager.
CPV3ResourceCollection* CPV6ActionsPane::Collection()
{
    CScriptManager* manager = CScriptManager::Active();
    return manager ? manager->Actions() : nullptr;
}

int CPV6ActionsPane::SetupCustomControls()
{
    // The pointer owns the button until the top bar has taken it: a failed AddButtonToTopBar
    // deletes it on return, and release() comes only after success.
    std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(kRecordButton), nullptr, nullptr, 1.0f));
    if (!button || !Content())
        return kErrCreateObject;
    if (const int rc = AddButtonToTopBar(button.get(), int32_t(kRecordButton), int64_t(kStrRecord)))
        return rc;
    (void)button.release();
    return kErrNone;
}

// The controls refer to widgets of the page's tiles, so they must go when the page does.
int CPV6ActionsPane::DoLocalPageCleanup()
{
    m_aPlayButtons.clear();
    return kErrNone;
}

int CPV6ActionsPane::UpdateLocalPageButtonStates()
{
    const CScriptManager* manager = CScriptManager::Active();
    if (!manager)
        return kErrHandled;
    // Recording also needs a collection to store into, so the record button has that second
    // condition. The play buttons exist only on tiles, which are not made without a collection.
    const int active = ActiveInState(int32_t(manager->State()));
    if (CPV3Control* record = GetControl(int32_t(kRecordButton)))
        (void)record->SetActive(active && Collection() ? 1 : 0, 1, 0);
    for (const auto& play : m_aPlayButtons)
        (void)play->SetActive(active, 1, 0);
    return kErrNone;
}

CWidget* CPV6ActionsPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    if (!Collection() || !pageContent)
        return nullptr;
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kTile), nullptr, nullptr, 1.0f));
    // Until AddChild succeeds the tile is deleted on return; afterwards the page has it, and
    // release() prevents a second delete.
    if (!tile || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = tile.release();
    const auto& items = Items();
    if (auto* name = dynamic_cast<CTxWidget*>(made->FindByID(kTileName))) {
        // With an index out of range or an empty item the tile is still made and keeps the text
        // from its resource.
        if (index >= 0 && index < int(items.size()) && items[size_t(index)])
            (void)name->SetText(items[size_t(index)]->FileName(), 0, 0);
        (void)CPV5Label::FitTextToWidget(name, -1.0f, kLeastNameSize, 0);
    }
    CWidget* playWidget = made->FindByID(kPlayButton);
    auto play = std::make_unique<CPV3PushButton>();
    if (playWidget && play->SetupRoot(playWidget, this, int64_t(kStrPlay), int32_t(kPlayButton)) == kErrNone) {
        // The state is applied here as well because UpdateLocalPageButtonStates reaches only
        // buttons already in the list, and this one joins it afterwards.
        const CScriptManager* manager = CScriptManager::Active();
        (void)play->SetActive(manager && ActiveInState(int32_t(manager->State())), 0, 0);
        m_aPlayButtons.push_back(std::move(play));
    }
    return made;
}

// Checks the script state and the index again on the press itself. It returns kErrNone when
// nothing was tried and kErrHandled once the load was requested, whatever that load returned.
int CPV6ActionsPane::PlayAction(int index)
{
    const auto& items = Items();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CScriptManager* manager = CScriptManager::Active();
    if (!ui || !manager || !ActiveInState(int32_t(manager->State())) || index < 0 || index >= int(items.size()) ||
        !items[size_t(index)])
        return kErrNone;
    // A copy: the playback may rebuild the page.
    const gCFRef action = *items[size_t(index)];
    (void)ui->DoLoadScript(&action, 0);
    return kErrHandled;
}

int CPV6ActionsPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    switch (widget->ResourceID()) {
    case kPlayButton: {
        // The item's index sits in user data slot 0 of the tile, not of the button. This relies on
        // the button being a direct child of the tile; a container between them would be read
        // instead.
        CWidget* tile = widget->Parent();
        return tile ? PlayAction(int(tile->GetUserData(0))) : int(kErrNone);
    }
    case kRecordButton:
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdRecordNewAction, 0, ui, ECommandOrigin::kUser);
        return kErrHandled;
    default: return kErrNone;
    }
}

int CPV6ActionsPane::HandleLocalRButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (widget && widget->ResourceID() == kTile)
        return DoEditMenuForObject(int(widget->GetUserData(0)));
    return kErrNone;
}

int CPV6ActionsPane::SetStateForTitlebarMenuItems(CPV3MenuInfo& info)
{
    if (!Collection())
        info.m_aDisabled.push_back(int32_t(kCmdManageActions));
    return kErrNone;
}

int CPV6ActionsPane::UpdateDerivedResourcePanelStyle(CPixel tint)
{
    // Buttons without a widget or without a gradient effect at this place are passed over and keep
    // their look.
    for (const auto& play : m_aPlayButtons)
        if (CWidget* widget = play->Widget())
            if (auto* highlight = dynamic_cast<CWidgetEffectGradient*>(widget->EffectBetween(1)))
                CPV3PushButton::UpdateButtonHighlightForColour(highlight, tint);
    return kErrNone;
}

void CPV6ActionsPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (auto* name = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(kTileName)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(name, mode, 0);
}

// The two messages handled here end here; all others go on to the base class.
int CPV6ActionsPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Each painting's script keeps its own collection of the same folders:
    // the pane lists the active one's.
    if (id == kDataActiveDocument) {
        (void)ForceRescan(1);
        return kErrNone;
    }
    if (id == CScriptManager::kDataScriptState) {
        (void)UpdateLocalPageButtonStates();
        if (Content())
            Content()->InvalidateTotal(1);
        return kErrNone;
    }
    return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
}
