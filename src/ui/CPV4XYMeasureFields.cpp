// The size entry's fields: what each shows of the size, what a typed value
// does, and how Tab, Return and Escape move through them.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4XYMeasure.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr uint32_t kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27;
constexpr uint32_t kStrPixelSummary = 3000000328u, kStrUnitSummary = 3000000329u, kStrPixels = 3000000272u,
                   kStrResolutionUnit = 3000000331u, kStrResolutionCaption = 3000000327u;
// The units by their label strings, in the order of their numbers.
constexpr uint32_t kUnitStrings[] = {3000000272u, 3000000269u, 3000000271u, 3000000270u};

// Whole pixels, or a size in a unit to two decimals.
gCString Number(double value, int decimals)
{
    char text[32];
    const auto end = decimals ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals)
                              : std::to_chars(text, text + sizeof text, int64_t(std::llround(value)));
    gCString shown;
    shown.CopyStringUtf8(std::string_view(text, size_t(end.ptr - text)));
    return shown;
}

gCString Plain(const char* text)
{
    gCString shown;
    shown.CopyStringUtf8(text);
    return shown;
}

// A field's text as a number; false for text that is none.
bool ParseNumber(const CTxEdWidget* edit, float& value)
{
    const std::string text = edit ? edit->String().Utf8() : std::string();
    return !text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// A part of a text of the string table; one it does not have shows nothing.
gCString TextPart(uint32_t id, int part)
{
    const gCString text = AppString(id, part);
    return IsMissingText(text) ? gCString() : text;
}

void SetLabel(CWidget* widget, const gCString& text)
{
    if (auto* label = dynamic_cast<CTxWidget*>(widget))
        label->SetText(text, 0, 0);
}

// How a summary shrinks to fit its page: from a point size (negative: the
// one it has), a point at a time and six at most, while wider than the page
// less a margin and no smaller than the floor; the size it ends at sets
// how far down it sits (base minus size for 9 to 13 points, otherwise the
// other place or, below zero, where it is), so smaller text stays centred
// on the line. Places count from the summary row's top less 13.
struct SFit {
    float rStart, rFloor, rMargin;
    int nBase, nOtherPlace;
};
constexpr SFit kUnitSummaryFit{14, 9, 20, 26, 13}, kPixelSummaryFit{-1, 10, 30, 25, -1};

// Width of the text in interface units at a point size.
float WidthAt(const CTxWidget* label, const gCString& text, float size)
{
    const float scale = label->UIScale() > 0 ? label->UIScale() : 1.0f;
    CTextRenderer measure = label->TextRenderer();
    measure.m_nPixelHeight = 0;
    measure.m_rPointHeight = size * scale;
    return float(measure.CalcTextWidth(text)) / scale;
}

void FitSummary(CWidget* widget, const SFit& fit, float rowTop)
{
    auto* summary = dynamic_cast<CTxWidget*>(widget);
    if (!summary || !summary->Parent())
        return;
    const gCString text = summary->ShownString();
    const float room = summary->Parent()->Positioner().m_rWidth - fit.rMargin;
    float size = fit.rStart < 0 ? summary->FontPointHeight() : fit.rStart;
    for (int step = 0; step < 6 && size >= fit.rFloor && WidthAt(summary, text, size) > room; ++step)
        size -= 1.0f;
    summary->SetFontPointHeight(size, 0, 0);
    const int points = int(std::lround(size));
    const int place = points >= 9 && points <= 13 ? fit.nBase - points : fit.nOtherPlace;
    if (place >= 0)
        summary->SetYPos(int(std::lround(rowTop)) + place - 13, 0);
}

// Each field of the pixel page and the one that stands in its place on the unit page.
constexpr std::pair<uint32_t, uint32_t> kTwins[] = {
    {CPV4XYMeasure::kPixelWidth, CPV4XYMeasure::kUnitWidth},
    {CPV4XYMeasure::kPixelHeight, CPV4XYMeasure::kUnitHeight},
    {CPV4XYMeasure::kPixelWidthPercent, CPV4XYMeasure::kUnitWidthPercent},
    {CPV4XYMeasure::kPixelHeightPercent, CPV4XYMeasure::kUnitHeightPercent},
    {CPV4XYMeasure::kPixelResolution, CPV4XYMeasure::kUnitResolution},
};

} // namespace

uint32_t CPV4XYMeasure::UnitLabel(int32_t units)
{
    return units > 0 && units < int32_t(std::size(kUnitStrings)) ? kUnitStrings[units] : kUnitStrings[0];
}

const uint32_t* CPV4XYMeasure::UnitLabels(size_t& count)
{
    count = std::size(kUnitStrings);
    return kUnitStrings;
}

uint32_t CPV4XYMeasure::ShownField(uint32_t pixelPageID) const
{
    if (m_fPixelPage)
        return pixelPageID;
    for (const auto& [pixel, unit] : kTwins)
        if (pixel == pixelPageID)
            return unit;
    return pixelPageID;
}

gCString CPV4XYMeasure::FieldText(uint32_t id) const
{
    switch (id) {
    case kPixelWidth: return Number(m_nWidth, 0);
    case kPixelHeight: return Number(m_nHeight, 0);
    case kUnitWidth: return Number(WidthInUnits(), m_nUnits == kPixels ? 0 : 2);
    case kUnitHeight: return Number(HeightInUnits(), m_nUnits == kPixels ? 0 : 2);
    case kPixelWidthPercent:
    case kUnitWidthPercent: return Number(WidthPercent(), 0);
    case kPixelHeightPercent:
    case kUnitHeightPercent: return Number(HeightPercent(), 0);
    default: return Number(std::max(m_rResolution, 0.0f), 0);
    }
}

bool CPV4XYMeasure::FieldTyped(uint32_t id, float& value) const
{
    const CTxEdWidget* edit = EditWidget(id);
    return edit && !(edit->String() == FieldText(id)) && ParseNumber(edit, value);
}

int CPV4XYMeasure::UpdateSizeEdits(int redraw)
{
    if (!m_fBuilt)
        return kErrNone;
    for (const auto& [pixel, unit] : kTwins)
        for (uint32_t id : {pixel, unit})
            if (CTxEdWidget* edit = EditWidget(id))
                edit->SetText(FieldText(id), 0, 0);
    ShowTexts();
    int32_t size[2] = {m_nWidth, m_nHeight};
    if (m_pOwner)
        (void)m_pOwner->ProcessData(kDataSizeChanged, this, int64_t(intptr_t(size)), 1);
    Redraw(redraw);
    return kErrNone;
}

// The unit captions and the two summaries: the pixel page tells the size
// in the unit (and the resolution when it cannot be typed), the unit page
// the size in pixels.
void CPV4XYMeasure::ShowTexts()
{
    const gCString unit = TextPart(UnitLabel(m_nUnits), 2);
    SetLabel(Part(kUnitWidthCaption), unit);
    SetLabel(Part(kUnitHeightCaption), unit);
    ShowResolutionCaption(TextPart(kStrResolutionCaption, 0));
    const gCString space = Plain(" ");
    SetLabel(Part(kUnitSummary), TextPart(kStrPixelSummary, 0) + Number(m_nWidth, 0) + TextPart(kStrPixelSummary, 1) +
                                     Number(m_nHeight, 0) + space + TextPart(kStrPixels, 2));
    FitSummary(Part(kUnitSummary), kUnitSummaryFit, m_rSummaryTop);
    gCString inUnits;
    if (m_nUnits != kPixels) {
        inUnits = TextPart(kStrUnitSummary, 0) + Number(WidthInUnits(), 2) + space + unit +
                  TextPart(kStrUnitSummary, 1) + Number(HeightInUnits(), 2) + space + unit;
        if (!Option(kOptEditableResolution))
            inUnits = inUnits + TextPart(kStrUnitSummary, 2) + Number(m_rResolution, 0) + space +
                      TextPart(kStrResolutionUnit, 0);
    }
    SetLabel(Part(kPixelSummary), inUnits);
    FitSummary(Part(kPixelSummary), kPixelSummaryFit, m_rSummaryTop);
}

// The resolution's caption names the unit in full, or by its short name
// where the full one makes it too wide.
void CPV4XYMeasure::ShowResolutionCaption(const gCString& prefix)
{
    auto* caption = dynamic_cast<CTxWidget*>(Part(kUnitResolutionCaption));
    if (!caption)
        return;
    const gCString full = prefix + TextPart(UnitLabel(m_nUnits), 1);
    const float size = caption->FontPointHeight();
    caption->SetText(WidthAt(caption, full, size) > float(kResolutionCaptionWidth)
                         ? prefix + TextPart(UnitLabel(m_nUnits), 2)
                         : full,
                     0, 0);
}

// Every field is read before any is applied, so that a side following the
// lock is not taken back from the text it showed before; the resolution
// goes first, so that a size in a unit is measured at it. Text that is no
// number is put back.
int CPV4XYMeasure::ApplyTyped(int redraw)
{
    constexpr uint32_t kOrder[] = {kPixelResolution, kUnitResolution,   kPixelWidth,        kPixelHeight,
                                   kUnitWidth,       kUnitHeight,       kPixelWidthPercent, kPixelHeightPercent,
                                   kUnitWidthPercent, kUnitHeightPercent};
    float values[std::size(kOrder)] = {};
    bool typed[std::size(kOrder)] = {};
    bool any = false;
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        typed[i] = FieldTyped(kOrder[i], values[i]);
        const CTxEdWidget* edit = EditWidget(kOrder[i]);
        any |= edit && !(edit->String() == FieldText(kOrder[i]));
    }
    if (!any)
        return kErrHandled;
    // On the pixel page, or measuring in pixels, a new resolution keeps the pixels.
    const int keepPixels = m_fPixelPage || m_nUnits == kPixels;
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        if (!typed[i])
            continue;
        const float v = values[i];
        switch (kOrder[i]) {
        case kPixelResolution:
        case kUnitResolution: TypeResolution(v, keepPixels); break;
        case kPixelWidth: EnterPixels(v, 1); break;
        case kPixelHeight: EnterPixels(v, 0); break;
        case kUnitWidth: EnterWidth(v); break;
        case kUnitHeight: EnterHeight(v); break;
        case kPixelWidthPercent:
        case kUnitWidthPercent: EnterPercent(v, 1); break;
        default: EnterPercent(v, 0); break;
        }
    }
    return UpdateSizeEdits(redraw);
}

int CPV4XYMeasure::EditFocusLost(const void* edit)
{
    for (const auto& [pixel, unit] : kTwins)
        for (uint32_t id : {pixel, unit})
            if (edit && EditWidget(id) == edit) {
                ApplyTyped(1);
                return kErrNone;
            }
    return kErrNone;
}

// Tab goes on round the fields of the page the field is on: the values,
// the percentages when shown, the resolution when it can be typed in size
// mode.
uint32_t CPV4XYMeasure::TextEditTabTarget(uint32_t id, int forward) const
{
    const bool unitPage = std::any_of(std::begin(kTwins), std::end(kTwins),
                                      [&](const auto& twin) { return twin.second == id; });
    const bool percent = ShowsPercent();
    const bool resolution = Option(kOptSizeMode) && Option(kOptEditableResolution);
    std::vector<uint32_t> ring;
    for (const auto& [pixel, unit] : kTwins) {
        const uint32_t field = unitPage ? unit : pixel;
        const bool isPercent = pixel == kPixelWidthPercent || pixel == kPixelHeightPercent;
        if ((isPercent && !percent) || (pixel == kPixelResolution && !resolution))
            continue;
        ring.push_back(field);
    }
    const auto at = std::find(ring.begin(), ring.end(), id);
    if (at == ring.end() || ring.size() < 2)
        return 0;
    const size_t index = size_t(at - ring.begin()), n = ring.size();
    return ring[forward ? (index + 1) % n : (index + n - 1) % n];
}

// A click into a field without the keyboard gives it the keyboard with the
// whole text selected; in the field that has it, the click edits.
int CPV4XYMeasure::EditClick(void*, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    auto* edit = static_cast<CTxEdWidget*>(widget);
    if (edit->Parent() && edit->Parent()->ChildWithFocus() == edit)
        return edit->ButtonDownL(taker, point);
    taker = edit;
    edit->SetFocus(1);
    edit->SelectText(1);
    return kErrNone;
}

int CPV4XYMeasure::FocusFirstField()
{
    m_fFocused = 1;
    CTxEdWidget* first = EditWidget(ShownField(kPixelWidth));
    if (!first)
        return kErrNone;
    first->SetFocus(0);
    first->SelectText(1);
    return kErrNone;
}

// A key in a field: Tab takes what was typed and moves on; Return and
// Escape take it and go on to the owner, which may close its pane with them.
int CPV4XYMeasure::FieldKey(const CPV3Control* field, uint32_t key)
{
    if (key != kKeyTab && key != kKeyReturn && key != kKeyEscape)
        return kErrNone;
    ApplyTyped(1);
    if (key != kKeyTab)
        return m_pOwner ? m_pOwner->ProcessData(kDataKey, this, int64_t(key), 1) : int(kErrNone);
    const int back = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
    const uint32_t target = field ? TextEditTabTarget(uint32_t(field->ControlID()), !back) : 0;
    if (CTxEdWidget* next = target ? EditWidget(target) : nullptr) {
        next->SetFocus(1);
        next->SelectText(1);
    }
    return kErrHandled;
}
