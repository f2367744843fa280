// The indicators of the layer panel's rows, each set from the layer stack
// without rebuilding the list: name, visibility, lock or kind, the opacity
// gauge, the effects, blend and ownership badges, the thumbnail, and the
// rows' colours for the lighting mode.
#include "panels/CPV3LayerPane.h"
#include "panels/LayerPanelMath.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CPreviewUpdate.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "raster/CImage8.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CommandSupport.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include <algorithm>
#include <memory>
#include <new>

namespace {

// Each update here works on one row: the widget passed in, or else the row found for the layer's
// index. A value of -1 makes several of them ask the layer stack, while any other value is taken
// as given. Children are changed with redraw 0, so that the row, gauge or panel is invalidated
// once at the end with the caller's flag. Rows still being built pass themselves in, since an
// index cannot find them before they are in the list. Icons that must stay visible outside the
// hover fade carry the kKeepShown mark, set together with full opacity.
constexpr float kNameStartSize = 14.0f;
constexpr uint32_t kNotOwnedOpacity = 128;
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
// The ids the effects badge asks: one per kind of layer effect.
constexpr int kFirstEffect = int(0xFF001222), kLastEffect = int(0xFF001227);

// A layer value the layer stack answers, or nothing when the ask fails.
std::optional<SLayerProp> AskProp(int id, int32_t index)
{
    // The record is both question and answer: the index goes in and the value comes back in the
    // same object. The empty result keeps a failed ask apart from a real value of 0.
    SLayerProp prop(index, 0);
    if (commands::GetRecord(id, prop) != kErrNone)
        return std::nullopt;
    return prop;
}

// False for a null row as well, so callers use it as their null check before touching the row.
bool IsEntry(const CWidget* row) { return row && row->ResourceID() == CPV3LayerPane::kEntry; }

// An icon with two frames: the normal one, or the marked one kept shown.
void SetTwoStateIcon(CWidget* widget, bool marked)
{
    auto* icon = dynamic_cast<CMaskWidget*>(widget);
    if (!icon)
        return;
    (void)icon->SetImage(marked ? 1 : 0, 0, 0);
    // A marked icon is made opaque at once, because it may be at opacity 0 from the row's setup.
    // An unmarked one keeps its present opacity.
    if (marked)
        (void)icon->SetOpacity(255, 0);
    icon->SetUserData(CPV3LayerPane::kKeepShown, marked ? 1 : 0);
}

// Buttons are kept in the row's user object slots. Slot 2 is the visibility button in entries and
// headers alike, and slot 3 is an entry's lock; the numbers must match those used when the rows
// are built.
CWidget* ControlWidget(const CWidget* row, int slot)
{
    auto* control = row ? dynamic_cast<CPV2Control*>(row->GetUserObject(slot)) : nullptr;
    return control ? control->Widget() : nullptr;
}

void Redraw(CWidget* widget, int redraw)
{
    if (widget)
        widget->InvalidateTotal(redraw);
}

// A badge of the resource on the row, made when missing, with the index.
int ShowBadge(CWidget* row, uint32_t id, int32_t index, CPV3LayerPane& pane, int redraw)
{
    // An existing badge is used again, so repeated calls do not stack up copies on the row.
    CWidget* badge = row->FindByID(id);
    if (!badge) {
        std::unique_ptr<CWidget> made(CMaskWidget::CreateFromRes(int(id), nullptr, nullptr, row->UIScale()));
        if (!made)
            return kErrCreateObject;
        auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
        // The row takes the badge over only when AddChild succeeds. Until then the unique_ptr
        // holds it and frees it on the error return.
        if (!button || row->AddChild(made.get(), 0) != kErrNone)
            return kErrCreateObject;
        badge = made.release();
        button->m_fRollover = 0;
        // The button goes into the badge's slot 0 only once it is set up. Otherwise it is freed
        // here, and the badge is still shown, without a button.
        if (button->SetupRoot(badge, &pane, 0, -1) == kErrNone)
            (void)badge->SetUserObject(0, button.release());
    }
    // Widening through int64_t keeps the sign, so a negative index survives being stored as
    // unsigned and read back the same way.
    badge->SetUserData(0, uint64_t(int64_t(index)));
    (void)badge->SetVisibility(1, 0);
    Redraw(badge, redraw);
    return kErrNone;
}

void RemoveBadge(CWidget* row, uint32_t id, int redraw)
{
    // The row is redrawn only when a badge was really there, so removing an absent one costs
    // nothing.
    if (CWidget* badge = row->FindByID(id)) {
        (void)row->RemoveChild(badge, 0);
        Redraw(row, redraw);
    }
}

} // namespace

int CPV3LayerPane::UpdateLayerWithName(int index, const gCString& name, int redraw, CWidget* row)
{
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    if (!row)
        return kErrNone;
    // Entries and headers name their labels with different ids. The fit below starts from
    // kNameStartSize each time, not from the label's present size, so a short name after a long
    // one is not held to the smaller text.
    auto* label = dynamic_cast<CTxWidget*>(row->FindByID(IsEntry(row) ? kName : kHeaderName));
    if (!label)
        return kErrNone;
    (void)label->SetText(name, 0, 0);
    (void)label->SetVisibility(1, 0);
    (void)CPV5Label::FitTextToWidget(label, kNameStartSize, CPV5Label::kMinimumSize, 0);
    Redraw(row, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateLayerVisibilityIcon(int index, int redraw, CWidget* row)
{
    // With -1 and no row, every child of the list is updated. Passing the child along keeps the
    // inner call out of this branch even if its index were -1, and the root is redrawn once
    // instead of once per row.
    if (index == -1 && !row) {
        for (int i = 0; m_pListContent && i < m_pListContent->ChildCount(); ++i)
            (void)UpdateLayerVisibilityIcon(RowIndexOf(m_pListContent->Child(i)), 0, m_pListContent->Child(i));
        Redraw(m_pRoot, redraw);
        return kErrNone;
    }
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    if (!row)
        return kErrNone;
    // Only a value of exactly 1 counts as plainly visible; 0 or 0.5 both give the marked frame.
    // The index is read from the row, so the answer belongs to the row being changed.
    if (const auto prop = AskProp(int(kLayerMsgVisible), RowIndexOf(row)))
        SetTwoStateIcon(ControlWidget(row, 2), prop->m_rValue != 1.0f);
    Redraw(row, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateLayerPreserveIcon(int index, int redraw, CWidget* row)
{
    if (index == -1 && !row) {
        // This walks the entries' main controls and not the list's children, because group headers
        // have no lock and are not in that array.
        for (const auto& control : m_aEntryControls)
            (void)UpdateLayerPreserveIcon(control->ControlID(), 0, control->Widget());
        Redraw(m_pRoot, redraw);
        return kErrNone;
    }
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    CWidget* lock = ControlWidget(IsEntry(row) ? row : nullptr, 3);
    // The lock widget carries the layer's type in its own user data. For sticker and text layers
    // it shows the kind of layer, which a lock frame must not replace.
    if (!lock || int64_t(lock->GetUserData(kSlotType)) != CLayerBase::kPaint)
        return kErrNone;
    if (const auto prop = AskProp(int(kLayerMsgAnyLock), RowIndexOf(row)))
        SetTwoStateIcon(lock, prop->m_rValue != 0.0f);
    Redraw(row, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateLayerOpacityIndicator(int index, float opacity, int redraw, CWidget* row)
{
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    // Each lookup passes null on to the next, so a ring found at the end proves that row, gauge
    // and image exist. The code below relies on that.
    CWidget* holder = IsEntry(row) ? row->FindByID(kIndicators) : nullptr;
    CWidget* gauge = holder ? holder->FindByID(kOpacity) : nullptr;
    auto* image = gauge ? dynamic_cast<CMaskWidget*>(gauge->FindByID(kOpacityImage)) : nullptr;
    const gCImageList8* rings = image ? image->ImageList() : nullptr;
    const CImage8* ring = rings && rings->GetCount() > 0 ? rings->GetImage(0) : nullptr;
    if (!ring)
        return kErrNone;
    // -1 asks the stack, and a failed ask counts as fully opaque.
    if (opacity == -1.0f) {
        const auto prop = AskProp(int(kLayerMsgOpacity), index);
        opacity = prop ? prop->m_rValue : 1.0f;
    }
    const float f = std::clamp(opacity, 0.0f, 1.0f);
    if (auto* control = dynamic_cast<CPV2Control*>(row->GetUserObject(0))) {
        control->SetTipID(-1);
        gCString percent;
        percent = u"%";
        // The tip shows whole percent: an opacity of 0.256 gives 25.6, rounded to 26. Clamping
        // beforehand keeps the number between 0 and 100.
        control->m_sTip = AppString(kStrOpacityTip) + int(RoundHalfAway(100.0 * f)) + percent;
    }
    // Below full opacity the gauge stays visible without hovering. A given 1.3 is clamped to 1, so
    // it counts as full and clears the mark.
    if (f != 1.0f)
        (void)gauge->SetOpacity(255, 0);
    gauge->SetUserData(kKeepShown, f != 1.0f ? 1 : 0);
    auto drawn = std::unique_ptr<CImage8>(new (std::nothrow) CImage8(ring->Width(), ring->Height()));
    // The gauge is drawn into a new image with the ring as its source. Ownership passes to the
    // widget only if every step succeeds; otherwise the new image is freed.
    if (drawn && drawn->IsValid() && layerpanel::DrawGauge(*drawn, *ring, f) == kErrNone &&
        image->SetImage(drawn.get(), 0, 0) == kErrNone)
        (void)drawn.release();
    Redraw(image, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateFXIndicator(int index, int state, int redraw, CWidget* row)
{
    if (index == -1)
        index = commands::GetInt(int(kLayerMsgActive));
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    if (!IsEntry(row))
        return kErrBadParam;
    if (state == -1) {
        state = 0;
        // As int the ids are negative but still ascending, so the loop covers all six and stops at
        // the first effect whose value is 1.
        for (int id = kFirstEffect; id <= kLastEffect && !state; ++id) {
            const auto prop = AskProp(id, index);
            state = prop && prop->m_nValue == 1 ? 1 : 0;
        }
    }
    if (state)
        return ShowBadge(row, kEffectsBadge, index, *this, redraw);
    RemoveBadge(row, kEffectsBadge, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateBlendModeIndicator(int index, int blend, int redraw, CWidget* row)
{
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    if (!IsEntry(row))
        return kErrBadParam;
    // The value is a menu string id, not a mode number, and is compared with the one for normal
    // blending. A failed ask counts as normal and so removes the badge.
    if (blend == -1) {
        const auto prop = AskProp(int(kLayerMsgBlendMode), index);
        blend = prop ? prop->m_nValue : int(kStrNormalBlend);
    }
    if (uint32_t(blend) != kStrNormalBlend)
        return ShowBadge(row, kBlendBadge, index, *this, redraw);
    RemoveBadge(row, kBlendBadge, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateLayerOwnershipState(int index, int redraw, CWidget* row)
{
    row = row ? row : GetBaseWidgetForLayerIndex(index);
    if (!IsEntry(row))
        return kErrNone;
    SLayerProp prop(index, 0);
    // Cleared first because the return code is ignored: the pointer alone tells whether a layer
    // was found.
    prop.m_pValue = nullptr;
    (void)commands::GetRecord(int(kLayerMsgByUID), prop);
    const auto* layer = static_cast<const CLayerBase*>(prop.m_pValue);
    if (!layer)
        return kErrBadParam;
    const bool owned = layer->IsOwnedHere();
    if (CWidget* name = row->FindByID(kName))
        (void)name->SetOpacity(owned ? 255 : kNotOwnedOpacity, 0);
    // This badge is looked up but never made here, so it is hidden and shown again instead of
    // being removed like the effects and blend badges.
    if (owned) {
        if (CWidget* badge = row->FindByID(kOwnerBadge))
            (void)badge->SetVisibility(0, 0);
    } else if (CWidget* badge = row->FindByID(kOwnerBadge)) {
        badge->SetUserData(0, uint64_t(int64_t(index)));
        // The button is bound on first showing only; a filled slot 0 means it is already there.
        // Its control id is -1, and the layer's index is in the badge's user data instead.
        if (!badge->GetUserObject(0))
            (void)badge->SetUserObject(0, BindButton(badge, -1, row));
        (void)badge->SetVisibility(1, 0);
    }
    Redraw(row, redraw);
    return kErrNone;
}

int CPV3LayerPane::UpdateLayerTumbnailContents(int index, int redraw)
{
    if (index == -1)
        index = commands::GetInt(int(kLayerMsgActive));
    CWidget* row = GetBaseWidgetForLayerIndex(index);
    auto* thumbnail = IsEntry(row) ? dynamic_cast<CImWidget*>(row->FindByID(kThumbnail)) : nullptr;
    if (!thumbnail)
        return kErrNone;
    // Unlike the request sent while a row is built, this one does not set m_fForce.
    CPreviewUpdate request;
    request.m_pWidget = thumbnail;
    request.m_nLayerIndex = index;
    (void)gCCmdTarget::SetBackboneData(int(kLayerMsgThumbnailUpdate), &request, sizeof request);
    (void)thumbnail->AlphaChanged(0);
    Redraw(row, redraw);
    return kErrNone;
}

// Every row's thumbnail (index negative) or one row's made again from its
// layer; an index past the stack does nothing.
int CPV3LayerPane::RedrawLayerThumb(int index, int redraw)
{
    int32_t count = 0;
    if (const int rc = commands::GetRecord(int(kLayerMsgCount), count))
        return rc;
    if (index >= count)
        return kErrNone;
    // With 5 layers, -1 gives 0 to 4 and 3 gives only 3. An empty stack gives 0 to -1, so the loop
    // does not run.
    const int first = index < 0 ? 0 : index, last = index < 0 ? count - 1 : index;
    for (int i = first; i <= last; ++i)
        (void)UpdateLayerTumbnailContents(i, 0);
    Redraw(m_pRoot, redraw);
    return kErrNone;
}

void CPV3LayerPane::UpdateLayerEntryForLightingMode(CWidget* row, int mode)
{
    const bool dark = mode != 0;
    const CPixel icon(dark ? kWhite : kBlack);
    const auto colourMask = [&](CWidget* widget) {
        if (auto* mask = dynamic_cast<CMaskWidget*>(widget))
            mask->SetClientColour(icon, 0);
    };
    const auto colourLabel = [&](CWidget* widget) {
        if (auto* label = dynamic_cast<CTxWidget*>(widget))
            (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
    };
    // The cast also turns away a null row, so a failed lookup may be passed in.
    auto* coloured = dynamic_cast<CCoWidget*>(row);
    if (!coloured)
        return;
    if (row->ResourceID() == kHeader) {
        coloured->SetClientColour(CPixel(dark ? kHeaderDark : kHeaderLight), 0);
        // A header's children are coloured by their widget type, with the indicators one level
        // further down handled separately. An entry goes by ids instead, and badges it does not
        // have come back null and are skipped by the cast.
        for (int i = 0; i < row->ChildCount(); ++i) {
            colourMask(row->Child(i));
            colourLabel(row->Child(i));
        }
        if (CWidget* holder = row->FindByID(kHeaderIndicators))
            for (int i = 0; i < holder->ChildCount(); ++i)
                colourMask(holder->Child(i));
        return;
    }
    coloured->SetClientColour(CPixel(dark ? kEntryDark : kEntryLight), 0);
    for (uint32_t id : {uint32_t(kVisibility), uint32_t(kLayerMenu), uint32_t(kLock), uint32_t(kOpacityImage),
                        uint32_t(kIndent), uint32_t(kEffectsBadge), uint32_t(kBlendBadge), uint32_t(kOwnerBadge)})
        colourMask(row->FindByID(id));
    colourLabel(row->FindByID(kName));
}
