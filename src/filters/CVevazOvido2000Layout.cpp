// The auto-painter panel's widgets: a rounded root with a strip of six tabs
// over three pages (the basic settings, the variation weights and the
// colour settings) and the paint and stop buttons under them.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "filters/CSimpleAutoPainter.h"
#include "filters/CVevazOvido2000.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CShinyWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <new>

namespace {

// Lengths are in the root's own coordinates. The pages start at the root's top rather than under
// the tabs, so a row has to add kPageTop itself.
constexpr float kWidth = 300, kHeight = 450, kPageTop = 40, kRowGap = 34, kSliderWidth = 200, kSliderHeight = 14;
// The text ids run on without gaps: six titles, ten basic labels from 161006, eight weights from
// 161016, four colour labels from 161024, then the two buttons. A label added to one group would
// take the first id of the next.
constexpr uint32_t kStrTitles = 161000u;  // the six tabs' titles
constexpr uint32_t kStrBasic = 161006u;   // the basic page's labels, in its order
constexpr uint32_t kStrWeights = 161016u; // the eight inputs a weight stands for
constexpr uint32_t kStrColour = 161024u;  // the colour page's labels
constexpr uint32_t kStrPaint = 161028u, kStrStop = 161029u;

// Rows are counted from 0 on each page. Row 0 has its top at 40 + 22 = 62 and row 9 at 62 + 9 * 34
// = 368, ending at 382 inside the 400 high page; a row 10 would start at 402, below it.
gCRect SliderRow(int row)
{
    const int32_t top = int32_t(kPageTop + 22 + float(row) * kRowGap);
    return gCRect{50, top, 50 + int32_t(kSliderWidth), top + int32_t(kSliderHeight)};
}

} // namespace

int CVevazOvido2000::CreateTestUI(CBackdrop* backdrop)
{
    // A second call builds nothing and still reports success, as does a missing backdrop.
    if (!backdrop || m_pRoot)
        return kErrNone;
    // The painter must exist before the pages, whose sliders start from its settings.
    CSimpleAutoPainter* painter = MakePainter();
    CRoRectWidget* root = painter ? PlaceRoundedBox(backdrop, 0, 20, 20, kWidth, kHeight, 8, CPixel(0xFFE8E4DCu))
                                  : nullptr;
    if (!root)
        return kErrOutOfMemory;
    m_pRoot = root;
    // The shadow is optional: when it can't be allocated or added, the panel goes on without it.
    if (auto* shadow = new (std::nothrow) CWidgetEffectShadow) {
        shadow->ShadowRadius(5, 0);
        (void)shadow->ShadowOffset(gCPoint{3, 3}, 0);
        // Only a refused shadow is deleted here; after a successful add the root still uses it.
        if (root->AddEffectU(shadow, 0, 0) != kErrNone)
            delete shadow;
    }
    root->EnableEvent(CWidget::kEventLeftButton, 0);
    root->SetButtonDownL(&DragProc, this);
    CWidget* strip = PlaceWidget<CWidget>(root, kTabStrip, 0, 0, kWidth, kPageTop);
    if (!strip)
        return kErrOutOfMemory;
    // Presses pass through the strip and the pages to their tabs and controls.
    strip->EnableEvent(CWidget::kEventLeftButton, 0);
    // Tabs are 46 wide at a step of 48, which leaves gaps of 2; the sixth spans 246 to 292 of the
    // 300.
    for (int k = 0; k < kTabs; ++k) {
        CRoRectWidget* tab = PlaceRoundedBox(strip, kFirstTab + uint32_t(k), 6 + float(k) * 48, 15, 46, 30, 5,
                                             CPixel(0xFFF4F0E8u));
        if (!tab || !PlaceTextLabel(tab, kTabLabel, AppString(kStrTitles + uint32_t(k)), 2, 2, 42, 20, 10) ||
            !PlaceRoundedBox(tab, kTabDivider, 0, 24, 46, 2, 1, CPixel(0xFFA0A0A0u)))
            return kErrOutOfMemory;
        tab->EnableEvent(CWidget::kEventLeftButton, 0);
        tab->SetButtonDownL(&TabClickProc, this);
    }
    if (const int rc = BuildPages(*root))
        return rc;
    const struct {
        uint32_t id, label;
        float x;
        uint32_t colour;
    } buttons[] = {{kPaintButton, kStrPaint, 40, 0xFF40A040u}, {kCancelButton, kStrStop, 170, 0xFFC04040u}};
    for (const auto& b : buttons) {
        auto* shiny = PlaceWidget<CShinyWidget>(root, b.id, b.x, kHeight - 46, 90, 30);
        if (!shiny)
            return kErrOutOfMemory;
        // The same box as the widget's, given as edges instead of a size: the paint button is 40,
        // 404, 130, 434.
        const gCRect at{int32_t(b.x), int32_t(kHeight - 46), int32_t(b.x) + 90, int32_t(kHeight - 16)};
        if (const int rc = SetupShiny(shiny, at, 10, 4, b.id, AppString(b.label), 14, CPixel(b.colour)))
            return rc;
    }
    // The first tab is selected last, once the tabs, pages and buttons all exist.
    return SelectTab(0);
}

// Needs m_pPainter set. The first failing control ends the build with its code, and what was
// placed before it stays.
int CVevazOvido2000::BuildPages(CWidget& root)
{
    CSimpleAutoPainter& p = *m_pPainter;
    // All three pages get the same place and end at 400, just above the buttons at 404.
    const auto page = [&](uint32_t id) {
        CWidget* widget = PlaceWidget<CWidget>(&root, id, 0, 0, kWidth, kHeight - 50);
        if (widget)
            widget->EnableEvent(CWidget::kEventLeftButton, 0);
        return widget;
    };
    CWidget* basic = page(kBasicPage);
    CWidget* weights = page(kWeightsPage);
    CWidget* colour = page(kColourPage);
    if (!basic || !weights || !colour)
        return kErrOutOfMemory;
    // The order here sets both the row and the label, so moving an entry means moving its text
    // too. The curve is sixth, row 5: label 161011, top 232.
    const struct {
        uint32_t id;
        float value;
        int32_t bipolar;
    } basics[] = {{kStepScaleX, p.m_rStepScaleX, 0},        {kStepScaleY, p.m_rStepScaleY, 0},
                  {kStrokeLength, p.m_rStrokeLength, 0},    {kStrokeWidth, p.m_rStrokeWidth, 0},
                  {kStrokeDirection, p.m_rStrokeDirection, 0}, {kStrokeCurve, p.m_rStrokeCurve, 1},
                  {kHueTolerance, p.m_rHueTolerance, 0},    {kLightnessTolerance, p.m_rLightnessTolerance, 0},
                  {kSaturationTolerance, p.m_rSaturationTolerance, 0}};
    int row = 0;
    for (const auto& s : basics)
        if (const int rc = SetupSlider(basic, SliderRow(row), AppString(kStrBasic + uint32_t(row)), s.id, s.value,
                                       s.bipolar))
            return rc;
        else
            ++row;
    // The switch spans a slider's row: its label at the left, its halves at the right end.
    const gCRect across = SliderRow(row);
    // After nine sliders row is 9, so the switch spans 364 to 382 and takes label 161015, the last
    // before the weights.
    if (const int rc = SetupCheckbox(basic, gCRect{across.left, across.top - 4, across.right, across.top + 14},
                                     AppString(kStrBasic + uint32_t(row)), kRandomPlacement, p.m_fRandomPlacement))
        return rc;
    // Weights start at 0 instead of being read from the painter, and their control ids must stay
    // consecutive from kFirstWeight.
    for (int32_t j = 0; j < kWeights; ++j)
        if (const int rc = SetupSlider(weights, SliderRow(j), AppString(kStrWeights + uint32_t(j)),
                                       kFirstWeight + uint32_t(j), 0, 1))
            return rc;
    const struct {
        uint32_t id;
        float value;
    } colours[] = {{kClis, p.m_rClis}, {kHueFactor, p.m_rHueFactor}, {kLightnessFactor, p.m_rLightnessFactor},
                   {kSaturationFactor, p.m_rSaturationFactor}};
    // The colour page has its own rows and labels, so the count starts again.
    row = 0;
    for (const auto& c : colours)
        if (const int rc = SetupSlider(colour, SliderRow(row), AppString(kStrColour + uint32_t(row)), c.id, c.value, 0))
            return rc;
        else
            ++row;
    return kErrNone;
}
