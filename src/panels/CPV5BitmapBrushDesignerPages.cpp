// The bitmap brush designer's settings pages: which property each control
// edits, how the pages are laid out, and the rules by which controls grey
// out as the brush's modes change.
#include "panels/CPV5BitmapBrushDesignerPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "stickers/CBitmapBrush.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>

namespace {

using Pane = CPV5BitmapBrushDesignerPane;

// Picks the builder that CreateControlsForPage calls for a row. kSlider and kCentred share
// AddSliderRow, which gives the first a range of 0 to 1 and the second -1 to 1.
enum class EKind { kSlider, kCentred, kToggle, kList };

// Ties a control to the property it edits. A property may stand in more than one row (3000000642
// belongs to both 155573 and 155581), so look up from control to property and not the other way.
struct SBinding {
    uint32_t nControl;
    uint32_t nProperty;
    EKind eKind;
};

// The controls and the brush properties they edit.
constexpr SBinding kBindings[] = {
    {155524, 3000000651u, EKind::kSlider},  {155525, 3000000652u, EKind::kSlider},
    {155526, 3000000653u, EKind::kSlider},  {155527, 3000000654u, EKind::kSlider},
    {155528, 3000000655u, EKind::kToggle},  {155529, 3000000656u, EKind::kSlider},
    {155530, 3000000659u, EKind::kSlider},  {155531, 3000000660u, EKind::kSlider},
    {155532, 3000000661u, EKind::kSlider},  {155533, 3000000662u, EKind::kSlider},
    {155551, 3000000101u, EKind::kSlider},  {155552, 3000000058u, EKind::kSlider},
    {155553, 150159u, EKind::kCentred},     {155554, 3000000640u, EKind::kSlider},
    {155555, 3000000641u, EKind::kSlider},  {155556, 3000000075u, EKind::kSlider},
    {155557, 3000000645u, EKind::kSlider},  {155559, 3000000647u, EKind::kSlider},
    {155561, 3000000649u, EKind::kSlider},  {155562, 3000000650u, EKind::kSlider},
    {155571, 3000000071u, EKind::kList},    {155572, 3000000669u, EKind::kToggle},
    {155573, 3000000642u, EKind::kToggle},  {155574, 3000000643u, EKind::kSlider},
    {155575, 3000000644u, EKind::kSlider},  {155576, 150180u, EKind::kSlider},
    {155577, 3000000864u, EKind::kSlider},  {155578, 150182u, EKind::kSlider},
    {155581, 3000000642u, EKind::kToggle},  {155582, 3000000670u, EKind::kToggle},
    {155585, 3000000054u, EKind::kSlider},  {155586, 3000000090u, EKind::kSlider},
    {155587, 3000000094u, EKind::kSlider},  {155588, 3000000091u, EKind::kCentred},
    {155589, 3000000092u, EKind::kSlider},  {155590, 3000000073u, EKind::kSlider},
    {155591, 3000000056u, EKind::kSlider},
};

// Searches the table in order and returns a pointer into it, or null for an id without a property,
// such as a group or the note. AddSliderRow uses the result unchecked, so an id must have a
// binding before it goes there.
const SBinding* BindingOf(uint32_t control)
{
    for (const SBinding& binding : kBindings)
        if (binding.nControl == control)
            return &binding;
    return nullptr;
}

// What stands on each page, top to bottom.
struct SPage {
    // Serves both as the key for PageOf and as the resource ID of the page's widget, by which
    // PageWidget finds it again.
    int32_t nID;
    std::vector<uint32_t> aWidgets;
};

// Built on the first call and kept for the life of the program, so the pointers PageOf hands out
// stay valid.
const std::vector<SPage>& Pages()
{
    static const std::vector<SPage> pages = {
        {Pane::kHeadPage,
         {Pane::kHeadGroup, 155524, 155525, 155526, 155527, 155528, 155529, 155530, 155531, 155532, 155533}},
        {Pane::kStrokePage, {155551, 155552, 155553, 155554, 155555, 155556, 155557, 155559, 155561, 155562}},
        {Pane::kColourPage, {155572, 155573, 155571, 155574, 155575, 155576, 155577, 155578}},
        {Pane::kLoadPage, {Pane::kLoadNote, 155581, 155582, Pane::kLoadGroup, 155585, 155586, 155587, 155588, 155589,
                           155590, 155591}},
    };
    return pages;
}

const SPage* PageOf(int32_t id)
{
    for (const SPage& page : Pages())
        if (page.nID == id)
            return &page;
    return nullptr;
}

// Interface units. TallestPageHeight and CreateControlsForPage both stack with these through
// HeightOf and GapUnder, so a change here moves the rows and the room reserved for them together.
constexpr float kRowHeight = 24, kGap = 10, kGroupHeight = 100, kNoteHeight = 34, kTextSize = 12;
constexpr int32_t kBlendModes = 50144;
// The controls that pick-up and erasing grey out.
constexpr uint32_t kPickupControls[] = {Pane::kPickupResistance, Pane::kLoadedAlpha, Pane::kBlendList,
                                        Pane::kColourPull, Pane::kHueVariation, Pane::kPickupToggle,
                                        Pane::kLightnessVariation};

// A slider's label: the string of its id, but for the two ids the string
// table gives other tools' settings, which take their property's name.
gCString LabelOf(uint32_t id)
{
    return AppString(id == 155556 ? 3000000075u : id == 155591 ? 3000000056u : id);
}

// How tall a widget of the page stands, and the room it leaves under it.
float HeightOf(uint32_t id)
{
    return id == Pane::kHeadGroup || id == Pane::kLoadGroup ? kGroupHeight : id == Pane::kLoadNote ? kNoteHeight
                                                                                                 : kRowHeight;
}

float GapUnder(uint32_t id)
{
    // The note keeps 5 under it instead of 10, which holds it close to the row it stands above.
    return id == Pane::kLoadNote ? kGap / 2 : kGap;
}

// These buttons show a picture, not a number, so UpdateControl sends them to ShowBitmap before it
// looks for a property.
bool IsBitmapButton(uint32_t id)
{
    return id == Pane::kHeadButton || id == Pane::kGrainButton || id == Pane::kLoadButton;
}

// Whether the control's widget stands on the page (directly, or in a row
// or group of it).
bool OnPage(const CPV3Control& control, const CWidget* page)
{
    // The walk starts at the control's own widget and climbs through the parents. A control
    // without a widget is on no page.
    for (const CWidget* w = control.Widget(); w; w = w->Parent())
        if (w == page)
            return true;
    return false;
}

} // namespace

// Returns -1 when the control edits no property: 155558 is within the range but has no row in the
// table. Large property IDs turn negative in the cast (3000000651 becomes -1294966645), so compare
// the result with -1 exactly and not with "less than 0".
int32_t CPV5BitmapBrushDesignerPane::PropIDForControl(int32_t controlID)
{
    const SBinding* binding = controlID >= 155524 && controlID <= 155591 ? BindingOf(uint32_t(controlID)) : nullptr;
    return binding ? int32_t(binding->nProperty) : -1;
}

// Adds up the pages without building them, so the pane can be sized in advance. The head page
// comes to 10 + 110 + 10 * 34 = 460, and the load page to 10 + 39 + 2 * 34 + 110 + 7 * 34 = 465,
// which is the tallest.
float CPV5BitmapBrushDesignerPane::TallestPageHeight()
{
    float tallest = 0;
    for (const SPage& page : Pages()) {
        float y = kGap;
        for (uint32_t id : page.aWidgets)
            y += HeightOf(id) + GapUnder(id);
        tallest = std::max(tallest, y);
    }
    return tallest;
}

// Finds pages that have been built; null means that SelectPage has not made this one yet.
CWidget* CPV5BitmapBrushDesignerPane::PageWidget(int32_t pageID) const
{
    for (CWidget* page : m_aPages)
        if (int32_t(page->ResourceID()) == pageID)
            return page;
    return nullptr;
}

// Builds a page the first time it is chosen and afterwards just shows and hides it, so its
// controls keep their state between visits. It needs the page host that BuildSettingsFrame places.
int CPV5BitmapBrushDesignerPane::SelectPage(int32_t pageID, int redraw)
{
    CWidget* host = m_pSettingsFrame ? m_pSettingsFrame->FindByID(kPageHost) : nullptr;
    if (!host)
        return kErrBadParam;
    CWidget* shown = PageWidget(pageID);
    if (!shown) {
        // An unknown ID is refused before a widget is placed, so no empty page joins m_aPages.
        if (!PageOf(pageID))
            return kErrCreateObject;
        // The height starts at 0 because CreateControlsForPage sets it once the rows are stacked.
        shown = PlaceWidget<CWidget>(host, uint32_t(pageID), 0, 0, float(host->UIWidth()), 0);
        if (!shown)
            return kErrCreateObject;
        // Recorded before its controls are made, so a later call finds this widget instead of
        // placing a second one.
        m_aPages.push_back(shown);
        if (const int rc = CreateControlsForPage(shown, pageID))
            return rc;
    }
    // Done after the controls exist, so a page built just now gets the current lighting too. The
    // values are then filled in before the page is made visible.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)LocalUpdatePanelForUILightingModeChange(ui->LightingMode());
    (void)UpdateControl(-1, 0, pageID);
    for (CWidget* page : m_aPages)
        (void)page->SetVisibility(page == shown ? 1 : 0, 0);
    // The host's bottom edge in content units: its place in the frame, plus the frame's place,
    // plus its height. With the load page built this is 80 + 10 + 465 = 555, and the 10 added
    // below gives 565, the height BuildLayout already asked for.
    const float needed = host->Positioner().m_rY + m_pSettingsFrame->Positioner().m_rY + host->Positioner().m_rHeight;
    if (Content() && float(Content()->UIHeight()) < needed)
        return SetContentSize(-1, int(needed + kGap), redraw, 0);
    // Reached when the content was tall enough; otherwise SetContentSize has been handed the
    // redraw flag.
    if (redraw)
        m_pSettingsFrame->PassRedraw();
    return kErrNone;
}

// The page's widgets stacked from 10 down with 10 between them; the host
// grows to the tallest page.
int CPV5BitmapBrushDesignerPane::CreateControlsForPage(CWidget* page, int32_t pageID)
{
    const SPage* layout = page ? PageOf(pageID) : nullptr;
    if (!layout)
        return kErrBadParam;
    float y = kGap;
    for (uint32_t id : layout->aWidgets) {
        // A control that exists already is skipped without moving y, so no gap is left for it.
        if (GetControl(int32_t(id)))
            continue;
        const SBinding* binding = BindingOf(id);
        int rc = kErrNone;
        // The groups and the note are told by their IDs, as they edit no property themselves; the
        // other rows go by the kind in their binding. The head group holds two bitmap buttons and
        // the load group one.
        if (id == kHeadGroup)
            rc = AddBitmapGroup(page, id, {kHeadButton, kGrainButton}, y);
        else if (id == kLoadGroup)
            rc = AddBitmapGroup(page, id, {kLoadButton}, y);
        else if (id == kLoadNote)
            rc = AddNote(page, y);
        else if (binding && binding->eKind == EKind::kToggle)
            rc = AddToggleRow(page, id, y);
        else if (binding && binding->eKind == EKind::kList)
            rc = AddListRow(page, id, y);
        else if (binding)
            rc = AddSliderRow(page, id, y);
        // A row that could not be made takes no room: the next one is placed where it would have
        // stood, and the rest of the page is still built.
        if (rc == kErrNone)
            y += HeightOf(id) + GapUnder(id);
    }
    page->Positioner().m_rHeight = y;
    (void)page->RecalcSizePosition(0);
    // The host grows and does not shrink here: opening the load page after the head page takes it
    // from 460 to 465, and the shorter colour page (282) leaves it there.
    if (CWidget* host = page->Parent(); host && host->Positioner().m_rHeight < y) {
        host->Positioner().m_rHeight = y;
        (void)host->RecalcSizePosition(0);
    }
    return kErrNone;
}

// The ID must have a slider binding, because its kind is read without a null check.
int CPV5BitmapBrushDesignerPane::AddSliderRow(CWidget* page, uint32_t id, float y)
{
    CWidget* row = PlaceWidget<CWidget>(page, id, 0, y, float(page->UIWidth()), kRowHeight);
    CPV4SliderCreator creator(-1, 1, 1, 0.0f, 1.0f, 0);
    // A centred slider runs from -1 to 1, so a value of 0 stands in the middle.
    if (BindingOf(id)->eKind == EKind::kCentred) {
        creator = CPV4SliderCreator(-1, 1, 1, -1.0f, 1.0f, 0);
        creator.m_fCentred = 1;
    }
    // Set after the centred case, which replaces the whole creator and would lose a label given
    // earlier.
    creator.m_sLabel = LabelOf(id);
    // The order matters: the row must exist before the slider's widgets are built in it, and those
    // before AddSlider attaches the control.
    if (!row || CPV4Slider::BuildWidgets(row) != kErrNone || !AddSlider(row, int32_t(id), &creator, 0))
        return kErrCreateObject;
    return kErrNone;
}

int CPV5BitmapBrushDesignerPane::AddToggleRow(CWidget* page, uint32_t id, float y)
{
    const gCString text = AppString(id);
    CWidget* row = CPV4ToggleControl::PlaceRow(page, id, text, 0, y, float(page->UIWidth()), kRowHeight, kTextSize);
    // Held by a unique_ptr so that a failure below frees it; Adopt then takes it over.
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, this, 0, int32_t(id)) != kErrNone)
        return kErrCreateObject;
    toggle->SetString(text, 0, -1);
    return Adopt(std::move(toggle)) ? kErrNone : int(kErrCreateObject);
}

int CPV5BitmapBrushDesignerPane::AddListRow(CWidget* page, uint32_t id, float y)
{
    // Filled before the popup is set up on the same list ID, so the blend modes are there when the
    // popup refers to them.
    if (CTextList* list = CTextList::CreateSharedFromRes(kBlendModes))
        CPV3MenuManager::PopulateBlendList(kBlendModes, *list);
    const float width = float(page->UIWidth());
    CRoRectWidget* box = PlaceRoundedBox(page, id, 0, y, width, kRowHeight, 6, CPixel(0xFFFFFFFFu), 0xFF787878u);
    // The label starts empty and is inset by 8 at both sides: a box 310 wide leaves 294 for the
    // text.
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, width - 16, kRowHeight,
                                kTextSize))
        return kErrCreateObject;
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (popup->SetupRoot(box, this, kBlendModes, int32_t(id)) != kErrNone)
        return kErrCreateObject;
    return Adopt(std::move(popup)) ? kErrNone : int(kErrCreateObject);
}

// Makes a text widget and no control, so UpdateControl, which goes through the controls, does not
// touch it.
int CPV5BitmapBrushDesignerPane::AddNote(CWidget* page, float y)
{
    CTxWidget* note = PlaceTextLabel(page, kLoadNote, AppString(kLoadNote), 0, y, float(page->UIWidth()),
                                     kNoteHeight, kTextSize, 1);
    if (!note)
        return kErrCreateObject;
    note->SetActive(0);
    (void)m_aStyledWidgets.Add(note);
    CPV5Label::FitTextToWidget(note, -1, 10, 0);
    return kErrNone;
}

// --- Values ---------------------------------------------------------------------

int CPV5BitmapBrushDesignerPane::SendProperty(int32_t property, float value)
{
    // Without a brush there is nothing to change, and that counts as success.
    if (!m_pBrush)
        return kErrNone;
    CToolBase::CSettingRecord record{uint32_t(property), value};
    // The last argument gives the direction: 1 hands the record to the brush, while ReadProperty
    // passes 0 to have it filled in.
    return m_pBrush->ProcessData(kDataSetting, &record, int64_t(sizeof record), 1);
}

// Leaves value untouched on failure, so a caller can put its default there first, as
// ShowLoadMapRule does with 1.
bool CPV5BitmapBrushDesignerPane::ReadProperty(int32_t property, float& value) const
{
    if (!m_pBrush)
        return false;
    CToolBase::CSettingRecord record{uint32_t(property), 0};
    if (m_pBrush->ProcessData(kDataSetting, &record, int64_t(sizeof record), 0) != kErrNone)
        return false;
    value = record.rValue;
    return true;
}

void CPV5BitmapBrushDesignerPane::SetActive(uint32_t control, bool active)
{
    // A control on a page not yet built is not found and is passed over; SelectPage applies the
    // rules again when it fills that page.
    if (CPV3Control* found = GetControl(int32_t(control)))
        (void)found->SetActive(active ? 1 : 0, 1, 0);
}

void CPV5BitmapBrushDesignerPane::SetGroupActive(bool active)
{
    // Both ends are included, and IDs in the run without a control do no harm.
    for (uint32_t id = kFirstLoadSlider; id <= kLastLoadSlider; ++id)
        SetActive(id, active);
}

// Pick-up on (1): its resistance and loaded alpha work; off (0): the blend
// mode does; any pick-up: the colour pull and variations.
void CPV5BitmapBrushDesignerPane::ShowPickupRule(float pickup)
{
    // The tests are exact, so a value between the ends matches neither: at 0.5 the resistance,
    // loaded alpha and blend list are grey, while the colour pull and hue variation work.
    SetActive(kPickupResistance, pickup == 1);
    SetActive(kLoadedAlpha, pickup == 1);
    SetActive(kBlendList, pickup == 0);
    SetActive(kColourPull, pickup != 0);
    SetActive(kHueVariation, pickup != 0);
}

// Erasing stills what the paint's colour rules.
void CPV5BitmapBrushDesignerPane::ShowEraseRule(bool on)
{
    if (on) {
        for (uint32_t id : kPickupControls)
            SetActive(id, false);
        return;
    }
    // The toggle is both the source of the pick-up state and the sign that its page has been
    // built. Without it there is nothing to bring back.
    auto* pickup = dynamic_cast<CPV4ToggleControl*>(GetControl(int32_t(kPickupToggle)));
    if (!pickup)
        return;
    SetActive(kPickupToggle, true);
    // Restores the controls by the pick-up rule instead of turning them all on, so those that
    // pick-up itself greys out stay grey.
    ShowPickupRule(pickup->State() ? 1.0f : 0.0f);
    // ShowPickupRule does not cover this one, so it is brought back separately.
    SetActive(kLightnessVariation, true);
}

// The load map works only while the brush picks up paint and does not erase.
void CPV5BitmapBrushDesignerPane::ShowLoadMapRule(float useLoadMap, CPV3Control* toggle)
{
    // Stays 1 when the brush cannot report the property, so a failed read counts as picking up.
    float pickup = 1;
    const bool usable = !m_fHeldErase && (!ReadProperty(int32_t(kPropPickup), pickup) || pickup == 1);
    if (toggle)
        (void)toggle->SetActive(usable ? 1 : 0, 1, 0);
    // The sliders need both conditions: with the load map on but pick-up at 0 they stay grey.
    SetGroupActive(usable && useLoadMap == 1);
}

// Takes a user's change. It returns kErrHandled once a bound control's value has been dealt with,
// and kErrNone for a control that edits no property.
int CPV5BitmapBrushDesignerPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    if (!control)
        return kErrNone;
    // For the tabs the value is a tab index, whose string ID is also the page ID. This comes
    // before the brush test, so the pages can be turned without a brush.
    if (control->ControlID() == int32_t(kTabs)) {
        auto* tabs = dynamic_cast<CPV4TabControl*>(control);
        return tabs ? SelectPage(tabs->StringIDForTabIndex(int32_t(value)), 1) : int(kErrNone);
    }
    if (!m_pBrush)
        return kErrNone;
    const auto id = uint32_t(control->ControlID());
    const int32_t property = PropIDForControl(int32_t(id));
    if (property == -1)
        return kErrNone;
    ApplyRule(id, property, value, false);
    // The erase switch is held in the pane and not sent to the brush; PrepareForHide sends it on
    // OK. Until then the load map rules read the held flag.
    if (uint32_t(property) == kPropErase) {
        m_fHeldErase = value == 1 ? 1 : 0;
        return kErrHandled;
    }
    (void)SendProperty(property, value);
    return kErrHandled;
}

// A control's rule for the controls it rules: on a user's change
// (refresh false) before the value is sent, or on a refresh.
void CPV5BitmapBrushDesignerPane::ApplyRule(uint32_t id, int32_t property, float value, bool refresh)
{
    switch (uint32_t(property)) {
    case kPropPickup:
        // More than one control may edit the pick-up property, so the ID decides: kPickupToggle
        // rules the colour controls, and another control rules the load map's.
        if (id == kPickupToggle) {
            ShowPickupRule(value);
        } else if (refresh) {
            SetActive(kUseLoadMapToggle, !m_fHeldErase && value == 1);
            SetGroupActive(!m_fHeldErase && value == 1);
        } else {
            float pickup = 0;
            // What counts is whether the read succeeds. The new value has not been sent yet, so
            // the number read is the old one and is not used.
            const bool read = ReadProperty(int32_t(kPropPickup), pickup);
            SetActive(kUseLoadMapToggle, !m_fHeldErase && (!read || value == 1));
            auto* use = dynamic_cast<CPV4ToggleControl*>(GetControl(int32_t(kUseLoadMapToggle)));
            // Reads the active state that the SetActive call above has just set, so the two must
            // stay in this order.
            SetGroupActive(use && use->Active() && use->State() == 1);
        }
        break;
    case kPropErase:
        // On a refresh the held flag decides, not the brush's value, and nothing is switched back
        // on when erasing is off.
        if (!refresh || m_fHeldErase)
            ShowEraseRule(refresh ? true : value == 1);
        break;
    case kPropUseLoadMap: ShowLoadMapRule(value, GetControl(int32_t(id))); break;
    default: break;
    }
}

// Brings controls in line with the brush. A controlID of -1 means every control, and a pageID of
// -1 every page.
int CPV5BitmapBrushDesignerPane::UpdateControl(int32_t controlID, int redraw, int32_t pageID)
{
    if (!m_pBrush)
        return kErrBadParam;
    // A page that has not been built gives null, which filters nothing out.
    const CWidget* page = pageID != -1 ? PageWidget(pageID) : nullptr;
    for (size_t i = 0; i < m_aControls.size(); ++i) {
        CPV3Control& control = *m_aControls[i];
        const auto id = uint32_t(control.ControlID());
        if (controlID != -1 && uint32_t(controlID) != id)
            continue;
        // Tested before the page filter, so a refresh of one page redraws the bitmap buttons on
        // other pages too.
        if (IsBitmapButton(id)) {
            (void)ShowBitmap(control);
            continue;
        }
        const int32_t property = PropIDForControl(int32_t(id));
        float value = 0;
        // The brush is asked last, after the cheaper tests. If it cannot answer, the control keeps
        // what it shows.
        if (property == -1 || (page && !OnPage(control, page)) || !ReadProperty(property, value))
            continue;
        ApplyRule(id, property, value, true);
        // Shows the held switch, since the brush keeps its old erase value until OK.
        if (uint32_t(property) == kPropErase) {
            if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(&control))
                toggle->SetIndicatorState(m_fHeldErase, 0);
            continue;
        }
        (void)control.ProcessData(CPV2Control::kDataValue, this, int64_t(intptr_t(&value)), 1);
    }
    if (redraw && Root())
        Root()->PassRedraw();
    return kErrNone;
}
