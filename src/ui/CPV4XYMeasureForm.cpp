// The size entry's form: the tabs, the preset row with the aspect lock, the
// pixel and unit pages and the row of size buttons, laid out in interface
// units in the widget the control is bound to.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <iterator>

namespace {

constexpr float kRowHeight = 26, kRowStep = 32, kLabelWidth = 70, kEditWidth = 110, kPercentWidth = 44;
constexpr float kTabsHeight = 24, kTabsWidth = 180, kSmallButton = 26, kButtonWidth = 110, kTextSize = 13;
constexpr float kSummaryHeight = 26, kGap = 6;
constexpr float kUnitX = kLabelWidth + kEditWidth + 8;
constexpr CPixel kButtonFill{0xFFE0E0E0}, kLockOff{0xFFFFFFFF};
constexpr uint32_t kFieldBorder = 0xFFA0A0A0;
constexpr uint32_t kStrPopupButton = 130050u, kStrAreaButton = 3000000322u, kStrTraceButton = 3000000323u,
                   kStrAspectLock = 3000000321u, kStrResolutionUnit = 3000000331u, kStrPixels = 3000000272u,
                   kStrPositionCaptionX = 3000000738u, kStrPositionCaptionY = 3000000739u,
                   kStrRangeSeparator = 3000000740u;

struct SPageFields {
    uint32_t nWidth, nHeight, nWidthPercent, nHeightPercent, nResolution, nSummary;
};
constexpr SPageFields kPixelFields{CPV4XYMeasure::kPixelWidth,        CPV4XYMeasure::kPixelHeight,
                                   CPV4XYMeasure::kPixelWidthPercent, CPV4XYMeasure::kPixelHeightPercent,
                                   CPV4XYMeasure::kPixelResolution,   CPV4XYMeasure::kPixelSummary};
constexpr SPageFields kUnitFields{CPV4XYMeasure::kUnitWidth,        CPV4XYMeasure::kUnitHeight,
                                  CPV4XYMeasure::kUnitWidthPercent, CPV4XYMeasure::kUnitHeightPercent,
                                  CPV4XYMeasure::kUnitResolution,   CPV4XYMeasure::kUnitSummary};

} // namespace

int CPV4XYMeasure::LocalSetup(int64_t data)
{
    const auto* given = reinterpret_cast<const CPV4XYMeasureSetup*>(intptr_t(data));
    if (const int rc = Setup(given ? *given : CPV4XYMeasureSetup{}, m_pOwner))
        return rc;
    if (const int rc = BuildForm())
        return rc;
    m_fBuilt = 1;
    // A size measured in a unit starts on the unit page, one in pixels on
    // the pixel page, switched on at once, without a slide.
    const int pixelPage = m_nUnits == kPixels ? 1 : 0;
    m_fPixelPage = !pixelPage;
    SetSizingType(pixelPage, 1, 0);
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        UpdateControlForLightingStyle(ui->LightingMode(), 0);
    return UpdateSizeEdits(0);
}

int CPV4XYMeasure::BuildForm()
{
    const float width = m_pRoot->Positioner().m_rWidth;
    m_pRoot->EnableEvent(CWidget::kEventKey, 1);
    if (const int rc = BuildTopRows(m_pRoot, width))
        return rc;
    const float pagesTop = Option(kOptSizeMode) ? 2 * (kRowHeight + kGap) : kRowHeight + kGap;
    // Two rows of values, and one each for the resolution and the percentages where shown.
    const int rows = 2 + (Option(kOptEditableResolution) ? 1 : 0) + (ShowsPercent() ? 1 : 0);
    const float pageHeight = float(rows) * kRowStep + kSummaryHeight;
    CWidget* pages = PlaceWidget<CWidget>(m_pRoot, kPages, 0, pagesTop, width, pageHeight);
    if (!pages)
        return kErrBadParam;
    for (uint32_t page : {kPixelPage, kUnitPage})
        if (const int rc = BuildPage(pages, page, width, pageHeight))
            return rc;
    float height = pagesTop + pageHeight;
    if (Option(kOptSizeMode)) {
        if (const int rc = BuildButtonRow(m_pRoot, height + kGap, width))
            return rc;
        height += kGap + kRowHeight;
    }
    m_pRoot->Positioner().m_rHeight = height;
    m_pRoot->RecalcSizePosition(0);
    ShowLock();
    CollectTextWidgets();
    return kErrNone;
}

// The texts laid straight on the preset row and the pages.
void CPV4XYMeasure::CollectTextWidgets()
{
    m_aTextWidgets.clear();
    for (uint32_t id : {kPresetRow, kPixelPage, kUnitPage}) {
        CWidget* holder = Part(id);
        for (int i = 0; holder && i < holder->ChildCount(); ++i)
            if (auto* text = dynamic_cast<CTxWidget*>(holder->Child(i)); text && !dynamic_cast<CTxEdWidget*>(text))
                m_aTextWidgets.push_back(text);
    }
}

// The tabs (a form without them still works, on the page it starts with),
// and in size mode the presets' button and the aspect lock.
int CPV4XYMeasure::BuildTopRows(CWidget* root, float width)
{
    if (CWidget* tabs = PlaceWidget<CWidget>(root, kTabs, 0, 0, kTabsWidth, kTabsHeight)) {
        CPV4TabControlData tabData;
        tabData.m_nTextListID = Option(kOptSizeMode) ? kSizeTabs : kPositionTabs;
        auto control = std::make_unique<CPV4TabControl>();
        if (control->SetupRoot(tabs, this, int64_t(intptr_t(&tabData)), int32_t(kTabs)) == kErrNone)
            Adopt(std::move(control));
    }
    if (!Option(kOptSizeMode))
        return kErrNone;
    const float top = kRowHeight + kGap;
    CWidget* row = PlaceWidget<CWidget>(root, kPresetRow, 0, top, width, kRowHeight);
    if (!row || AddButton(row, kPresetButton, 0, 0, kSmallButton, kStrPopupButton))
        return kErrBadParam;
    PlaceTextLabel(row, 0, TextOf(u"Size presets"), kSmallButton + 6, 0, 100, kRowHeight, kTextSize);
    if (!Option(kOptShowAspectLock))
        return kErrNone;
    constexpr float box = 18, lockX = kSmallButton + 112;
    CWidget* lock = PlaceRoundedBox(row, kLockToggle, lockX, (kRowHeight - box) / 2, box, box, 4, kLockOff,
                                    kFieldBorder);
    auto button = std::make_unique<CPV3PushButton>();
    if (!lock || button->SetupRoot(lock, this, -1, int32_t(kLockToggle)) != kErrNone)
        return kErrBadParam;
    Adopt(std::move(button));
    PlaceTextLabel(row, 0, AppString(kStrAspectLock), lockX + box + 6, 0, width - lockX - box - 6, kRowHeight,
                   kTextSize - 1);
    return kErrNone;
}

// A page: the two values, the resolution and the percentages in rows under
// each other, and a summary of the value as the other page shows it. The
// unit page has the units button beside the first value.
int CPV4XYMeasure::BuildPage(CWidget* holder, uint32_t pageID, float width, float height)
{
    const bool units = pageID == kUnitPage;
    const SPageFields& ids = units ? kUnitFields : kPixelFields;
    CWidget* page = PlaceWidget<CWidget>(holder, pageID, 0, 0, width, height);
    if (!page)
        return kErrBadParam;
    const bool sizeMode = Option(kOptSizeMode) != 0;
    const gCString first = !m_Setup.m_sText1.IsEmpty() ? m_Setup.m_sText1
                           : sizeMode                  ? TextOf(u"Width")
                                                       : AppString(kStrPositionCaptionX);
    const gCString second = !m_Setup.m_sText2.IsEmpty() ? m_Setup.m_sText2
                            : sizeMode                  ? TextOf(u"Height")
                                                        : AppString(kStrPositionCaptionY);
    PlaceTextLabel(page, 0, first, 0, 0, kLabelWidth, kRowHeight, kTextSize);
    PlaceTextLabel(page, 0, second, 0, kRowStep, kLabelWidth, kRowHeight, kTextSize);
    if (AddEdit(page, ids.nWidth, kLabelWidth, 0, kEditWidth) || AddEdit(page, ids.nHeight, kLabelWidth, kRowStep, kEditWidth))
        return kErrBadParam;
    const gCString pixels = AppString(kStrPixels, 2);
    PlaceTextLabel(page, units ? uint32_t(kUnitWidthCaption) : 0u, pixels, kUnitX, 0, 40, kRowHeight, kTextSize);
    PlaceTextLabel(page, units ? uint32_t(kUnitHeightCaption) : 0u, pixels, kUnitX, kRowStep, 40, kRowHeight, kTextSize);
    if (units && AddButton(page, kUnitsButton, kUnitX + 44, 0, kSmallButton, kStrPopupButton))
        return kErrBadParam;
    if (!units && !sizeMode)
        PlaceRangeTexts(page, width);
    float top = 2 * kRowStep;
    if (Option(kOptEditableResolution)) {
        PlaceTextLabel(page, 0, TextOf(u"Resolution"), 0, top, kLabelWidth, kRowHeight, kTextSize);
        PlaceTextLabel(page, units ? uint32_t(kUnitResolutionCaption) : 0u, AppString(kStrResolutionUnit), kUnitX, top,
                       width - kUnitX, kRowHeight, kTextSize);
        if (AddEdit(page, ids.nResolution, kLabelWidth, top, kEditWidth))
            return kErrBadParam;
        top += kRowStep;
    }
    if (ShowsPercent()) {
        constexpr float secondX = kLabelWidth + kPercentWidth + 20;
        PlaceTextLabel(page, 0, TextOf(u"Scale"), 0, top, kLabelWidth, kRowHeight, kTextSize);
        PlaceTextLabel(page, 0, TextOf(u"×"), kLabelWidth + kPercentWidth + 6, top, 12, kRowHeight, kTextSize);
        PlaceTextLabel(page, 0, TextOf(u"%"), secondX + kPercentWidth + 4, top, 20, kRowHeight, kTextSize);
        if (AddEdit(page, ids.nWidthPercent, kLabelWidth, top, kPercentWidth) ||
            AddEdit(page, ids.nHeightPercent, secondX, top, kPercentWidth))
            return kErrBadParam;
        top += kRowStep;
    }
    m_rSummaryTop = top;
    CTxWidget* summary = PlaceTextLabel(page, ids.nSummary, gCString(), 0, top, width, 20, kTextSize - 2);
    return summary ? int(kErrNone) : int(kErrBadParam);
}

// In position mode the pixel page shows each axis's range beside its
// value: the minimum, the separator text and the maximum, centred.
void CPV4XYMeasure::PlaceRangeTexts(CWidget* page, float width)
{
    constexpr float x = kUnitX + 44;
    const struct {
        uint32_t nID;
        int32_t nMin, nMax;
        float rTop;
    } ranges[] = {{kWidthRange, m_Setup.m_nMinWidth, m_Setup.m_nMaxWidth, 0},
                  {kHeightRange, m_Setup.m_nMinHeight, m_Setup.m_nMaxHeight, kRowStep}};
    for (const auto& r : ranges) {
        const gCString text = gCString() + int(r.nMin) + AppString(kStrRangeSeparator) + int(r.nMax);
        if (CTxWidget* label = PlaceTextLabel(page, r.nID, text, x, r.rTop, width - x, kRowHeight, kTextSize - 1))
            label->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    }
}

int CPV4XYMeasure::BuildButtonRow(CWidget* root, float top, float width)
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CPixel ground(ui && ui->LightingMode() != 0 ? kButtonRowDark : kButtonRowLight);
    CWidget* row = PlaceRoundedBox(root, kButtonRow, 0, top, width, kRowHeight, 0, ground);
    if (!row || AddButton(row, kAreaButton, 0, 0, kButtonWidth, kStrAreaButton) ||
        AddButton(row, kTraceButton, kButtonWidth + kGap, 0, kButtonWidth, kStrTraceButton))
        return kErrBadParam;
    SetTraceButtonActive(m_fTraceActive, 0);
    return kErrNone;
}

CPV3Control* CPV4XYMeasure::Adopt(std::unique_ptr<CPV3Control> control)
{
    m_aControls.push_back(std::move(control));
    return m_aControls.back().get();
}

// A field whose keys come here first; sizes in a unit take decimals, the
// rest are whole numbers.
int CPV4XYMeasure::AddEdit(CWidget* page, uint32_t id, float x, float y, float w)
{
    CWidget* box = PlaceTextField(page, id, x, y, w, kRowHeight, kTextSize);
    auto field = std::make_unique<CPV3TextEdit>();
    field->m_fSendKeys = 1;
    if (!box || field->SetupRoot(box, this, 0, int32_t(id)) != kErrNone)
        return kErrBadParam;
    field->SetNumeric(1, id == kUnitWidth || id == kUnitHeight ? 0 : 1);
    CTxEdWidget* edit = field->TextEdit();
    edit->m_nMaxLength = 8;
    // The form walks its own fields with Tab, and a click selects a
    // field's whole text before it edits within it.
    edit->SetCanGetFocus(0);
    edit->SetButtonDownL(&EditClick, this);
    edit->EnableEvent(CWidget::kEventLeftButton, 1);
    Adopt(std::move(field));
    return kErrNone;
}

int CPV4XYMeasure::AddButton(CWidget* parent, uint32_t id, float x, float y, float w, uint32_t caption)
{
    CWidget* widget = PlaceButton(parent, id, x, y, w, kRowHeight, 5, kButtonFill);
    auto button = std::make_unique<CPV3PushButton>();
    if (!widget || button->SetupRoot(widget, this, int64_t(caption), int32_t(id)) != kErrNone)
        return kErrBadParam;
    Adopt(std::move(button));
    return kErrNone;
}

CPV3Control* CPV4XYMeasure::GetLocalControl(uint32_t id) const
{
    for (const auto& control : m_aControls)
        if (control->ControlID() == int32_t(id))
            return control.get();
    return nullptr;
}

CTxEdWidget* CPV4XYMeasure::EditWidget(uint32_t id) const
{
    auto* field = dynamic_cast<CPV3TextEdit*>(GetLocalControl(id));
    return field ? field->TextEdit() : nullptr;
}

CWidget* CPV4XYMeasure::Part(uint32_t id) const
{
    return m_pRoot ? m_pRoot->FindByID(id) : nullptr;
}
