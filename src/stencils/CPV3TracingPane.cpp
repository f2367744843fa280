// The tracing pane: the tracing image's thumbnail, switches and opacity.
#include "stencils/CPV3TracingPane.h"
#include "stencils/CTracingManager.h"
#include "ui/CPV3MenuManager.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include <new>
#include <vector>

namespace {

// The layout, in interface units.
constexpr float kMargin = 10, kWidth = 220, kThumbHeight = 130, kRowHeight = 28, kGap = 8;
// (220 - 20 - 8) / 2 = 96, so two buttons and their gap fill the inner width of 200 exactly.
constexpr float kButtonWidth = (kWidth - 2 * kMargin - kGap) / 2;
// The buttons start at 10 + 130 + 8 = 148 and the slider at 148 + 28 + 8 = 184.
constexpr float kButtonsTop = kMargin + kThumbHeight + kGap, kSliderTop = kButtonsTop + kRowHeight + kGap;
constexpr uint32_t kLightFill = 0xFFFFFFFFu, kDarkFill = 0xFF303030u, kButtonFill = 0xFFEAEAEAu;

CPixel LoadButtonFill(int lightingMode)
{
    return CPixel(lightingMode ? kDarkFill : kLightFill);
}

int LightingMode()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->LightingMode() : 0;
}

// Without an interface nothing is run and the result is still kErrNone, so callers cannot tell
// this from success.
int Run(uint32_t command, int64_t value, gCCmdTarget* target)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(command, value, target, ECommandOrigin::kUser) : int(kErrNone);
}

} // namespace

CPV3TracingPane::CPV3TracingPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fCanDock = 0;
    m_fTitlebarMenu = 1;
}

int CPV3TracingPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    // The load box comes first because BuildControls looks it up by its id and puts the thumbnail
    // and placeholder inside it. Its button is given kCmdLoad here, which is why
    // LocalButtonClicked has no case for it.
    CRoRectWidget* load = content ? PlaceRoundedBox(content, kLoadButton, kMargin, kMargin, kWidth - 2 * kMargin,
                                                    kThumbHeight, 6, LoadButtonFill(LightingMode()), 0xFFA0A0A0)
                                  : nullptr;
    if (!load || !AddBorderlessButton(Pressable(load), int32_t(kLoadButton), 0, 0, int32_t(kCmdLoad))) {
        // The user is told of the failure and the setup ends with kErrNone, without building the
        // other controls.
        ShowAppError(kErrResourceNotFound, kStrNotMade);
        return kErrNone;
    }
    return BuildControls(content);
}

// Needs a content widget that already holds the load box. The placeholder, thumbnail and slider
// are required; a push button that cannot be made is left out.
int CPV3TracingPane::BuildControls(CWidget* content)
{
    CWidget* load = content->FindByID(kLoadButton);
    const float inner = kWidth - 2 * kMargin;
    CTxWidget* placeholder = PlaceTextLabel(load, kPlaceholder, cidPV3Commands::GetCommandStringForCommandID(kCmdLoad),
                                            0, 0, inner, kThumbHeight, 13);
    // One unit smaller than the box on each side, 198 by 128, so the box's edge stays visible. It
    // shares the box with the placeholder, and UpdateTraceThumbnail shows one of the two.
    auto* thumbnail = PlaceWidget<CImWidget>(load, kThumbnail, 1, 1, inner - 2, kThumbHeight - 2);
    if (!placeholder || !thumbnail)
        return kErrCreateObject;
    placeholder->SetActive(0);
    thumbnail->SetActive(0);
    if (CTxWidget* caption = placeholder; caption)
        caption->SetClientColour(CPixel(LightingMode() ? 0xFFE0E0E0u : 0xFF606060u), 0);
    const std::pair<uint32_t, uint32_t> buttons[] = {{kVisibilityButton, kStrVisibility},
                                                     {kTransformButton, kStrTransform}};
    float x = kMargin;
    for (const auto& [id, caption] : buttons) {
        CWidget* button = PlaceButton(content, id, x, kButtonsTop, kButtonWidth, kRowHeight, 6, CPixel(kButtonFill));
        // A widget without a working control is taken away again. The position moves on
        // regardless, so the second button stands at 10 + 96 + 8 = 114 either way.
        if (button && !AddPushButton(button, int32_t(id), int64_t(caption), 1, -1))
            (void)content->RemoveChild(button, 0);
        x += kButtonWidth + kGap;
    }
    CWidget* row = PlaceWidget<CWidget>(content, kOpacitySlider, kMargin, kSliderTop, inner, kRowHeight);
    CPV4SliderCreator creator(-1, 1, 1, 0, 1, 0);
    creator.m_sLabel = AppString(kStrOpacity);
    if (!row || CPV4Slider::BuildWidgets(row) != kErrNone || !AddSlider(row, int32_t(kOpacitySlider), &creator, 0))
        return kErrCreateObject;
    // The height is 184 + 28 + 10 = 222, the slider's bottom plus a margin.
    return SetContentSize(int(kWidth), int(kSliderTop + kRowHeight + kMargin), 0, 0);
}

// The null and -1 arguments make the updates read the current state from the records. Redraw is 0
// throughout, as the panel is only being prepared.
int CPV3TracingPane::PrepareForShow(int, int, int64_t)
{
    UpdateTraceThumbnail(nullptr, 0);
    UpdateOpacitySlider(-1, 0);
    UpdateTraceVisibilityIcon(0);
    UpdateTransformButton(-1, 0);
    return kErrNone;
}

void CPV3TracingPane::Redraw(int redraw)
{
    if (redraw && Visible() && Root())
        Root()->InvalidateTotal(1);
}

// A null image means the current one from the records. The source is borrowed: a scaled copy is
// made for the widget, and when there is no source or the copy fails, the placeholder shows
// instead.
void CPV3TracingPane::UpdateTraceThumbnail(const CImage* image, int redraw)
{
    CWidget* content = Content();
    auto* thumbnail = content ? dynamic_cast<CImWidget*>(content->FindByID(kThumbnail)) : nullptr;
    CWidget* placeholder = content ? content->FindByID(kPlaceholder) : nullptr;
    if (!thumbnail || !placeholder)
        return;
    CImage* current = nullptr;
    if (!image)
        (void)commands::GetRecord(kDataImagePointer, current);
    const CImage* source = image ? image : current;
    const gCRect frame{0, 0, thumbnail->Width(), thumbnail->Height()};
    // The image keeps its proportions, centred in the frame less a pixel
    // on each side.
    std::unique_ptr<CImage> shown;
    // The frame must exceed 2 pixels each way, or nothing would be left inside the margin. In a
    // frame of 198 by 128, an image of 400 by 200 is scaled by 0.49 to 196 by 98, with its top at
    // 1 + (126 - 98) / 2 = 15.
    if (source && source->Width() > 0 && source->Height() > 0 && frame.right > 2 && frame.bottom > 2) {
        const gCRect fitted = gCRect::FitInside(gCRect{0, 0, source->Width(), source->Height()},
                                                gCRect{1, 1, frame.right - 1, frame.bottom - 1});
        // A failed allocation gives null instead of throwing, and the tests of m_pData below turn
        // that into the placeholder.
        shown.reset(new (std::nothrow) CImage(frame.right, frame.bottom));
        CImNav all(shown ? shown.get() : nullptr);
        // The whole frame is cleared first, since the stretched image covers only the fitted part
        // and the bands around it would otherwise be undefined.
        if (all.m_pData)
            all.Fill(CPixel(0));
        CImNav into(shown ? shown.get() : nullptr, &fitted);
        CImNav from(const_cast<CImage*>(source));
        // A non-zero result from StretchBlit is a failure; a half-made copy is thrown away and not
        // shown.
        if (!all.m_pData || !into.m_pData || !from.m_pData || CStretcher::StretchBlit(&into, &from, 1))
            shown.reset();
    }
    if (!shown) {
        (void)thumbnail->SetVisibility(0, 0);
        (void)placeholder->SetVisibility(1, 0);
    } else {
        (void)thumbnail->SetImage(shown.release(), 0, 0);
        (void)placeholder->SetVisibility(0, 0);
        (void)thumbnail->SetVisibility(1, 0);
    }
    Redraw(redraw);
}

void CPV3TracingPane::UpdateOpacitySlider(float value, int redraw)
{
    CPV3Control* slider = GetControl(int32_t(kOpacitySlider));
    if (!slider)
        return;
    // The slider can be used only while there is a tracing image, whatever the opacity is.
    CImage* image = nullptr;
    (void)commands::GetRecord(kDataImagePointer, image);
    (void)slider->SetActive(image ? 1 : 0, 1, 0);
    // A value of -1 asks for the recorded opacity, which GetRecord writes into value itself. If
    // that fails, the slider keeps its position.
    if (value == -1 && commands::GetRecord(kDataOpacity, value) != kErrNone)
        return;
    (void)slider->ProcessData(CPV2Control::kDataValue, this, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
    Redraw(redraw);
}

void CPV3TracingPane::UpdateTraceVisibilityIcon(int redraw)
{
    auto* button = dynamic_cast<CPV3PushButton*>(GetControl(int32_t(kVisibilityButton)));
    if (!button)
        return;
    // The button stays down while the image shows.
    if (commands::GetInt(kDataVisible))
        (void)button->LockState(1, 1, 0);
    else
        (void)button->UnlockState();
    Redraw(redraw);
}

// Only fit modes 3 and 4 make the button usable. A mode of -1 is replaced by the recorded one
// first.
void CPV3TracingPane::UpdateTransformButton(int32_t mode, int redraw)
{
    CPV3Control* button = GetControl(int32_t(kTransformButton));
    if (!button)
        return;
    if (mode == -1)
        mode = commands::GetInt(kDataFitMode);
    (void)button->SetActive(mode == 3 || mode == 4 ? 1 : 0, 1, 0);
    Redraw(redraw);
}

// A payload is read only after its size matches the expected type; opacity and fit mode notices
// that do not match are ignored.
int CPV3TracingPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case kDataImage:
    case kDataRemoved:
        UpdateOpacitySlider(-1, 0);
        // The data counts as an image only for kDataImage and a size equal to that of a CImage.
        // Otherwise null is passed, and the thumbnail is made from the record.
        UpdateTraceThumbnail(id == kDataImage && size == int64_t(sizeof(CImage)) ? static_cast<const CImage*>(data)
                                                                                 : nullptr,
                             1);
        UpdateTransformButton(-1, 1);
        return kErrNone;
    case kDataVisible:
        // The notice's payload is not used: the icon reads the recorded flag again.
        UpdateTraceVisibilityIcon(1);
        return kErrNone;
    case kDataFitMode:
        if (int32_t mode = 0; data && size == int64_t(sizeof mode)) {
            mode = *static_cast<const int32_t*>(data);
            UpdateTransformButton(mode, 1);
        }
        return kErrNone;
    case kDataOpacity:
        if (data && size == int64_t(sizeof(float)))
            UpdateOpacitySlider(*static_cast<const float*>(data), 1);
        return kErrNone;
    case kDataDocumentChanged:
        // The slider is updated without a redraw because the thumbnail's update right after it
        // repaints the panel.
        UpdateOpacitySlider(-1, 0);
        UpdateTraceThumbnail(nullptr, 1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3TracingPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    // A null control becomes id 0 and falls to the default case.
    switch (control ? uint32_t(control->ControlID()) : 0) {
    case kTransformButton:
        return commands::SetNumber(kDataAttachOverlay, 0);
    case kVisibilityButton:
        return Run(kCmdToggleVisibility, 0, this);
    default:
        return kErrNone;
    }
}

int CPV3TracingPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    if (!control || control->ControlID() != int32_t(kOpacitySlider))
        return kErrNone;
    // The command receives the address of the value, not the number. That address is good only
    // until this method returns, so the opacity has to be read during the call.
    return Run(kCmdSetOpacity, int64_t(reinterpret_cast<intptr_t>(&value)), this);
}

int CPV3TracingPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    CWidget* content = Content();
    if (auto* load = content ? dynamic_cast<CRoRectWidget*>(content->FindByID(kLoadButton)) : nullptr)
        load->SetClientColour(LoadButtonFill(mode), 1, 1);
    return kErrNone;
}

int CPV3TracingPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != CPV3MenuManager::kOnlineFriendsMenu)
        return kErrNone;
    // An item of 0 and the line saying that no friends are online are not contacts, so nothing is
    // sent for them. The choice still counts as handled, since the menu was this pane's.
    if (itemID != 0 && uint32_t(itemID) != ZER3AVAzoride::kStrNoFriendsOnline)
        (void)CTracingManager::SendAssetToChatContact(uint32_t(itemID));
    return kErrHandled;
}

int CPV3TracingPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    // The ticks are collected anew at each opening from the recorded flags, so they match the
    // current state. Items are marked by the id of the command that toggles them.
    std::vector<int32_t> ticked;
    if (commands::GetInt(kDataCloneColour))
        ticked.push_back(kCmdToggleCloneColour);
    if (commands::GetInt(kDataVisible))
        ticked.push_back(int32_t(kCmdToggleVisibility));
    return PopTitlebarMenu(control, kMenuID, {}, ticked);
}
