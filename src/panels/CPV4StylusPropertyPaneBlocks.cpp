// The stylus property pane's blocks: a title per input and an entry per
// driven setting, sorted by label, each with its invert toggle and remove
// button, then the add entry while a setting is left to add.
#include "panels/CPV4StylusPropertyPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CCoWidget.h"
#include <algorithm>
#include <memory>
#include <string>

namespace {

// The parts of a block, in interface units.
constexpr float kTitleHeight = 24, kRowHeight = 26, kMargin = 8, kTextSize = 13, kMinTextSize = 10;
// A label runs from 16 to 166 and its toggle from 166 to 266. The remove button starts at the
// width less 26, so a list must be at least 292 wide to keep them apart.
constexpr float kLabelWidth = 150, kToggleWidth = 100, kButtonSide = 18;

gCString Labelled(uint32_t id)
{
    return CPV4StylusPropertyPane::SettingLabel(id) + TextOf(u":");
}

// Case-blind, as the user reads the labels.
bool LabelBefore(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) < 0;
}

// A small round button with a glyph, which the pane binds.
CWidget* PlaceGlyphButton(CWidget* parent, uint32_t id, const char16_t* glyph, float x, float y)
{
    // A corner radius of half the side makes the box a circle.
    CRoRectWidget* button = Pressable(
        PlaceRoundedBox(parent, id, x, y, kButtonSide, kButtonSide, kButtonSide / 2, CPixel(0xFFE8E8E8), 0xFF909090));
    CTxWidget* text = button ? PlaceTextLabel(button, 0, TextOf(glyph), 0, 0, kButtonSide, kButtonSide, kTextSize)
                             : nullptr;
    // A box without its glyph is left in the parent here. Both callers answer null by removing the
    // whole entry, which takes the box with it.
    if (!text)
        return nullptr;
    text->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    text->SetActive(0);
    return button;
}

} // namespace

gCString CPV4StylusPropertyPane::SettingLabel(uint32_t setting)
{
    gCString label = AppString(setting);
    // A setting 42 without a string is labelled "#42", so its entry and menu item can still be
    // told apart.
    if (IsMissingText(label))
        (void)label.CopyStringUtf8("#" + std::to_string(setting));
    return label;
}

// Builds title and entry list first, then fills in the driven settings and the add entry. Each
// part is made only if the one before it was, so the single test of entries covers them all, and a
// failed block is taken out of the list again.
CWidget* CPV4StylusPropertyPane::MakeBlock(int32_t kind)
{
    const float width = float(m_List.Width());
    auto* block = PlaceWidget<CCoWidget>(m_List.List(), kBlock, 0, 0, width, kTitleHeight);
    CTxWidget* title = block ? PlaceTextLabel(block, kBlockTitle, AppString(InputEffectName(kind)) + TextOf(u":"), kMargin, 0,
                                              width - 2 * kMargin, kTitleHeight, kTextSize + 1)
                             : nullptr;
    // Starts with no height; LayoutBlock sets it once the rows exist.
    CWidget* entries = title ? PlaceWidget<CWidget>(block, kEntryList, 0, kTitleHeight, width, 0) : nullptr;
    if (!entries) {
        if (block)
            (void)m_List.List()->RemoveChild(block, 0);
        return nullptr;
    }
    // Block finds a block by this number.
    block->SetUserData(0, uint64_t(kind));
    (void)CPV5Label::FitTextToWidget(title, -1, kMinTextSize, 0);
    // Sorted by label, whatever the tool's own order.
    std::vector<Effect> driven;
    for (const Effect& effect : m_aEffects[kind])
        if (effect.rAmount != 0)
            driven.push_back(effect);
    // Being stable, the sort keeps the tool's order for labels that differ only in case. It works
    // on a copy, so m_aEffects and what is written back to the tool keep their order.
    std::stable_sort(driven.begin(), driven.end(), [](const Effect& a, const Effect& b) {
        return LabelBefore(Labelled(a.nSetting), Labelled(b.nSetting));
    });
    for (const Effect& effect : driven)
        (void)MakeEntry(entries, kind, effect);
    // With six settings listed and four driven, two are left and the add entry appears; with all
    // six driven it does not. It is made last so that it stands at the bottom.
    if (driven.size() < m_aEffects[kind].size())
        (void)MakeAddEntry(entries, kind);
    StyleForLighting(block);
    // Comes after all rows are made, because the block's height is summed from them.
    LayoutBlock(block);
    return block;
}

// Builds one row of label, invert toggle and remove button, and binds the two controls to the
// pane. As in MakeBlock, a null passes down the chain to one test, after which the incomplete row
// is removed.
CWidget* CPV4StylusPropertyPane::MakeEntry(CWidget* entries, int32_t kind, const Effect& effect)
{
    const float width = float(m_List.Width());
    const gCString label = Labelled(effect.nSetting);
    auto* entry = PlaceWidget<CCoWidget>(entries, kEntry, 0, 0, width, kRowHeight);
    CTxWidget* text = entry ? PlaceTextLabel(entry, kEntryLabel, label, kMargin + 8, 0, kLabelWidth, kRowHeight,
                                             kTextSize)
                            : nullptr;
    CWidget* row = text ? CPV4ToggleControl::PlaceRow(entry, kInvert, AppString(uint32_t(kInvertControl)),
                                                      kMargin + 8 + kLabelWidth, 2, kToggleWidth, kRowHeight - 4,
                                                      kTextSize - 1)
                        : nullptr;
    CWidget* remove = row ? PlaceGlyphButton(entry, kRemove, u"\u2212", width - kMargin - kButtonSide,
                                             (kRowHeight - kButtonSide) / 2)
                          : nullptr;
    auto toggle = std::make_unique<CPV4ToggleControl>();
    // SetupRoot is reached only when every widget exists. On failure the toggle is still owned
    // here and is freed on return.
    if (!remove || toggle->SetupRoot(row, this, 0, kInvertControl) != kErrNone) {
        if (entry)
            (void)entries->RemoveChild(entry, 0);
        return nullptr;
    }
    entry->SetResourceName(label);
    // The click and toggle handlers read kind and setting back from these two slots, and Entry and
    // EntrySettings read the second.
    entry->SetUserData(0, uint64_t(kind));
    entry->SetUserData(1, effect.nSetting);
    (void)CPV5Label::FitTextToWidget(text, -1, kMinTextSize, 0);
    // Set while the toggle is still held here, as Adopt takes it over next. Only exactly -1 shows
    // as inverted, the value SetInverted writes; 0.5 and -0.5 both show as not inverted.
    toggle->SetIndicatorState(effect.rAmount == -1.0f ? 1 : 0, 0);
    (void)Adopt(std::move(toggle));
    (void)AddBorderlessButton(remove, int32_t(kRemove), 0, 0, -1);
    StyleForLighting(entry);
    return entry;
}

CWidget* CPV4StylusPropertyPane::MakeAddEntry(CWidget* entries, int32_t kind)
{
    auto* add = PlaceWidget<CCoWidget>(entries, kAddEntry, 0, 0, float(m_List.Width()), kRowHeight);
    CWidget* button = add ? PlaceGlyphButton(add, kAddButton, u"+", kMargin + 8, (kRowHeight - kButtonSide) / 2)
                          : nullptr;
    // Binding the button is part of the test, so an add entry that could not react to a click is
    // not kept.
    if (!button || !AddBorderlessButton(button, int32_t(kAddButton), 0, 0, -1)) {
        if (add)
            (void)entries->RemoveChild(add, 0);
        return nullptr;
    }
    // Only the kind is stored; an add entry stands for no setting.
    add->SetUserData(0, uint64_t(kind));
    StyleForLighting(add);
    return add;
}

// The entries one under another in the order they were made (the last
// child made is the first in the list), the block as high as its title and them.
void CPV4StylusPropertyPane::LayoutBlock(CWidget* block)
{
    CWidget* entries = block ? block->FindByID(kEntryList) : nullptr;
    if (!entries)
        return;
    int y = 0;
    // Each row starts one pixel below the one before. Where a rect's bottom is its top plus its
    // height, three rows of 26 pixels stand at 0, 27 and 54, and y ends at 81, which counts one
    // pixel after the last row.
    for (CWidget* child : Rows(entries)) {
        (void)child->SetPosition(0, y, 0);
        y = child->Rect().bottom + 1;
    }
    (void)entries->SetHeight(y, 0);
    (void)block->SetHeight(entries->Rect().top + y, 0);
}

void CPV4StylusPropertyPane::StyleForLighting(CWidget* widget)
{
    const int mode = LightingModeApplied();
    const bool dark = mode != 0;
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(CPixel(dark ? 0xFF303030u : 0xFFFFFFFFu), 0);
    // Called for a block, the search by ID could reach a label inside one of its entries. The
    // parent test limits the styling to the widget's own label, as each entry is styled when it is
    // made.
    for (uint32_t id : {uint32_t(kBlockTitle), uint32_t(kEntryLabel)})
        if (auto* label = dynamic_cast<CTxWidget*>(widget->FindByID(id)); label && label->Parent() == widget)
            (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
}

CWidget* CPV4StylusPropertyPane::Block(int32_t kind) const
{
    for (CWidget* block : Blocks())
        if (int32_t(block->GetUserData(0)) == kind)
            return block;
    return nullptr;
}

CWidget* CPV4StylusPropertyPane::Entry(int32_t kind, uint32_t setting) const
{
    CWidget* block = Block(kind);
    CWidget* entries = block ? block->FindByID(kEntryList) : nullptr;
    // The add entry is a child of the same list, so the ID is tested along with the setting. The
    // result is null when the input has no block or the setting is not driven.
    for (int i = 0; entries && i < entries->ChildCount(); ++i)
        if (entries->Child(i)->ResourceID() == kEntry && entries->Child(i)->GetUserData(1) == setting)
            return entries->Child(i);
    return nullptr;
}

std::vector<uint32_t> CPV4StylusPropertyPane::EntrySettings(int32_t kind) const
{
    std::vector<uint32_t> settings;
    CWidget* block = Block(kind);
    // Rows turns a missing block into an empty list, so the result is then empty too.
    for (CWidget* row : Rows(block ? block->FindByID(kEntryList) : nullptr))
        if (row->ResourceID() == kEntry)
            settings.push_back(uint32_t(row->GetUserData(1)));
    return settings;
}

std::vector<CWidget*> CPV4StylusPropertyPane::Rows(CWidget* entries)
{
    std::vector<CWidget*> rows;
    // Walks from the highest child index down, because a newly made child goes to the front. The
    // first row made therefore comes out first.
    for (int i = entries ? entries->ChildCount() : 0; i-- > 0;)
        rows.push_back(entries->Child(i));
    return rows;
}

CPV4ToggleControl* CPV4StylusPropertyPane::InvertToggle(int32_t kind, uint32_t setting) const
{
    CWidget* entry = Entry(kind, setting);
    CWidget* row = entry ? entry->FindByID(kInvert) : nullptr;
    // All toggles share one control ID, so the right one is recognised by its row widget.
    for (const auto& control : m_aControls)
        if (row && control->Widget() == row)
            return dynamic_cast<CPV4ToggleControl*>(control.get());
    return nullptr;
}
