// The rows of the layer panel: a layer's entry and a group's header, each
// built from its resource with its controls, and the hover fade of their
// indicators.
#include "panels/CPV3LayerPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CPreviewUpdate.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/CAppBase.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CommandSupport.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>
#include <memory>
#include <new>

namespace {

// Both builders take a layer's properties, make a row from its resource, bind buttons that report
// to the panel, and add the row to the list. Until then the row is held by a unique_ptr, so an
// early return drops it; afterwards the list has it and only a plain pointer is kept. An entry's
// main control lives in m_aEntryControls, while a header's sits in the row's own slot 0. Names,
// badges, icons and colours are then filled in by the same update methods that later refresh a
// single row, each given the new row directly.
constexpr float kNameStartSize = 14.0f;
constexpr int32_t kSelectedUnder = 100, kSelectedHighlight = 255;
constexpr uint32_t kUnderColour = 0xFF808080u;

// The layer object itself (null when there is none at the index).
CLayerBase* LayerAt(int32_t index)
{
    SLayerProp prop(index, 0);
    prop.m_pValue = nullptr;
    // The result is borrowed: the caller reads the name and blend mode from it and does not free
    // it.
    if (commands::GetRecord(int(kLayerMsgByUID), prop) != kErrNone)
        return nullptr;
    return static_cast<CLayerBase*>(prop.m_pValue);
}

// The two effects behind an entry's contents: a grey under-layer and the
// highlight gradient in the interface colour; the active layer shows both.
void AddSelectionEffects(CWidget& row, bool selected, CPixel colour)
{
    // The loop index is also the effect's place: 0 is the under-layer, 1 the highlight. An
    // unselected row gets both at opacity 0, a selected one gets 100 and 255. If an effect cannot
    // be made or added, the row simply goes without it.
    for (int i = 0; i < 2; ++i) {
        auto effect = std::unique_ptr<CWidgetEffectGradient>(new (std::nothrow) CWidgetEffectGradient);
        if (!effect)
            return;
        CPV3PushButton::UpdateButtonHighlightForColour(effect.get(), i == 0 ? CPixel(kUnderColour) : colour);
        (void)effect->SetOpacity(!selected ? 0 : i == 0 ? kSelectedUnder : kSelectedHighlight, 0);
        if (row.AddEffectB(effect.get(), i, 0) != kErrNone)
            return;
        (void)effect.release();
    }
}

// A thumbnail image widget of the size (units) with an image of its pixels.
bool SizeThumbnail(CImWidget& thumbnail, gCPoint size)
{
    thumbnail.Positioner().m_rWidth = float(size.x);
    thumbnail.Positioner().m_rHeight = float(size.y);
    // The layout must be recalculated before Width() and Height() are read below, or the image
    // would be made for the old size.
    thumbnail.RecalcSizePosition(0);
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage(thumbnail.Width(), thumbnail.Height()));
    if (!image || !image->IsValid())
        return false;
    if (thumbnail.SetImage(image.get(), 0, 0) != kErrNone)
        return false;
    (void)image.release();
    return true;
}

// The blend mode's menu string id, through the layer stack's table.
int BlendStringID(int32_t mode)
{
    // A mode that is not in the table falls back to normal blending, for which the blend indicator
    // shows no badge.
    for (const auto& pair : CLayerBlend::m_anBlendModeTranslationTable)
        if (pair[0] == mode)
            return pair[1];
    return int(CPV3LayerPane::kStrNormalBlend);
}

void ShiftRight(CWidget* widget, int32_t by)
{
    // The present position is cut to a whole unit before the shift: 8.5 moved by 16 becomes 24. A
    // missing widget is skipped.
    if (widget)
        UIUnits::SetLaidOutX(widget, int32_t(widget->Positioner().m_rX) + by);
}

} // namespace

// The caller owns the returned button and must store it, in a row slot or in m_aEntryControls.
// Null means either no widget or a failed setup, so a caller that cares has to check the widget
// itself.
CPV5BorderlessButton* CPV3LayerPane::BindButton(CWidget* widget, int32_t id, CWidget* row)
{
    if (!widget)
        return nullptr;
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (!button)
        return nullptr;
    button->m_fRollover = 0;
    // The id becomes the button's control id. For rows and their indicators it is the layer's
    // index, which the right click handler reads back to know which layer or group was meant.
    if (button->SetupRoot(widget, this, 0, id) != kErrNone)
        return nullptr;
    (void)row;
    return button.release();
}

int CPV3LayerPane::LayerThumbControlHolderHeart(void* user, CWidget* holder)
{
    // The user pointer is the panel that was handed to m_Fades.Start along with this callback.
    auto* pane = static_cast<CPV3LayerPane*>(user);
    return pane ? pane->m_Fades.Step(holder) : int(kErrNone);
}

// The four indicators of an entry, each a button with the layer's index.
int CPV3LayerPane::AddIndicators(CWidget* row, int32_t index, int32_t type)
{
    CWidget* holder = row->FindByID(kIndicators);
    if (!holder)
        return kErrNone;
    m_Fades.Start(holder, &CPV3LayerPane::LayerThumbControlHolderHeart, this);
    if (auto* kind = dynamic_cast<CMaskWidget*>(holder->FindByID(kLock))) {
        // This must be stored before the lock state is asked for below, because
        // UpdateLayerPreserveIcon reads it to decide whether the icon is a lock at all.
        kind->SetUserData(kSlotType, uint64_t(int64_t(type)));
        // Sticker and text layers show their kind in the lock's place; other types keep the
        // resource's image. If the icon cannot be loaded or set, the old image stays and the row
        // is still built.
        if (type == CLayerBase::kSticker || type == CLayerBase::kText) {
            std::unique_ptr<CImage8> icon(CImage8::CreateFromRes(
                type == CLayerBase::kSticker ? kImageStickerKind : kImageTextKind, nullptr, nullptr, row->UIScale()));
            if (icon && kind->SetImage(icon.get(), 0, 0) == kErrNone)
                (void)icon.release();
        }
    }
    // The slot numbers are a contract with the update methods, which fetch the opacity button from
    // 0, visibility from 2 and the lock from 3.
    constexpr std::pair<uint32_t, int> kSlots[] = {{kVisibility, 2}, {kLayerMenu, 1}, {kOpacity, 0}, {kLock, 3}};
    for (const auto& [id, slot] : kSlots) {
        CWidget* indicator = holder->FindByID(id);
        CPV5BorderlessButton* button = BindButton(indicator, index, row);
        // An indicator missing from the resource ends the work as a success, while one that exists
        // but gets no button is an error that makes the caller drop the row.
        if (!button)
            return indicator ? kErrCreateObject : kErrNone;
        (void)indicator->SetOpacity(0, 0);
        (void)row->SetUserObject(slot, button);
    }
    // The states are set only after the loop. The updates find their widgets through the slots
    // filled there, and its opacity of 0 would otherwise hide the icons they keep shown.
    if (auto* eye = dynamic_cast<CPV2Control*>(row->GetUserObject(2)))
        eye->m_sTip = AppString(kStrVisibilityTip);
    (void)UpdateLayerVisibilityIcon(index, 0, row);
    (void)UpdateLayerOpacityIndicator(index, -1.0f, 0, row);
    auto* lock = dynamic_cast<CPV2Control*>(row->GetUserObject(3));
    CWidget* lockWidget = lock ? lock->Widget() : nullptr;
    // A kind icon is information, not a switch, so it stays visible without hovering. The others
    // get the lock tip, and the update then acts on paint layers only.
    if (lockWidget && (type == CLayerBase::kSticker || type == CLayerBase::kText)) {
        (void)lockWidget->SetOpacity(255, 0);
        lockWidget->SetUserData(kKeepShown, 1);
    } else if (lock) {
        lock->m_sTip = m_sLockTip;
        (void)UpdateLayerPreserveIcon(index, 0, row);
    }
    return kErrNone;
}

CWidget* CPV3LayerPane::SetupPaintLayerEntry(CLayerGroupProperties* info, const int* selected)
{
    if (!info || !m_pListContent)
        return nullptr;
    // The record's m_nUnused carries the layer's index here.
    const int32_t index = info->m_nUnused;
    // A given selection saves asking the stack. For layer 3, a value of 1 makes the active index 3
    // and any other value makes it -1, which matches no layer.
    const int32_t active = selected ? (*selected == 1 ? index : -1) : commands::GetInt(int(kLayerMsgActive));
    CLayerBase* layer = LayerAt(index);
    std::unique_ptr<CWidget> row(layer ? CCoWidget::CreateFromRes(int(kEntry), nullptr, nullptr, m_pListContent->UIScale())
                                       : nullptr);
    if (!row)
        return nullptr;
    row->SetUserData(kSlotIndex, uint64_t(int64_t(index)));
    row->SetUserData(kSlotType, uint64_t(int64_t(info->m_nLayerType)));
    if (m_fLargeEntries) {
        row->Positioner().m_rHeight = float(kLargeEntryHeight);
        row->RecalcSizePosition(0);
    }
    // Held apart from the row and declared after it, so that on an early return the control is
    // destroyed before the widget it is bound to.
    std::unique_ptr<CPV5BorderlessButton> main(BindButton(row.get(), index, row.get()));
    if (!main)
        return nullptr;
    main->m_fDoubleClick = 1;
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    AddSelectionEffects(*row, index == active, ui ? ui->StyleColour() : CPixel(0xFFD3FF4C));
    auto* thumbnail = dynamic_cast<CImWidget*>(row->FindByID(kThumbnail));
    // A thumbnail that cannot be sized or given an image is left without a preview request, and
    // the row is still built.
    if (thumbnail && SizeThumbnail(*thumbnail, m_szThumbnail)) {
        thumbnail->SetUserData(kSlotIndex, uint64_t(int64_t(index)));
        CPreviewUpdate request;
        request.m_pWidget = thumbnail;
        request.m_nLayerIndex = index;
        request.m_fForce = 1;
        (void)gCCmdTarget::SetBackboneData(int(kLayerMsgThumbnailUpdate), &request, sizeof request);
        thumbnail->InvalidateTotal(0);
    }
    // A negative depth counts as 0. At depth 2 the contents move right by twice kIndentPerDepth.
    const int32_t indent = kIndentPerDepth * std::max(info->m_nGroupDepth, 0);
    if (indent > 0) {
        // The thumbnail moves first because the frame below copies its position, and the name and
        // indicators are placed from the frame. The indent thus reaches all of them without being
        // added twice.
        ShiftRight(thumbnail, indent);
        if (CWidget* strip = row->FindByID(kIndent)) {
            UIUnits::SetLaidOutWidth(strip, indent - 4);
            (void)strip->SetVisibility(1, 0);
        }
    }
    if (CWidget* frame = row->FindByID(kThumbFrame); frame && thumbnail) {
        frame->Positioner().m_rX = thumbnail->Positioner().m_rX;
        frame->Positioner().m_rWidth = float(m_szThumbnail.x);
        frame->Positioner().m_rHeight = float(m_szThumbnail.y);
        frame->RecalcSizePosition(0);
        // With the frame at 20 and a thumbnail 48 wide, name and indicators start at 68 plus
        // kNameGap. Without a frame they keep the resource's positions.
        const int32_t nameX = int32_t(frame->Positioner().m_rX) + m_szThumbnail.x + kNameGap;
        for (uint32_t id : {uint32_t(kName), uint32_t(kIndicators)})
            if (CWidget* after = row->FindByID(id))
                UIUnits::SetLaidOutX(after, nameX);
    }
    // The row is passed along because it is not in the list yet and could not be found by its
    // index.
    if (AddIndicators(row.get(), index, info->m_nLayerType) != kErrNone)
        return nullptr;
    if (m_pListContent->AddChild(row.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = row.release();
    made->SetMeLowestPriority(0);
    // Growing the array can throw after the row has joined the list. The row is then taken out
    // again, so no entry remains without its main control.
    try {
        m_aEntryControls.push_back(std::move(main));
    } catch (const std::bad_alloc&) {
        (void)m_pListContent->RemoveChild(made, 0);
        return nullptr;
    }
    (void)UpdateLayerWithName(index, layer->m_sName, 0, made);
    (void)UpdateLayerOwnershipState(index, 0, made);
    (void)UpdateFXIndicator(index, -1, 0, made);
    (void)UpdateBlendModeIndicator(index, BlendStringID(layer->BlendMode()), 0, made);
    // Colouring comes last so that it also reaches the effects and blend badges, which the calls
    // just above may have added.
    UpdateLayerEntryForLightingMode(made, ui ? ui->LightingMode() : 0);
    return made;
}

CWidget* CPV3LayerPane::SetupGroupEntry(CLayerGroupProperties* info)
{
    if (!info || !m_pListContent)
        return nullptr;
    const int32_t index = info->m_nUnused;
    std::unique_ptr<CWidget> row(CCoWidget::CreateFromRes(int(kHeader), nullptr, nullptr, m_pListContent->UIScale()));
    // One null test covers both a row that could not be made and a button that could not be bound.
    CPV5BorderlessButton* main = row ? BindButton(row.get(), index, row.get()) : nullptr;
    if (!main)
        return nullptr;
    main->m_sTip = AppString(kStrGroupTip);
    (void)row->SetUserObject(0, main);
    row->SetUserData(kSlotIndex, uint64_t(int64_t(index)));
    // Frame 1 is the arrow of an open group, frame 0 that of any other state.
    if (auto* arrow = dynamic_cast<CMaskWidget*>(row->FindByID(kHeaderArrow)))
        (void)arrow->SetImage(info->m_nLayerType == CLayerBase::kGroupOpen ? 1 : 0, 0, 0);
    gCString name;
    SLayerProp ask(index, 0);
    // The answer is written into the local string through this pointer. If the ask fails, the
    // label keeps its resource text and neither name nor arrow is indented.
    ask.m_pValue = &name;
    if (commands::GetRecord(int(kLayerMsgName), ask) == kErrNone) {
        const int32_t shift = kIndentPerDepth * std::max(info->m_nGroupDepth, 0);
        ShiftRight(row->FindByID(kHeaderName), shift);
        ShiftRight(row->FindByID(kHeaderArrow), shift);
        if (auto* label = dynamic_cast<CTxWidget*>(row->FindByID(kHeaderName))) {
            (void)label->SetText(name, 0, 0);
            (void)CPV5Label::FitTextToWidget(label, kNameStartSize, CPV5Label::kMinimumSize, 0);
        }
    }
    // Visibility uses slot 2 as in an entry, so the same icon update serves both kinds of row. A
    // control the resource lacks is skipped, but a failed button drops the whole header.
    for (const auto& [id, slot] : {std::pair{uint32_t(kHeaderMenu), 1}, std::pair{uint32_t(kHeaderVisibility), 2}}) {
        CWidget* control = row->FindByID(id);
        if (!control)
            continue;
        control->SetUserData(kSlotIndex, uint64_t(int64_t(index)));
        CPV5BorderlessButton* button = BindButton(control, index, row.get());
        if (!button)
            return nullptr;
        (void)row->SetUserObject(slot, button);
    }
    if (m_pListContent->AddChild(row.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = row.release();
    made->SetMeLowestPriority(0);
    (void)UpdateLayerVisibilityIcon(index, 0, made);
    // Started on the header's indicator holder only, so the name and the arrow take no part in the
    // hover fade.
    m_Fades.Start(made->FindByID(kHeaderIndicators), &CPV3LayerPane::LayerThumbControlHolderHeart, this);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    UpdateLayerEntryForLightingMode(made, ui ? ui->LightingMode() : 0);
    return made;
}
