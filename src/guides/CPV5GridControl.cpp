/*
 * Shows one push button for each entry of a shared text list, wrapped into rows below a caption
 * that names the chosen entry. LocalSetup stores the list IDs, finds or makes the caption and the
 * button area, and has CreateContents build the buttons and lay them out, so it must succeed
 * first. Each button's widget carries its index and text ID as user data, and clicks, lookups and
 * the value all go by that index. A click updates the value and then notifies; a value set from
 * outside takes the same update silently.
 */
#include "guides/CPV5GridControl.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/gCImageList.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CMaskWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kTextSize = 12.0f;
constexpr uint32_t kButtonFill = 0xFFEAEAEA, kIconColour = 0xFF303030;
// An option's icon, at its button's left end.
constexpr float kIconSide = 20.0f, kIconInset = 3.0f;

CTextList* SharedTexts(int32_t id)
{
    return id ? CTextList::CreateSharedFromRes(id) : nullptr;
}

// Texts that begin with two percent signs are kept out of the caption line.
bool StartsHidden(const gCString& text)
{
    return text.GetLeft(2) == TextOf(u"%%");
}

} // namespace

CPV5GridControl::CPV5GridControl() : CPV3Control(kTypeTabControl) {}

CPV5GridControl::~CPV5GridControl()
{
    // The widgets belong to the button area's tree, so they are taken out of it before the
    // controls behind them are destroyed.
    RemoveButtons();
}

gCString CPV5GridControl::CaptionOf(const gCString& text)
{
    if (StartsHidden(text))
        return gCString();
    gCString caption = text;
    // "Mode" becomes "Mode:", while "Mode:" keeps its single colon.
    if (caption.GetRight(1) != TextOf(u":"))
        caption = caption + TextOf(u":");
    return caption.GetTrim(TextOf(u"\t \n\r"));
}

// Shares the width out in whole pixels, the spare ones going to the first columns. If 98 pixels
// remain after the gaps, 3 columns get 32 each with 2 over, giving 33, 33 and 32.
std::vector<int> CPV5GridControl::ButtonWidths(int areaWidth, int columns)
{
    const int c = columns < 1 ? 1 : columns;
    const int free = areaWidth - kGap * (c - 1);
    const int d = free / c;
    int left = free - c * d;
    std::vector<int> widths(size_t(c), d);
    // The last column takes whatever the others left.
    for (int i = 0; i < c - 1 && left > 0; ++i, --left)
        ++widths[size_t(i)];
    // A positive remainder is at most c - 1 and is used up by the loop; what can still arrive here
    // is a negative one, from an area narrower than its gaps.
    widths.back() += left;
    return widths;
}

int CPV5GridControl::LocalSetup(int64_t data)
{
    const auto* setup = reinterpret_cast<const CPV5GridControlData*>(intptr_t(data));
    if (!setup)
        return kErrBadParam;
    // Checked before any member changes, so a refused setup leaves the control as it was.
    if (setup->m_nImageListID == -1 || !SharedTexts(setup->m_nTextListID))
        return kErrCreateObject;
    m_nTextListID = setup->m_nTextListID;
    m_nImageListID = setup->m_nImageListID;
    m_nColumns = setup->m_nColumns < 1 ? 1 : setup->m_nColumns;
    const float width = float(m_pRoot->UIWidth());
    // A root that already has these children keeps them; they are made just where they are
    // missing.
    m_pButtonArea = m_pRoot->FindByID(kButtonAreaID);
    if (!m_pButtonArea)
        m_pButtonArea = PlaceWidget<CWidget>(m_pRoot, kButtonAreaID, 0, kCaptionHeight + 2, width, kButtonHeight);
    m_pCaptionLabel = dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kCaptionID));
    if (!m_pCaptionLabel)
        m_pCaptionLabel = PlaceTextLabel(m_pRoot, kCaptionID, gCString(), 0, 0, width, kCaptionHeight, kTextSize);
    if (!m_pButtonArea || !m_pCaptionLabel)
        return kErrCreateObject;
    // The control's own ID doubles as the ID of its caption text.
    m_sCaption = CaptionOf(AppString(uint32_t(ControlID())));
    m_pCaptionLabel->SetText(m_sCaption, 0, 0);
    return CreateContents(0);
}

void CPV5GridControl::RemoveButtons()
{
    // The widgets are reached through the buttons, so they must leave the tree before the vector
    // is cleared.
    for (const auto& button : m_aButtons)
        if (CWidget* widget = button->Widget(); widget && widget->Parent()) {
            widget->Parent()->RemoveChild(widget, 0);
        }
    m_aButtons.clear();
}

int CPV5GridControl::CreateContents(int redraw)
{
    RemoveButtons();
    CTextList* texts = SharedTexts(m_nTextListID);
    if (!texts || !m_pButtonArea)
        return kErrCreateObject;
    // The first failure ends the build; buttons already made stay in the vector until the next
    // rebuild or the destructor removes them.
    for (int32_t i = 0; i < texts->GetCount(); ++i)
        if (const int rc = AddButton(i))
            return rc;
    return LayoutContents(redraw);
}

int CPV5GridControl::AddButton(int32_t index)
{
    CTextList* texts = SharedTexts(m_nTextListID);
    // The width is provisional: LayoutContents sets the real one once all the buttons exist.
    CWidget* widget = PlaceButton(m_pButtonArea, kButtonID, 0, 0, 24, kButtonHeight, 6, CPixel(kButtonFill));
    if (!widget)
        return kErrCreateObject;
    // The inner cast stops sign extension: ID 3000000000 is held as -1294967296 in an int32_t and
    // must be stored as 3000000000 again.
    widget->SetUserData(kWordStringID, uint64_t(uint32_t(texts->ID(index))));
    widget->SetUserData(kWordIndex, uint64_t(index));
    // Without the options' icons the buttons show their captions alone;
    // with them, each icon stands at its button's left end.
    const bool icons = gCImageList8::CreateSharedFromRes(m_nImageListID, nullptr, nullptr, m_pRoot->UIScale());
    if (icons) {
        auto* icon = PlaceWidget<CMaskWidget>(widget, CPV3PushButton::kIconID, kIconInset, (kButtonHeight - kIconSide) / 2,
                                              kIconSide, kIconSide);
        if (!icon) {
            // The button is not in m_aButtons yet, so RemoveButtons would not find this widget;
            // each failure here has to remove it itself.
            m_pButtonArea->RemoveChild(widget, 0);
            return kErrCreateObject;
        }
        icon->SetActive(0);
        icon->SetClientColour(CPixel(kIconColour), 0);
    }
    auto button = std::make_unique<CPV3PushButton>();
    if (button->SetupRoot(widget, this, icons ? m_nImageListID : 0, -1) != kErrNone) {
        m_pButtonArea->RemoveChild(widget, 0);
        return kErrCreateObject;
    }
    button->SetText(texts->GetTextByIndex(index), 0);
    if (icons)
        button->SetIcon(index, 0);
    m_aButtons.push_back(std::move(button));
    return kErrNone;
}

// Works in pixels, so sizes given in interface units are scaled here. It runs again for each
// change of size and needs no rebuild.
int CPV5GridControl::LayoutContents(int redraw)
{
    if (!m_pButtonArea)
        return kErrNone;
    const std::vector<int> widths = ButtonWidths(m_pButtonArea->Width(), m_nColumns);
    const int height = int(std::lround(kButtonHeight * m_pRoot->UIScale()));
    int x = 0, y = 0, bottom = 0;
    for (size_t i = 0; i < m_aButtons.size(); ++i) {
        const size_t column = i % widths.size();
        // With 3 columns, buttons 3 and 6 start new rows; button 0 is left out so that the first
        // row stays at the top.
        if (column == 0 && i > 0)
            x = 0, y = bottom + kGap;
        CWidget* widget = m_aButtons[i]->Widget();
        widget->SetXPos(x, 0);
        widget->SetYPos(y, 0);
        widget->SetWidth(widths[column], 0);
        widget->SetHeight(height, 0);
        // The caption takes the room right of the icon, if there is one.
        const int iconRoom = m_aButtons[i]->Icon() ? int(std::lround((kIconInset + kIconSide) * m_pRoot->UIScale())) : 0;
        if (CTxWidget* caption = m_aButtons[i]->Caption()) {
            caption->SetXPos(std::max(2, iconRoom), 0);
            caption->SetWidth(widths[column] - 4 - iconRoom, 0);
        }
        x += widths[column] + kGap;
        bottom = y + height;
    }
    m_pButtonArea->SetHeight(bottom, 0);
    // The root grows to hold the rows but is not shrunk when fewer are needed.
    const int needed = m_pButtonArea->Rect().top + bottom;
    if (m_pRoot->Height() < needed)
        m_pRoot->SetHeight(needed, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV5GridControl::UpdateForSizeChange(int redraw)
{
    return LayoutContents(redraw);
}

CPV3PushButton* CPV5GridControl::GetControlByIndex(int32_t index) const
{
    for (const auto& button : m_aButtons)
        if (button->Widget() && int32_t(button->Widget()->GetUserData(kWordIndex)) == index)
            return button.get();
    return nullptr;
}

// Joins the caption and the chosen entry's name, as in "Mode: Soft". With nothing chosen, or a
// hidden name, the caption stands alone with its trailing space.
gCString CPV5GridControl::CaptionLine() const
{
    gCString line = m_sCaption + TextOf(u" ");
    if (const CPV3PushButton* chosen = GetControlByIndex(m_nValue)) {
        const gCString name = AppString(uint32_t(chosen->Widget()->GetUserData(kWordStringID)));
        if (!StartsHidden(name))
            line = line + name;
    }
    return line;
}

int CPV5GridControl::UpdateValue(int32_t index, int redraw)
{
    // An index without a button is ignored, so the earlier choice stays.
    if (!GetControlByIndex(index))
        return kErrNone;
    m_nValue = index;
    // The chosen button is locked down and the others released, which keeps the choice exclusive.
    for (const auto& button : m_aButtons) {
        if (int32_t(button->Widget()->GetUserData(kWordIndex)) == index)
            button->LockState(1, 1, 0);
        else
            button->UnlockState();
    }
    if (m_pCaptionLabel)
        m_pCaptionLabel->SetText(CaptionLine(), 0, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV5GridControl::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    if (id == kDataClick && data) {
        // The sender passes itself as untyped data, so a click must come from a CPV2Control.
        const auto* button = static_cast<const CPV2Control*>(data);
        if (!button->Widget())
            return kErrNone;
        const auto index = int32_t(button->Widget()->GetUserData(kWordIndex));
        // The value is updated before Notify, so a listener that asks this control sees the new
        // choice.
        UpdateValue(index, 1);
        float reported = float(index);
        // The address is that of a local variable: a listener must read the float during the call
        // and not keep the pointer.
        Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&reported)));
        return kErrHandled;
    }
    if (id == kDataValue && value) {
        const float wanted = *reinterpret_cast<const float*>(intptr_t(value));
        // NaN, infinities and values too large for an int32_t are refused before rounding. There
        // is no Notify on this path, so setting the value does not echo back to the one who set
        // it.
        if (std::isfinite(wanted) && std::fabs(wanted) < 1e9f)
            UpdateValue(RoundHalfAway(wanted), 0);
    }
    return kErrNone;
}

int CPV5GridControl::ResetAnimations()
{
    for (const auto& button : m_aButtons)
        button->ResetAnimations();
    return kErrNone;
}

int CPV5GridControl::UpdateCustomColourItems(CPixel colour, int redraw)
{
    for (const auto& button : m_aButtons)
        button->UpdateCustomColourItems(colour, redraw);
    return kErrNone;
}

int CPV5GridControl::LocalUpdateControlForLightingStyle(int style)
{
    for (const auto& button : m_aButtons)
        button->UpdateControlForLightingStyle(style, 0);
    // Any style other than 0 gets a white caption, and 0 a black one.
    if (m_pCaptionLabel)
        m_pCaptionLabel->SetClientColour(CPixel(style ? 0xFFFFFFFFu : 0xFF000000u), 0);
    return kErrNone;
}
