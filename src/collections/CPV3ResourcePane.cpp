// The resource pane's set-up, showing and hiding, the pick reported to a
// modal pane's target, and its answers to the interface's data.
#include "collections/CPV3ResourcePane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3ResourceCollection.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

// Runs the resource pane from set-up to hiding. LocalSetup finds the widgets and attaches scroll
// bars and buttons, PrepareForShow chooses the item or group to display, PrepareForHide reports a
// modal pick to the target, and DoPostHideOperations drops the items. Clicks on group buttons,
// choices in the group popup and requests from the interface lead to SelectGroup, which works with
// m_nCurrentGroup. A temporary hide and show skips most of this, so that the pane comes back as it
// was.
CPV3ResourcePane::CPV3ResourcePane()
{
    m_nPanelID = kPanelID;
    m_fResizable = 1;
    m_nMinContentHeight = kMinHeight;
    // Made once by the panel factory and kept: hiding keeps the pane.
    m_fDestroyOnHide = 0;
}

CPV3ResourcePane::~CPV3ResourcePane() = default;

CPixel CPV3ResourcePane::Tint() const
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->StyleColour() : CPixel(kGreyButton);
}

int CPV3ResourcePane::LightingMode() const
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->LightingMode() : 0;
}

// The base widgets come first, then the tabs, scroll bars and buttons, then the fixed groups and
// the custom controls. The colour is applied last, when the controls it may touch exist.
int CPV3ResourcePane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    CWidget* column = content ? content->FindByID(kGroupColumn) : nullptr;
    m_pGroupListHolder = column ? column->FindByID(kGroupListHolder) : nullptr;
    m_pGroupListContent = column ? column->FindByID(kGroupListContent) : nullptr;
    m_pPageArea = content ? content->FindByID(kPageArea) : nullptr;
    m_pPageContent = m_pPageArea ? m_pPageArea->FindByID(kPageContent) : nullptr;
    // These five widgets are required. The scroll bars, the empty-page text and the create button
    // may be absent from a layout, and set-up goes on without them.
    if (!column || !m_pGroupListHolder || !m_pGroupListContent || !m_pPageArea || !m_pPageContent)
        return kErrResourceNotFound;
    // The category list and its bar make room for the view tabs above them.
    const int tabs = SetupViewTabs(column) && m_pViewTabs ? m_pViewTabs->Widget()->UIHeight() : -1;
    // tabs is -1 when there are no view tabs; part is then null and neither height changes.
    for (auto [id, gap] : {std::pair{kGroupListHolder, 11}, std::pair{kGroupScrollBar, 10}})
        if (CWidget* part = tabs >= 0 ? column->FindByID(id) : nullptr) {
            // With tabs 24 high, the list's m_rHeight goes up by 35 and the scroll bar's by 34.
            part->Positioner().m_rHeight += float(tabs + gap);
            (void)part->RecalcSizePosition(0);
        }
    if (CWidget* bar = column->FindByID(kGroupScrollBar)) {
        m_pGroupScrollBar = AddScroller(bar, int32_t(kGroupScrollBar), m_pGroupListHolder, m_pGroupListContent, 0);
        // A missing bar is accepted, but a bar that cannot be given its scroller fails the set-up.
        if (!m_pGroupScrollBar)
            return kErrCreateObject;
    }
    if (CWidget* bar = content->FindByID(kPageScrollBar)) {
        m_pPageScrollBar = AddScroller(bar, int32_t(kPageScrollBar), m_pPageArea, m_pPageContent, 0);
        if (!m_pPageScrollBar)
            return kErrCreateObject;
    }
    if (auto* empty = dynamic_cast<CTxWidget*>(m_pPageArea->FindByID(kEmptyPageText)))
        (void)empty->SetText(AppString(kStrEmptyPage, 0) + TextOf(u"\n") + AppString(kStrEmptyPage, 1), 0, 0);
    // If no button can be attached, the widget is hidden so that it doesn't sit there without a
    // control.
    if (CWidget* create = content->FindByID(kCreateCategoryButton))
        if (!AddPushButton(create, -1, 0, 0, -1))
            (void)create->SetVisibility(0, 0);
    if (const int rc = SetupFixedGroups())
        return rc;
    if (const int rc = SetupCustomControls())
        return rc;
    (void)UpdateDerivedResourcePanelStyle(Tint());
    return kErrNone;
}

int CPV3ResourcePane::AddButtonToTopBar(CWidget* widget, int32_t controlID, int64_t data)
{
    if (!widget)
        return kErrBadParam;
    CWidget* bar = Content() ? Content()->FindByID(kTopBar) : nullptr;
    if (!bar)
        return kErrCreateObject;
    // A widget that already has a parent must be moved over; a loose one is simply added.
    const int moved = widget->Parent() ? widget->ReparentWidget(bar, 0) : bar->AddChild(widget, 0);
    if (moved != kErrNone)
        return kErrCreateObject;
    auto button = std::make_unique<CPV3PushButton>();
    if (button->SetupRoot(widget, this, data, controlID) != kErrNone)
        return kErrCreateObject;
    // Adopt takes over the button; the local pointer is empty afterwards.
    return Adopt(std::move(button)) ? int(kErrNone) : int(kErrCreateObject);
}

// Stores the reference, then lets the derived pane follow. An empty path clears the pick.
void CPV3ResourcePane::SetModalObjectRef(const gCString& path)
{
    (void)m_ModalObjectRef.SetReference(path);
    LocalSetModalObjectRef(path);
}

// Leaves *pOut unchanged when the displayed group is not a category, so the caller should set a
// default first. It goes by m_nDisplayedGroup, not m_nCurrentGroup.
void CPV3ResourcePane::FolderForCurrentGroup(gCFolderRef* pOut)
{
    CPV3ResourceCollection* collection = Collection();
    CPV3ResourceCategory* category =
        collection && pOut && m_nDisplayedGroup >= kFirstCategoryGroup ? collection->CategoryByUID(m_nDisplayedGroup)
                                                                       : nullptr;
    if (!category)
        return;
    // A synonym folder takes precedence over the category's own folder.
    if (const gCFolderRef* synonym = category->CategorySynonym(0))
        *pOut = *synonym;
    else if (category->Folder())
        *pOut = *category->Folder();
}

namespace {

const CResourcePaneOpenParams* OpenParams(int64_t value)
{
    // A close result (1000, 1001), 0 and -1 are no record.
    if (value == 0 || value == -1 || value == CPV5Pane::kResultOK || value == CPV5Pane::kResultCancel)
        return nullptr;
    // Any other value is taken as the address of a record, so callers must not pass further codes
    // here, and the record must live until the call is over.
    return reinterpret_cast<const CResourcePaneOpenParams*>(intptr_t(value));
}

} // namespace

int CPV3ResourcePane::TemporaryShow(int animate, int redraw, int64_t, gCCmdTarget* target)
{
    // The record is on the stack, so its address is valid only until Show returns and must not be
    // kept.
    CResourcePaneOpenParams temporary;
    temporary.m_fTemporary = 1;
    return Show(animate, redraw, int64_t(intptr_t(&temporary)), target);
}

int CPV3ResourcePane::TemporaryHide(int animate, int redraw, int64_t)
{
    // The mark reaches DoPostHideOperations through the same value, which lets a pane that isn't
    // modal keep its items for the next temporary show.
    CResourcePaneOpenParams temporary;
    temporary.m_fTemporary = 1;
    return Hide(animate, redraw, int64_t(intptr_t(&temporary)));
}

int CPV3ResourcePane::PrepareForShow(int, int, int64_t value)
{
    // The old pick and the last clicked control are dropped even for a temporary show, so a pick
    // from an earlier round is not reported again.
    SetModalObjectRef(gCString());
    m_pLastClickedControl = nullptr;
    const CResourcePaneOpenParams* params = OpenParams(value);
    // A temporary show ends here: items, group and collapsed state stay as they were.
    if (params && params->m_fTemporary)
        return kErrNone;
    (void)ResetAnimations();
    m_aItems.clear();
    // Both names are needed to go straight to an item; with just one, the pane opens on a group as
    // usual.
    if (params && !params->m_sItemName.IsEmpty() && !params->m_sCategoryName.IsEmpty()) {
        if (params->m_nDisplayMode != kSharedView)
            (void)UpdateGroupList(0);
        (void)DisplayItem(params->m_sItemName, params->m_sCategoryName, params->m_nDisplayMode, 0);
    } else {
        (void)UpdateGroupList(0);
        CPV3ResourceCollection* collection = Collection();
        // The last category is kept by name, so it is looked up again for its present UID.
        const int32_t last = collection && !collection->LastCategory().IsEmpty()
                                 ? collection->CategoryUIDByName(collection->LastCategory())
                                 : -1;
        // Without a remembered category the pane returns to the group it had before.
        if (last >= 0)
            m_nCurrentGroup = last;
        (void)SelectGroup(m_nCurrentGroup, 0);
    }
    if (AlwaysCollapsed())
        (void)SetCollapsed(1, 0);
    return LocalPrepareForShow(value);
}

// Reports the pick only from a modal pane closed with OK, with a target and a picked file that
// passes the check. Otherwise it returns kErrNone and reports nothing.
int CPV3ResourcePane::PrepareForHide(int, int, int64_t value)
{
    CPV3ResourceCollection* collection = Collection();
    gCFRef* picked = ModalDataObject();
    if (!IsModal() || value != kResultOK || !Target() || !picked || !picked->IsValid() ||
        !gCFileIO::Verify(*picked))
        return kErrNone;
    // Recorded before the target hears of the pick, so a target that asks for the last category
    // gets the new one. Fixed groups are not remembered.
    if (collection && m_nCurrentGroup >= kFirstCategoryGroup)
        collection->SetLastCategoryByUID(m_nCurrentGroup);
    (void)Target()->ProcessData(kDataItemPicked, this, int64_t(intptr_t(picked)), 1);
    return kErrNone;
}

int CPV3ResourcePane::DoPostHideOperations(int64_t value)
{
    const CResourcePaneOpenParams* params = OpenParams(value);
    // Keeps the items for the temporary show that follows; a modal pane goes through the full
    // clean-up regardless.
    if (params && params->m_fTemporary && !IsModal())
        return kErrNone;
    // The keys go back to the painting the pane was shown over.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current(); ui && ui->MainBackdrop())
        ui->MainBackdrop()->SetFocus(0);
    m_aItems.clear();
    return kErrNone;
}

int CPV3ResourcePane::ForceRescan(int redraw)
{
    CPV3ResourceCollection* collection = Collection();
    if (!collection)
        return kErrNone;
    // The pick and the items go before the rescan, so nothing from the old listing is left over
    // when the collection is read anew.
    SetModalObjectRef(gCString());
    (void)ResetAnimations();
    m_aItems.clear();
    (void)collection->RescanCollection();
    (void)UpdateGroupList(0);
    // The former group may be gone after a rescan, so the pane falls back to the default group.
    m_nCurrentGroup = kGroupDefault;
    (void)SelectGroup(kGroupDefault, 0);
    if (redraw && Content())
        Content()->PassRedraw();
    return kErrNone;
}

int CPV3ResourcePane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    CPV3ResourceCollection* collection = Collection();
    if (id == kDataShowCategory) {
        // For this message size carries the category's UID, not a byte count. A hidden pane or an
        // unknown category ignores the request and still answers kErrNone.
        if (Visible() && collection && collection->CategoryByUID(int32_t(size))) {
            (void)UpdateGroupList(0);
            (void)SelectGroup(int(size), 1);
        }
        return kErrNone;
    }
    if (id == kDataRescan)
        return ForceRescan(1);
    if (id == ZER3AVAzoride::kDataAddCategory) {
        // The const is cast away because the answer is written back into the caller's request.
        AnswerCategoryRequest(const_cast<void*>(data));
        return kErrNone;
    }
    return ItemAnswers(id, data, size);
}

int CPV3ResourcePane::TriggerGroupAdd()
{
    // A command of 0 means that this pane offers no way to add categories.
    if (const uint32_t command = CategoryCommand())
        (void)CUICommandHost::Execute(command, nullptr, nullptr);
    return kErrNone;
}

void CPV3ResourcePane::AnswerCategoryRequest(void* data)
{
    auto* request = static_cast<ZER3AVAzoride::SCategoryRequest*>(data);
    CPV3ResourceCollection* collection = Collection();
    // Answers only a request that is still open, meaning its result is kErrHandled, and that names
    // this pane's own command. A request already answered or meant for another command keeps its
    // result.
    if (request && request->pName && request->nResult == kErrHandled && CategoryCommand() != 0 &&
        request->nCommand == CategoryCommand() && collection)
        request->nResult = collection->AddCategory(*request->pName, 1);
}

int CPV3ResourcePane::LocalUpdateRootForDockStateChange(int docked)
{
    // A pane marked as always collapsed stays so when it is undocked.
    return SetCollapsed(docked || AlwaysCollapsed() ? 1 : 0, 0);
}

int CPV3ResourcePane::ContentSizeChanged(gCPoint)
{
    // Either bar may be null, since a layout can do without them.
    for (CPV3ScrollBar* bar : {m_pGroupScrollBar, m_pPageScrollBar})
        if (bar)
            (void)bar->UpdateForSizeChange(0);
    return DerivedPanelContentsResize();
}

int CPV3ResourcePane::LocalResetAnimations()
{
    // Covers the category buttons; those in m_aFixedGroupButtons are not touched here.
    for (const auto& button : m_aGroupButtons) {
        (void)button->UnlockState();
        button->m_rRolloverOpacity = 90.0f;
        (void)button->ResetAnimations();
    }
    return kErrNone;
}

int CPV3ResourcePane::LocalUpdatePanelStyle(CPixel colour)
{
    // Both button lists share one loop; comparing the list's address tells GroupButtonColour
    // whether it is dealing with a fixed group.
    for (const auto* buttons : {&m_aGroupButtons, &m_aFixedGroupButtons})
        for (const auto& button : *buttons)
            if (auto* widget = dynamic_cast<CCoWidget*>(button->Widget()))
                widget->SetClientColour(GroupButtonColour(colour, buttons == &m_aFixedGroupButtons), 0);
    for (CPV3ScrollBar* bar : {m_pGroupScrollBar, m_pPageScrollBar})
        if (bar)
            (void)bar->UpdateCustomColourItems(colour, 0);
    // The tiles are highlighted again after the colour change.
    for (const auto& tile : m_aTileButtons)
        HighlightTile(tile->Widget());
    return UpdateDerivedResourcePanelStyle(colour);
}

int CPV3ResourcePane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    return control ? HandleLocalButtonDown(control) : int(kErrNone);
}

int CPV3ResourcePane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    // The derived pane gets the click first; kErrHandled from it ends the matter before the group
    // and create buttons are tried.
    if (HandleLocalButton(control) == kErrHandled)
        return kErrHandled;
    CWidget* widget = control->Widget();
    // The button's user data in slot 1 holds its group id. A group that could not be selected
    // leaves the click unhandled.
    if (widget && widget->ResourceID() == kGroupButton)
        return SelectGroup(int(widget->GetUserData(1)), 1) == kErrNone ? int(kErrHandled) : int(kErrNone);
    if (widget && widget->ResourceID() == kCreateCategoryButton) {
        (void)TriggerGroupAdd();
        return kErrHandled;
    }
    return kErrNone;
}

int CPV3ResourcePane::LocalButtonRightClicked(CPV3Control* control, gCPoint* point)
{
    if (!control)
        return kErrNone;
    // An item's menu opens where its tile was clicked.
    if (control->Widget())
        m_ptItemMenu = MenuPointAt(control->Widget(), point ? *point : gCPoint{0, 0});
    // The menu point is set before this call, so the derived pane's handler can open its menu
    // there. A click without a point counts as 0, 0 in the tile.
    return HandleLocalRButton(control);
}

int CPV3ResourcePane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    // The tabs hand over their index as a float; adding 0.5 before the cast rounds it, so 1.9
    // becomes 2 and not 1.
    if (control && control == m_pViewTabs) {
        (void)ViewTabChosen(int(value + 0.5f));
        return kErrHandled;
    }
    // Null for any control other than the group popup, which leaves the event unhandled below.
    CTextList* list = m_pGroupPopup && control == m_pGroupPopup ? m_pGroupPopup->List() : nullptr;
    const int index = int(value + 0.5f);
    // The value comes from the control, so it is checked against the list before its id is used as
    // the group to select.
    if (!list || index < 0 || index >= list->GetCount())
        return kErrNone;
    (void)SelectGroup(list->ID(index), 1);
    return kErrHandled;
}
