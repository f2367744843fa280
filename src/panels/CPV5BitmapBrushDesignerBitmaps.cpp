// The bitmap brush designer's bitmaps: the head, grain and load map as
// thumbnails, their menus and the brush bitmap picker.
#include "panels/CPV5BitmapBrushDesignerPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"
#include "stickers/CBitmapBrush.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include <algorithm>

namespace {

using Pane = CPV5BitmapBrushDesignerPane;

// Down a button of 96, the frame takes 6 to 70, the caption 72 to 90 and the tint line lies at 92.
// The frame is centred with 18 on either side.
constexpr float kButtonWidth = 100, kButtonHeight = 96, kFrameSide = 64, kCaptionHeight = 18, kTextSize = 11;

// The brush's bitmap a button shows, its menu and its caption.
struct SBitmapButton {
    uint32_t nButton;
    int32_t nWhich;
    int32_t nMenu;
    uint32_t nCaption;
};
// Ties each button to its bitmap, menu and caption, and everything below looks up its case here. A
// further bitmap also needs a case in LocalButtonClicked, one in LocalPopupMenuItemSelected and a
// branch for the reset in BitmapMenuChoice.
constexpr SBitmapButton kButtons[] = {
    {Pane::kHeadButton, CBitmapBrush::kHead, Pane::kHeadMenu, 3000000857u},
    {Pane::kGrainButton, CBitmapBrush::kGrain, Pane::kGrainMenu, 3000000858u},
    {Pane::kLoadButton, CBitmapBrush::kLoadMap, Pane::kLoadMenu, 155580u},
};

// Finds the row for a control ID. Null means the control is not a bitmap button, and callers that
// take a control from outside test for it.
const SBitmapButton* ButtonOf(uint32_t id)
{
    for (const SBitmapButton& button : kButtons)
        if (button.nButton == id)
            return &button;
    return nullptr;
}

// The way back from a menu or picker result to the bitmap it was opened for.
const SBitmapButton* ButtonOfMenu(int32_t menu)
{
    for (const SBitmapButton& button : kButtons)
        if (button.nMenu == menu)
            return &button;
    return nullptr;
}

} // namespace

// A group of bitmap buttons side by side: each a framed thumbnail over its
// caption, with a tint line under it that lights while the pointer rests.
int CPV5BitmapBrushDesignerPane::AddBitmapGroup(CWidget* page, uint32_t group, const std::vector<uint32_t>& buttons,
                                                float y)
{
    CWidget* holder = PlaceWidget<CWidget>(page, group, 0, y, float(page->UIWidth()), kButtonHeight);
    if (!holder)
        return kErrCreateObject;
    float x = 0;
    for (uint32_t id : buttons) {
        // The ids passed in must be ones listed in kButtons, because the caption is read from the
        // row directly.
        const SBitmapButton* kind = ButtonOf(id);
        CRoRectWidget* box =
            Pressable(PlaceRoundedBox(holder, id, x, 0, kButtonWidth, kButtonHeight, 6, CPixel(0xFFF4F4F4u), 0xFFB0B0B0u));
        CRoRectWidget* frame = box ? PlaceRoundedBox(box, kThumbFrame, (kButtonWidth - kFrameSide) / 2, 6, kFrameSide,
                                                     kFrameSide, 2, CPixel(0xFFFFFFFFu), 0xFF909090u)
                                   : nullptr;
        auto* thumb = frame ? PlaceWidget<CMaskWidget>(frame, kThumb, 0, 0, kFrameSide, kFrameSide) : nullptr;
        CTxWidget* caption = thumb ? PlaceTextLabel(box, kButtonCaption, AppString(kind->nCaption), 4,
                                                    kFrameSide + 8, kButtonWidth - 8, kCaptionHeight, kTextSize)
                                   : nullptr;
        auto* tint = caption ? PlaceWidget<CCoWidget>(box, kButtonTint, 10, kButtonHeight - 4, kButtonWidth - 20, 1)
                             : nullptr;
        // The tint is the last link of the chain, so testing it covers box, frame, thumbnail and
        // caption. An error ends the group at once, and buttons made before it stay in the holder.
        if (!tint || !AddBorderlessButton(box, int32_t(id), 0, 0, int32_t(kButtonTint)))
            return kErrCreateObject;
        // Frame, thumbnail and caption are made inactive, so the box beneath them is what reacts
        // to the pointer.
        for (CWidget* still : {static_cast<CWidget*>(frame), static_cast<CWidget*>(thumb), static_cast<CWidget*>(caption)})
            still->SetActive(0);
        caption->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
        (void)m_aStyledWidgets.Add(caption);
        tint->SetClientColour(CPixel(0xFF000000u), 0);
        // Buttons start at 0, 110, 220 and so on.
        x += kButtonWidth + 10;
    }
    return kErrNone;
}

// The thumbnail shows the bitmap, stretched into the frame when larger;
// an empty bitmap leaves it empty. The grain's sliders work only while
// there is a grain.
int CPV5BitmapBrushDesignerPane::ShowBitmap(CPV3Control& button)
{
    const SBitmapButton* kind = ButtonOf(uint32_t(button.ControlID()));
    CWidget* frame = button.Widget() ? button.Widget()->FindByID(kThumbFrame) : nullptr;
    auto* thumb = frame ? dynamic_cast<CMaskWidget*>(frame->FindByID(kThumb)) : nullptr;
    if (!kind || !thumb || !m_pBrush)
        return kErrNone;
    CImage8& bitmap = m_pBrush->Bitmap(kind->nWhich);
    // Also decides whether the grain sliders work, so a bitmap without width counts as no grain.
    const bool present = bitmap.IsValid() && bitmap.Width() >= 1;
    if (present) {
        // Held at 1 or more, which also keeps the divisions below from dividing by zero.
        const float scale = std::max(thumb->UIScale(), 1.0f);
        // A small bitmap is shown pixel for pixel: at a scale of 2, one 40 pixels wide takes 20
        // units. One 300 wide would take 150 and is held to the frame's width. Each side is
        // limited by itself, so a long narrow bitmap does not keep its proportions.
        thumb->Positioner().m_rWidth = std::min(float(frame->UIWidth()), float(bitmap.Width()) / scale);
        thumb->Positioner().m_rHeight = std::min(float(frame->UIHeight()), float(bitmap.Height()) / scale);
        (void)thumb->RecalcSizePosition(0);
    }
    // Fetched after the thumbnail has been resized, since its size is compared with the bitmap's
    // next.
    CImage8* image = thumb->Image();
    // The last argument is 1 only when the bitmap has to shrink on at least one side.
    if (image && present && (image->Width() < bitmap.Width() || image->Height() < bitmap.Height()))
        (void)CStretcher::StretchBlit(image, &bitmap, 1);
    else if (image && present)
        (void)CStretcher::StretchBlit(image, &bitmap, 0);
    else if (image)
        image->Zero();
    (void)thumb->AlphaChanged(0);
    // The loop relies on the slider IDs from first to last being consecutive and belonging to the
    // grain alone.
    if (kind->nWhich == CBitmapBrush::kGrain)
        for (uint32_t id = kFirstGrainSlider; id <= kLastGrainSlider; ++id)
            SetActive(id, present);
    return kErrNone;
}

int CPV5BitmapBrushDesignerPane::PopBitmapMenu(CPV3Control& button)
{
    const SBitmapButton* kind = ButtonOf(uint32_t(button.ControlID()));
    // The menu comes from the resource with the row's menu ID, and the same ID leads
    // BitmapMenuChoice back to the row.
    CTextList* list = kind ? CTextList::CreateSharedFromRes(kind->nMenu) : nullptr;
    CWidget* widget = button.Widget();
    // The click counts as handled even when no menu can be shown.
    if (!list || !widget)
        return kErrHandled;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kind->nMenu);
    // The menu opens at the button's right edge, 24 above its bottom.
    info.m_ptAt = MenuPointAt(widget, gCPoint{widget->Width(), widget->Height() - 24});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV5BitmapBrushDesignerPane::BitmapMenuChoice(int32_t menuID, uint32_t itemID)
{
    const SBitmapButton* kind = ButtonOfMenu(menuID);
    if (!kind)
        return kErrNone;
    if (itemID == kItemPicker) {
        // The picker is not told which bitmap it is for, so the menu is remembered here. Nothing
        // has changed yet, so the button is not refreshed on this path.
        m_nPickerMenu = menuID;
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdBitmapPicker, -1, this, ECommandOrigin::kUser);
        return kErrNone;
    }
    if (!m_pBrush)
        return kErrNone;
    // Items other than invert and reset go to SendProperty with the item ID as the property ID, so
    // the menu resource and the property IDs must agree.
    if (itemID == kItemInvert) {
        (void)m_pBrush->InvertBitmapBrushHead(kind->nWhich);
    } else if (itemID == kItemReset) {
        // The head is reset, while the grain and load map are taken away altogether.
        if (kind->nWhich == CBitmapBrush::kHead)
            m_pBrush->ResetHeadMap();
        else if (kind->nWhich == CBitmapBrush::kGrain)
            m_pBrush->RemoveGrainMap();
        else
            m_pBrush->RemoveLoadMap();
    } else {
        // The brush asks the user for an image file itself.
        (void)SendProperty(int32_t(itemID), 1);
    }
    // Refreshes the button after any of the changes above.
    return UpdateControl(int32_t(kind->nButton), 1, -1);
}

int CPV5BitmapBrushDesignerPane::HandleResourcePickerResult(gCFRef* file, int32_t menuID)
{
    const SBitmapButton* kind = ButtonOfMenu(menuID);
    if (!kind)
        return kErrNone;
    // Without a file nothing is loaded and the brush keeps its bitmap, but the button is refreshed
    // all the same.
    if (m_pBrush && file)
        (void)m_pBrush->LoadBitmapBrushHead(kind->nWhich, file);
    return UpdateControl(int32_t(kind->nButton), 1, -1);
}

int CPV5BitmapBrushDesignerPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    for (const SBitmapButton& kind : kButtons) {
        CPV3Control* button = GetControl(int32_t(kind.nButton));
        CWidget* widget = button ? button->Widget() : nullptr;
        // Each step passes a null on, so a button that has not been made is skipped. The thumbnail
        // turns white in any mode other than 0 and black in mode 0.
        if (auto* thumb = widget ? dynamic_cast<CMaskWidget*>(widget->FindByID(kThumb)) : nullptr)
            thumb->SetClientColour(CPixel(mode ? 0xFFFFFFFFu : 0xFF000000u), 0);
        if (kind.nButton == kLoadButton && widget)
            (void)CPV5Label::UpdateForLightingMode(dynamic_cast<CTxWidget*>(widget->FindByID(kButtonCaption)), mode, 0);
    }
    return kErrNone;
}
