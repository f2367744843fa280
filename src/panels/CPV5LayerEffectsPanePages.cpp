// The layer effects pane's list of effects and its settings pages: how
// they are laid out and how a page's controls show the layer's settings.
#include "panels/CPV5LayerEffectsPane.h"
#include "panels/LayerEffectBindings.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "richlayers/CLayerEffectManager.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "raster/CImage8.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <memory>

namespace {

using Effects = CLayerEffectManager;
using layereffects::EValue;

// The layout, in interface units: the list on the left, the page beside it.
constexpr float kMargin = 12, kListWidth = 150, kRowHeight = 28, kPageWidth = 330, kLineHeight = 26,
                kLineStep = 30, kTextSize = 12, kSwatchLeft = 130;
// The margin counts twice, once left of the list and once between list and page, so a page starts
// at 2 * 12 + 150 = 174.
constexpr float kPageLeft = 2 * kMargin + kListWidth;
constexpr uint32_t kStrPixels = 3000000272u, kStrDepth = 155993u;
constexpr int32_t kBlendList = 50144, kEmbossStyleList = 155978, kStrokeStyleList = 155992;

// The label of a setting's control: the string of its widget id, except
// where that id names another text.
gCString LabelOf(uint32_t id)
{
    return AppString(id == layereffects::kDepth ? kStrDepth : id);
}

// Any kind of value other than the two styles gives the blend list, so this must be asked about
// list settings alone. AddListTo also compares the result with kBlendList to decide whether the
// list has to be filled.
int32_t ListOf(EValue value)
{
    switch (value) {
    case EValue::kEmbossStyle: return kEmbossStyleList;
    case EValue::kStrokeStyle: return kStrokeStyleList;
    default: return kBlendList;
    }
}

// The slider of a setting as its unit asks: a whole percentage, whole
// pixels, or -100..100 around a centre.
CPV4SliderCreator CreatorFor(EValue value)
{
    // The creators leave the label unset; AddSliderTo fills it in. Kinds without a case of their
    // own take the default range, so a new kind of slider value needs a case here if that range
    // does not suit it.
    switch (value) {
    case EValue::kHundredths: return CPV4SliderCreator(int32_t(kStrPixels), 0, 1, 0, 100, 0);
    case EValue::kCentred: {
        CPV4SliderCreator creator(-1, 0, 1, -100, 100, 1);
        creator.m_fCentred = 1;
        return creator;
    }
    default: return CPV4SliderCreator(-1, 1, 1, 0, 1, 0);
    }
}

// One step of 30 per control, so five controls make a page 150 high. AddControlsToEffectPage
// advances by the same step, and the two must change together or the last controls fall outside
// the page.
float PageHeight(int32_t effect)
{
    return float(layereffects::PageControls(effect).size()) * kLineStep;
}

} // namespace

// Builds the rows but no page: a page is made by EffectPage when first asked for. The content can
// still be sized for the tallest one, because PageHeight works from the table of controls and
// needs no widgets.
int CPV5LayerEffectsPane::SetupEffectList()
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // A row takes 28 units and one more for the gap below it, the same 29 by which the loop moves
    // down.
    const float listHeight = float(kEffects) * (kRowHeight + 1);
    CWidget* clip = PlaceWidget<CWidget>(content, kListClip, kMargin, kMargin, kListWidth, listHeight);
    CWidget* list = clip ? PlaceWidget<CWidget>(clip, kList, 0, 0, kListWidth, listHeight) : nullptr;
    if (!list)
        return kErrCreateObject;
    float y = 0;
    // The offset moves on after a row that was built, so a row that fails leaves no hole in the
    // list.
    for (int32_t i = 0; i < kEffects; ++i)
        if (BuildRow(list, i, y))
            y += kRowHeight + 1;
    // Starting from the list's height keeps the content tall enough for the list even when the
    // pages are shorter.
    float tallest = listHeight;
    for (int32_t i = 0; i < kEffects; ++i)
        tallest = std::max(tallest, PageHeight(i));
    // The width comes to 174 + 330 + 12 = 516; the height adds a margin above and one below.
    return SetContentSize(int(kPageLeft + kPageWidth + kMargin), int(tallest + 2 * kMargin), 0, 0);
}

// A row: its name across a button that chooses the effect's page, and an
// indicator at its right end that turns the effect on or off.
CWidget* CPV5LayerEffectsPane::BuildRow(CWidget* list, int32_t index, float y)
{
    // Each piece is made if the one it depends on exists, so a failure passes down as null and the
    // single test of dot and name below catches it wherever it happened.
    CWidget* row = PlaceWidget<CWidget>(list, kRow, 0, y, kListWidth, kRowHeight);
    CRoRectWidget* select =
        row ? Pressable(PlaceRoundedBox(row, kRowSelect, 0, 0, kListWidth, kRowHeight, 5, CPixel(kRowPlain), 0xFFC0C0C0))
            : nullptr;
    // The name runs from 8 to 118 (8 + 150 - 40) and so ends short of the indicator, which starts
    // at 126.
    CTxWidget* name = select ? PlaceTextLabel(select, kRowName, Effects::NameForEffectID(index), 8, 0,
                                              kListWidth - 40, kRowHeight, kTextSize)
                             : nullptr;
    // A 14-unit box with corners of 7 is a circle; (28 - 14) / 2 = 7 centres it in the row's
    // height. It is a child of the row and not of the select box, so the two can carry separate
    // buttons.
    CRoRectWidget* dot = select ? Pressable(PlaceRoundedBox(row, kRowIndicator, kListWidth - 24, (kRowHeight - 14) / 2,
                                                            14, 14, 7, CPixel(kIndicatorOff), 0xFF808080))
                                : nullptr;
    // A row missing a piece is taken off the list again, so nothing half built stays visible and
    // the caller can reuse its place.
    if (!dot || !name) {
        if (row)
            (void)list->RemoveChild(row, 0);
        return nullptr;
    }
    // The name lies on top of the select box; it is made inactive so that it does not take the
    // presses meant for the button beneath.
    name->SetActive(0);
    (void)select->SetUserData(0, uint64_t(index));
    (void)dot->SetUserData(0, uint64_t(index));
    // The two control ids are the same in every row and cannot tell the rows apart; the effect's
    // index in the widgets' user data can.
    CPV5BorderlessButton* choose = AddBorderlessButton(select, kRowSelect, 0, 0, -1);
    CPV5BorderlessButton* indicator = choose ? AddBorderlessButton(dot, kRowIndicator, 0, 0, -1) : nullptr;
    if (!indicator) {
        (void)list->RemoveChild(row, 0);
        return nullptr;
    }
    // Both buttons are recorded together, after nothing can fail any more, so the two arrays stay
    // equal in length and the same position in each belongs to the same row.
    m_aRowButtons.push_back(choose);
    m_aIndicators.push_back(indicator);
    return row;
}

// Finds the effect's page among those already made, or builds it when create is set. With create
// at 0 it is a pure lookup, which is how ApplyTextureToPreview uses it, and null then means that
// the page has not been built yet.
CWidget* CPV5LayerEffectsPane::EffectPage(int32_t index, int create)
{
    for (CWidget* page : m_aPages)
        if (int32_t(page->GetUserData(0)) == index)
            return page;
    CWidget* content = Content();
    if (!create || !content)
        return nullptr;
    // The range is tested before kPages is indexed; an index outside the table gets the common id
    // kOtherPage. Pages are told apart by the index in their user data, so sharing that id does
    // not mix them up.
    const uint32_t id = index >= 0 && index < kEffects ? kPages[index] : kOtherPage;
    auto* page = PlaceWidget<CWidget>(content, id, kPageLeft, kMargin, kPageWidth, PageHeight(index));
    if (!page)
        return nullptr;
    (void)page->SetUserData(0, uint64_t(index));
    // The page is recorded whether or not all its controls can be made, so a later call returns
    // this one and does not lay a second page over it.
    m_aPages.push_back(page);
    (void)AddControlsToEffectPage(page, index);
    return page;
}

// Goes down the effect's control ids in order and lets the kind of value in each binding choose
// the builder. Kinds not named in the switch become sliders.
int CPV5LayerEffectsPane::AddControlsToEffectPage(CWidget* page, int32_t effect)
{
    if (!page)
        return kErrBadParam;
    float y = 0;
    for (uint32_t id : layereffects::PageControls(effect)) {
        // An id listed by PageControls must have a binding, because the pointer is used here, and
        // again in the slider and list builders, without a test.
        const layereffects::SBinding* binding = layereffects::BindingOf(id);
        switch (binding->eValue) {
        case EValue::kToggle: (void)AddToggleTo(page, id, y); break;
        case EValue::kColour: (void)AddColourTo(page, id, y); break;
        case EValue::kTexture: (void)AddTextureTo(page, id, y); break;
        case EValue::kBlendMode:
        case EValue::kEmbossStyle:
        case EValue::kStrokeStyle: (void)AddListTo(page, id, y); break;
        default: (void)AddSliderTo(page, id, y); break;
        }
        // The step is taken even if the builder failed, so the controls below keep their places
        // and the page still matches PageHeight.
        y += kLineStep;
    }
    return kErrNone;
}

int CPV5LayerEffectsPane::AddSliderTo(CWidget* page, uint32_t id, float y)
{
    CWidget* row = PlaceWidget<CWidget>(page, id, 0, y, kPageWidth, kLineHeight);
    CPV4SliderCreator creator = CreatorFor(layereffects::BindingOf(id)->eValue);
    creator.m_sLabel = LabelOf(id);
    // The order matters: the row must exist before BuildWidgets can furnish it, and AddSlider then
    // ties the control to those widgets. The || chain stops at the first failure.
    if (!row || CPV4Slider::BuildWidgets(row) != kErrNone || !AddSlider(row, int32_t(id), &creator, 0))
        return kErrCreateObject;
    return kErrNone;
}

int CPV5LayerEffectsPane::AddToggleTo(CWidget* page, uint32_t id, float y)
{
    const gCString text = LabelOf(id);
    CWidget* row = CPV4ToggleControl::PlaceRow(page, id, text, 0, y, kPageWidth, kLineHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, this, 0, int32_t(id)) != kErrNone)
        return kErrCreateObject;
    toggle->SetString(text, 0, -1);
    // Adopt takes the control over from here; on the earlier returns the unique_ptr still owns it
    // and deletes it.
    return Adopt(std::move(toggle)) ? kErrNone : int(kErrCreateObject);
}

// A colour: its label, and a framed swatch that opens the colour pickers.
int CPV5LayerEffectsPane::AddColourTo(CWidget* page, uint32_t id, float y)
{
    // The group widget and the button's control both carry the setting's id. ShowValue starts from
    // the control and reads its binding by that id.
    CWidget* group = PlaceWidget<CWidget>(page, id, 0, y, kPageWidth, kLineHeight);
    CTxWidget* label = group ? PlaceTextLabel(group, kColourLabel, AppString(id == layereffects::kLightColour ? id
                                                                                                          : kColourLabel),
                                              0, 0, kSwatchLeft - 8, kLineHeight, kTextSize)
                             : nullptr;
    CRoRectWidget* button =
        label ? Pressable(PlaceRoundedBox(group, kColourButton, kSwatchLeft, 2, 70, kLineHeight - 4, 5,
                                          CPixel(0xFFFFFFFF), 0xFF808080))
              : nullptr;
    // The box is 70 by 22 and the swatch 64 by 16 at 3, 3, which leaves a border of 3 all round.
    // ShowValue takes the button's first child for the swatch, so nothing may be placed in the
    // button before it.
    CRoRectWidget* swatch =
        button ? PlaceRoundedBox(button, kColourSwatch, 3, 3, 64, kLineHeight - 10, 3, CPixel(0xFF000000)) : nullptr;
    if (!swatch || !AddBorderlessButton(button, int32_t(id), 0, 0, -1))
        return kErrCreateObject;
    swatch->SetActive(0);
    return kErrNone;
}

// The emboss texture: its label, and a framed preview of the texture tiled
// that opens the texture menu.
int CPV5LayerEffectsPane::AddTextureTo(CWidget* page, uint32_t id, float y)
{
    CWidget* group = PlaceWidget<CWidget>(page, id, 0, y, kPageWidth, kLineHeight);
    CTxWidget* label = group ? PlaceTextLabel(group, kTextureLabel, AppString(kTextureLabel), 0, 0, kSwatchLeft - 8,
                                              kLineHeight, kTextSize)
                             : nullptr;
    CRoRectWidget* button = label ? Pressable(PlaceRoundedBox(group, kTextureButton, kSwatchLeft, 2, 70, kLineHeight - 4,
                                                              5, CPixel(0xFFFFFFFF), 0xFF808080))
                                  : nullptr;
    // ApplyTextureToPreview finds this widget by kTexturePreview below the button and makes the
    // tiled image in its size.
    auto* preview = button ? PlaceWidget<CImWidget>(button, kTexturePreview, 3, 3, 64, kLineHeight - 10) : nullptr;
    if (!preview || !AddBorderlessButton(button, int32_t(id), 0, 0, -1))
        return kErrCreateObject;
    preview->SetActive(0);
    return kErrNone;
}

int CPV5LayerEffectsPane::AddListTo(CWidget* page, uint32_t id, float y)
{
    const int32_t listID = ListOf(layereffects::BindingOf(id)->eValue);
    // The blend modes are put into the shared list before SetupRoot below is given its id, so the
    // popup finds them there.
    if (listID == kBlendList)
        if (CTextList* list = CTextList::CreateSharedFromRes(listID))
            CPV3MenuManager::PopulateBlendList(listID, *list);
    CRoRectWidget* box =
        PlaceRoundedBox(page, id, 0, y, kPageWidth, kLineHeight, 6.0f, CPixel(0xFFFFFFFF), 0xFF787878);
    // The label starts empty; ShowValue fills it by selecting the item that matches the layer's
    // setting.
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, kPageWidth - 16, kLineHeight,
                                kTextSize))
        return kErrCreateObject;
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (popup->SetupRoot(box, this, listID, int32_t(id)) != kErrNone)
        return kErrCreateObject;
    return Adopt(std::move(popup)) ? kErrNone : int(kErrCreateObject);
}

int CPV5LayerEffectsPane::UpdatePageControls(CWidget* page, int redraw)
{
    if (!page)
        return kErrNone;
    const auto effect = int32_t(page->GetUserData(0));
    // m_aControls holds the controls of all the pages built so far, and one setting's id can occur
    // on several of them. A control is updated if looking up its id on this page gives that very
    // object.
    for (const auto& control : m_aControls)
        if (PageControl(page, uint32_t(control->ControlID())) == control.get())
            ShowValue(*control, effect);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// A setting the layer cannot give leaves its control as it was.
void CPV5LayerEffectsPane::ShowValue(CPV3Control& control, int32_t effect)
{
    const auto id = uint32_t(control.ControlID());
    const layereffects::SBinding* binding = layereffects::BindingOf(id);
    int64_t value = 0;
    if (!binding || ReadSetting(layereffects::DataID(*binding, effect), value) != kErrNone)
        return;
    switch (binding->eValue) {
    case EValue::kToggle:
        if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(&control))
            toggle->SetIndicatorState(int32_t(value) != 0 ? 1 : 0, 0);
        // The effect's own switch also governs the rest of its page: the other controls become
        // active for a value of exactly 1.
        if (id == layereffects::kOn)
            (void)SetPageControlsActive(effect, int32_t(value) == 1, 0);
        return;
    case EValue::kColour:
        // The stored colour's top byte is forced to FF so that the swatch is opaque: 0x00336699 is
        // shown as 0xFF336699.
        if (CWidget* button = control.Widget())
            if (auto* swatch = button->ChildCount() ? dynamic_cast<CRoRectWidget*>(button->Child(0)) : nullptr)
                swatch->SetClientColour(CPixel(uint32_t(uint64_t(value)) | 0xFF000000u), 1, 1);
        return;
    case EValue::kTexture: {
        // The manager hands out a copy of its own for the asker to delete.
        std::unique_ptr<CImage8> texture(reinterpret_cast<CImage8*>(uintptr_t(value)));
        (void)ApplyTextureToPreview(texture.get(), 0);
        return;
    }
    case EValue::kBlendMode:
    case EValue::kEmbossStyle:
    case EValue::kStrokeStyle:
        if (auto* list = dynamic_cast<CPV3PopupListControl*>(&control))
            (void)list->SelectItemByName(layereffects::ItemName(binding->eValue, value), 0);
        return;
    default: break;
    }
    float position = layereffects::ShownPosition(binding->eValue, value);
    int64_t global = 0;
    // A direction can follow the global one. If this effect's flag for that is 1, the global
    // direction replaces the layer's own value as the position the slider shows.
    if (id == layereffects::kDirection &&
        ReadSetting(Effects::kDataUseGlobalDirection + effect, global) == kErrNone && int32_t(global) == 1)
        (void)gCCmdTarget::GetBackboneData(Effects::kDataGlobalDirection, &position, sizeof position);
    if (auto* slider = dynamic_cast<CPV4Slider*>(&control))
        (void)slider->UpdateValue(position, 0, nullptr);
}
