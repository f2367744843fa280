/*
 * Shows one sticker sheet in a floating panel and puts stickers from it on the canvas. LocalSetup
 * loads the sheet, scales it with Fit, lays a button over the place of each sticker and adds the
 * shadow toggle beneath. The pane keeps the sheet's identifier, not a pointer, so later uses look
 * it up through the manager again and cope with its absence. A press on a sticker starts a peel; a
 * click takes the index stored in the widget to AddStickerToCanvas, which makes a sticker layer
 * and then drops the sticker with the view's scale and rotation and the toggle's shadow.
 */
#include "panels/CPV3FloatingStickerSheet.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "framework/ErrorReport.h"
#include "panels/FriendsMenu.h"
#include "canvas/CLayerBase.h"
#include "stickers/CStickerSheet.h"
#include "ui/CPV3Control.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>

namespace {

constexpr int64_t kSoundPlace = 6;
constexpr int kDataAppSound = int(0xFF000024);
constexpr int kDataToggleValue = int(0xFF001047);
// The shadow toggle's row.
constexpr float kToggleHeight = 26, kToggleGap = 10, kToggleTextSize = 13;

// The backbone is asked first and the current manager is the fallback. The result can still be
// null, so callers check it.
CStickerManager* Manager()
{
    CStickerManager* manager = nullptr;
    (void)gCCmdTarget::GetBackboneData(int(CStickerManager::kDataManager), &manager, sizeof manager);
    return manager ? manager : CStickerManager::Current();
}

float BackboneFloat(int id, float fallback)
{
    // Starting from the fallback covers a call that succeeds without writing a value, as well as
    // one that fails.
    float value = fallback;
    return gCCmdTarget::GetBackboneData(id, &value, sizeof value) == kErrNone ? value : fallback;
}

} // namespace

// Shrinks a sheet to fit a square of kFitSide and keeps its proportions; a smaller sheet is not
// enlarged. One four times as wide as it is high becomes kFitSide wide and a quarter of that high.
CPV3FloatingStickerSheet::SLayout CPV3FloatingStickerSheet::Fit(gCPoint sheetSize)
{
    SLayout layout;
    // An empty or negative size counts as 1, which keeps the divisions below from dividing by
    // zero.
    const int w = std::max(sheetSize.x, 1), h = std::max(sheetSize.y, 1);
    if (w <= kFitSide && h <= kFitSide)
        layout.m_szShown = gCPoint{w, h};
    else if (w >= h)
        layout.m_szShown = gCPoint{kFitSide, int(int64_t(kFitSide) * h / w)};
    else
        layout.m_szShown = gCPoint{int(int64_t(kFitSide) * w / h), kFitSide};
    // Integer division can bring the short side of a very thin sheet down to 0, so it is raised to
    // 1 again.
    layout.m_szShown = gCPoint{std::max(layout.m_szShown.x, 1), std::max(layout.m_szShown.y, 1)};
    layout.m_rScale = float(layout.m_szShown.x) / float(w);
    // The content adds room around the shown sheet and does not go below kLeastSide, so a tiny
    // sheet still gets a usable panel.
    layout.m_szContent = gCPoint{std::max(layout.m_szShown.x + kExtraWidth, int(kLeastSide)),
                                 std::max(layout.m_szShown.y + kExtraHeight, int(kLeastSide))};
    return layout;
}

CPV3FloatingStickerSheet::CPV3FloatingStickerSheet()
{
    m_nPanelID = kPanelID;
    m_fTitlebarMenu = 1;
    m_fCanDock = 0;
}

CPV3FloatingStickerSheet::~CPV3FloatingStickerSheet() = default;

// Null when there is no manager or it no longer knows the identifier.
CStickerSheet* CPV3FloatingStickerSheet::Sheet() const
{
    CStickerManager* manager = Manager();
    return manager ? manager->StickerSheetFromID(m_ID) : nullptr;
}

bool CPV3FloatingStickerSheet::ShadowOn() const
{
    float value = 1.0f;
    // The toggle writes through the address passed as the integer; the last argument 0 reads the
    // value, where AddShadowToggle sets it with 1. Without a toggle the starting 1 stands, which
    // means shadow on.
    if (m_pShadowToggle)
        (void)m_pShadowToggle->ProcessData(kDataToggleValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&value)), 0);
    return value == 1.0f;
}

// The value is a pointer to the sheet, needed only during this call; afterwards m_ID stands for
// it.
int CPV3FloatingStickerSheet::LocalSetup(int64_t value)
{
    auto* sheet = reinterpret_cast<CStickerSheet*>(intptr_t(value));
    if (!sheet)
        return kErrBadParam;
    // Loading comes before the size and the stickers are read from the sheet.
    if (const int rc = sheet->LoadSheet())
        return rc;
    m_ID = sheet->ID();
    // A sheet without a file name goes by its title.
    m_sName = sheet->FileName().IsEmpty() ? sheet->Title() : sheet->FileName();
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    const SLayout layout = Fit(sheet->Size());
    if (const int rc = SetContentSize(layout.m_szContent.x, layout.m_szContent.y, 0, 0))
        return rc;
    CWidget* container = PlaceWidget<CWidget>(content, kContainer, 1, 1, float(layout.m_szShown.x),
                                              float(layout.m_szShown.y));
    if (!container)
        return kErrCreateObject;
    (void)container->RecalcSizePosition(0);
    SetTitle(m_sName, 0);
    // The container has been measured by now, which AddStickerWidget relies on for its positions.
    // An empty slot is skipped, and a sticker whose widget fails does not stop the others.
    for (int i = 0; i < sheet->StickerCount(); ++i)
        if (sheet->Sticker(i))
            (void)AddStickerWidget(container, *sheet, i, layout.m_rScale);
    // The container starts at 1, so its lower edge is at the shown height plus 1, and the toggle
    // goes below that.
    return AddShadowToggle(*sheet, layout.m_szShown.y + 1);
}

// The sticker at the index must exist, as LocalSetup has checked. Its position is the centre as a
// fraction of the container: in a container 200 wide, 0.25 gives centre 50, and a sticker 100 wide
// at scale 0.4 is 40 wide and starts at 30.
int CPV3FloatingStickerSheet::AddStickerWidget(CWidget* container, const CStickerSheet& sheet, int index,
                                               float scale)
{
    const CSticker* sticker = sheet.Sticker(index);
    const gCPoint size{RoundHalfAway(float(sticker->Size().x) * scale), RoundHalfAway(float(sticker->Size().y) * scale)};
    const gCPoint centre{RoundHalfAway(sticker->Position().x * float(container->UIWidth())),
                         RoundHalfAway(sticker->Position().y * float(container->UIHeight()))};
    // The sides are at least 1, so a sticker scaled down to nothing still gets a widget with an
    // image.
    auto* widget = PlaceWidget<CImWidget>(container, kSticker, float(centre.x - size.x / 2),
                                          float(centre.y - size.y / 2), float(std::max(size.x, 1)),
                                          float(std::max(size.y, 1)));
    if (!widget)
        return kErrCreateObject;
    widget->SetClientColour(CPixel(0), 0);
    widget->EnableEvent(CWidget::kEventLeftButton, 1);
    (void)widget->RecalcSizePosition(0);
    auto button = std::make_unique<CPV5BorderlessButton>();
    // A widget without its button would be a picture that cannot be clicked, so it is taken out of
    // the container again.
    if (button->SetupRoot(widget, this, 0, int32_t(kSticker)) != kErrNone || !Adopt(std::move(button))) {
        (void)container->RemoveChild(widget, 0);
        return kErrCreateObject;
    }
    (void)widget->SetUserData(0, uint64_t(index));
    // The thumbnail is drawn straight into the widget's own image; the cast is needed because
    // GenerateThumbnail is not a const method.
    if (CImage* image = widget->Image())
        (void)const_cast<CStickerSheet&>(sheet).GenerateThumbnail(image, index, 1);
    (void)widget->AlphaChanged(0);
    widget->SetOpaqueThreshold(1);
    return kErrNone;
}

// The toggle is optional: if it cannot be made, setup still succeeds and the panel opens without
// it.
int CPV3FloatingStickerSheet::AddShadowToggle(const CStickerSheet& sheet, int top)
{
    // Leaves 10 on either side, as the row starts at 10: content 300 wide gives a row of 280.
    const float width = float(std::max(Content()->UIWidth(), int(kLeastSide)) - 20);
    CWidget* line = CPV4ToggleControl::PlaceRow(Content(), kShadowLine, AppString(kShadowToggle), 10,
                                                float(top) + kToggleGap / 2, width, kToggleHeight, kToggleTextSize);
    if (!line)
        return kErrNone; // no toggle: placed stickers keep their shadow
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (toggle->SetupRoot(line, this, 0, int32_t(kShadowToggle)) != kErrNone)
        return kErrNone;
    // Adopt takes over the toggle, and the member is only a pointer for reading it later.
    m_pShadowToggle = Adopt(std::move(toggle));
    if (m_pShadowToggle) {
        m_pShadowToggle->SetString(AppString(kShadowToggle), 0, 0);
        // The sheet's own flag decides how the toggle starts; from then on ShadowOn reads the
        // toggle, not the sheet.
        float on = sheet.SheetFlag() ? 1.0f : 0.0f;
        (void)m_pShadowToggle->ProcessData(kDataToggleValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&on)), 1);
    }
    return kErrNone;
}

// Failures are reported to the user here and the result is still kErrNone, so callers learn
// nothing from it.
int CPV3FloatingStickerSheet::AddStickerToCanvas(int index, gCPoint position)
{
    CStickerManager* manager = Manager();
    CStickerSheet* sheet = manager ? manager->StickerSheetFromID(m_ID) : nullptr;
    if (!sheet) {
        ReportError(kErrBadParam, AppString(kStrPlaceFailed));
        return kErrNone;
    }
    const float zoom = BackboneFloat(int(kCanvasScale), 1.0f);
    CStickerManager::CStickerDropInfo info;
    info.m_nSheetIndex = manager->LibraryIndexOf(sheet);
    // Named by identifier too, so that a sheet only a painting holds is found.
    info.m_ID = sheet->ID();
    info.m_nStickerIndex = index;
    info.m_ptOrigin = gCRPoint{float(position.x), float(position.y)};
    // Dividing by the canvas zoom cancels it, so the sticker comes out at the pane's scale on
    // screen: pane scale 1 at zoom 0.5 gives 2. A zoom of zero or less gives 1 in place of a
    // division.
    info.m_rScale = zoom > 0 ? UIScaleOfPane() / zoom : 1.0f;
    info.m_rRotation = BackboneFloat(int(kCanvasRotation), 0.0f);
    info.m_fShadow = ShadowOn() ? 1 : 0;
    // The layer must be there before the sticker is dropped. If it cannot be added, the method
    // leaves before the sound and the drop.
    if (SetBackboneData(int(kLayerMsgAddAutomatic), nullptr, CLayerBase::kSticker) != kErrNone) {
        ReportError(kErrCreateObject, AppString(kStrPlaceFailed));
        return kErrNone;
    }
    (void)SetUIData(kDataAppSound, nullptr, kSoundPlace);
    if (SetBackboneData(int(CStickerManager::kDataDropSticker), &info, sizeof info) != kErrNone)
        ReportError(kErrCreateObject, AppString(kStrPlaceFailed));
    return kErrNone;
}

int CPV3FloatingStickerSheet::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    // A press on a sticker goes to the peel; a press on another control is left to the caller.
    return control && control->ControlID() == int32_t(kSticker) ? PeelSticker(control) : int(kErrNone);
}

int CPV3FloatingStickerSheet::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    if (control->ControlID() == int32_t(kSticker) && control->Widget()) {
        (void)AddStickerToCanvas(int(control->Widget()->GetUserData(0)), gCPoint{kChooseThePlace, kChooseThePlace});
        return kErrNone;
    }
    // The user interface object hides the sheet, and kErrCompleted tells the caller that the click
    // is finished with.
    if (control->ControlID() == kCloseButtonID) {
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->HideFloatingStickerSheet(this);
        return kErrCompleted;
    }
    return kErrNone;
}

// The menu's one entry is the submenu of the contacts online.
int CPV3FloatingStickerSheet::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return FriendsMenu::PopTitlebarMenu(*this, control, kTitlebarMenu);
}

int CPV3FloatingStickerSheet::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (uint32_t(menuID) != kContactsMenu)
        return kErrNone;
    // The sheet is looked up at the moment of choosing, so if it has gone meanwhile nothing is
    // sent. The item's number is passed on as the friend.
    if (CStickerSheet* sheet = Sheet())
        (void)sheet->SendAssetToFriend(uint32_t(itemID));
    return kErrNone;
}

int CPV3FloatingStickerSheet::ProcessLocalData(int id, const void*, int64_t, int)
{
    // Reacts to this one message whatever its value or set flag; others pass without effect.
    if (id == kDataEmpty)
        static_cast<CUIPanel*>(this)->DeleteContents();
    return kErrNone;
}

// Together with DoPostHideOperations this reports the pane as shown with 1 and hidden with 0,
// naming itself as the sender.
int CPV3FloatingStickerSheet::DoPostShowOperations()
{
    (void)SetUIData(kDataShown, this, 1);
    return kErrNone;
}

int CPV3FloatingStickerSheet::DoPostHideOperations(int64_t)
{
    (void)SetUIData(kDataShown, this, 0);
    return kErrNone;
}
