// The bitmap brush designer: its layout, the snapshot taken when it shows,
// what OK and Cancel leave of the brush, and what the buses tell it.
#include "panels/CPV5BitmapBrushDesignerPane.h"
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CScrapCanvas.h"
#include "collections/CPV3ToolPreset.h"
#include "panels/PresetArea.h"
#include "stickers/CBitmapBrush.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CPV4TabControl.h"
#include "ui/WidgetPlacing.h"

namespace {

// Interface units: the pad on the left, the settings frame beside it with
// the preset area, the tabs and the page host.
constexpr float kMargin = 10, kPreviewWidth = 220, kFrameWidth = 310, kTabsHeight = 24, kPageTop = 80,
                kHintSize = 12;

} // namespace

// Sets up a modal pane closed by OK or Cancel. Changes other than the erase switch reach the brush
// while the pane is open, so the result given to PrepareForHide decides whether they stay.
CPV5BitmapBrushDesignerPane::CPV5BitmapBrushDesignerPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = -1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
    m_fCanDock = 0;
}

// The pad's canvas goes before the widgets it shows on; the pad then draws
// itself again.
CPV5BitmapBrushDesignerPane::~CPV5BitmapBrushDesignerPane()
{
    // The token expires with the pad's widget, after which m_pPreview must not be touched. While
    // the widget lives, its render procedure is cleared so that it no longer draws from this pane.
    if (!m_PreviewLife.expired())
        m_pPreview->SetRenderProc(nullptr, nullptr);
}

// Builds the widgets, then fetches the brush, then reads from it. The order matters because
// ReadProperty fails while m_pBrush is null.
int CPV5BitmapBrushDesignerPane::LocalSetup(int64_t)
{
    if (const int rc = BuildLayout())
        return rc;
    SToolRequest request{kBrushType, 1, nullptr};
    (void)GetBackboneData(kDataGetTool, &request, int64_t(sizeof request));
    // The request's tool pointer starts null, so a request that finds nothing, or another kind of
    // tool, leaves m_pBrush null. The other methods test for that.
    m_pBrush = dynamic_cast<CBitmapBrush*>(request.pTool);
    float erase = 0;
    // The held switch starts at the brush's own value; a failed read counts as off.
    m_fHeldErase = ReadProperty(int32_t(kPropErase), erase) && erase == 1.0f ? 1 : 0;
    return AddHeaderButtons();
}

int CPV5BitmapBrushDesignerPane::BuildLayout()
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // The pad is as tall as the tabs' area and the tallest page together, 80 + 465 = 545, so
    // turning pages does not change the layout.
    const float previewHeight = kPageTop + TallestPageHeight();
    m_pPreview = PlaceRoundedBox(content, kPreview, kMargin, kMargin, kPreviewWidth, previewHeight, 4,
                                 CPixel(0xFFFFFFFFu), 0xFF909090u);
    if (!m_pPreview)
        return kErrCreateObject;
    // Lets the destructor find out whether the widget is still there.
    m_PreviewLife = m_pPreview->LifeToken();
    m_pPreview->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventMouseMove | CWidget::kEventHeartbeat, 1);
    m_pPreview->SetOpaqueThreshold(1);
    m_pPreview->SetButtonDownL(&PreviewLButtonDownProc, this);
    m_pPreview->SetButtonUpL(&PreviewLButtonUpProc, this);
    m_pPreview->SetMouseMove(&PreviewMouseMoveProc, this);
    m_pPreview->SetHeartbeat(&PreviewHeartbeat, this);
    CTxWidget* hint = PlaceTextLabel(m_pPreview, kHint, AppString(kHint), kMargin, 0, kPreviewWidth - 2 * kMargin,
                                     previewHeight, kHintSize, 1);
    // The hint is optional: if it cannot be placed, m_pHint is null and the pane is built without
    // it.
    if (hint) {
        hint->SetActive(0);
        hint->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
        hint->SetCentreSingleLineVertically(1, 0, 0);
        hint->SetClientColour(CPixel(0xFF909090u), 0);
    }
    m_pHint = hint;
    // Starts at 20 + 220 = 240 and ends at 550, which leaves a margin of 10 in the content width
    // of 560 set below.
    m_pSettingsFrame = PlaceWidget<CWidget>(content, kSettingsFrame, 2 * kMargin + kPreviewWidth, kMargin, kFrameWidth,
                                            previewHeight);
    if (m_pSettingsFrame)
        (void)BuildSettingsFrame(m_pSettingsFrame);
    return SetContentSize(int(3 * kMargin + kPreviewWidth + kFrameWidth), int(previewHeight + 2 * kMargin), 0, 0);
}

int CPV5BitmapBrushDesignerPane::BuildSettingsFrame(CWidget* frame)
{
    m_pPresetArea = presetarea::Build(frame, kFrameWidth);
    // If the button cannot be attached, the area is treated as absent, and the name lookup below
    // is skipped.
    if (m_pPresetArea && !AddBorderlessButton(m_pPresetArea, -1, 0, 0, int32_t(presetarea::kTint)))
        m_pPresetArea = nullptr;
    if (CWidget* name = m_pPresetArea ? m_pPresetArea->FindByID(presetarea::kName) : nullptr)
        (void)m_aStyledWidgets.Add(name);
    if (CWidget* tabs = PlaceWidget<CWidget>(frame, kTabs, 0, presetarea::kHeight + 6, kFrameWidth, kTabsHeight))
        (void)AddTabControl(tabs, int32_t(kTabs), kTabList, -1, 0, 1);
    // The host has no height yet; it grows as CreateControlsForPage fills the pages.
    return PlaceWidget<CWidget>(frame, kPageHost, 0, kPageTop, kFrameWidth, 0) ? int(kErrNone)
                                                                               : int(kErrCreateObject);
}

// --- Showing and hiding ---------------------------------------------------------

int CPV5BitmapBrushDesignerPane::PrepareForShow(int, int, int64_t)
{
    // The old snapshot goes first, so a failed save leaves none and Cancel cannot load settings
    // from an earlier showing.
    m_pSnapshot.reset();
    if (m_pBrush) {
        auto snapshot = std::make_unique<gCMemFile>();
        // Kept only when both the save and the rewind succeed, so a partial copy is not used.
        if (m_pBrush->SaveToolData(*snapshot) == kErrNone && snapshot->Rewind() == kErrNone)
            m_pSnapshot = std::move(snapshot);
    }
    (void)SelectPage(kHeadPage, 0);
    return SetupScratchPad();
}

// OK gives the brush the held erase switch, tells the program and the
// painting, and records the brush in a script being recorded; anything
// else loads the snapshot back, the size included.
int CPV5BitmapBrushDesignerPane::PrepareForHide(int, int, int64_t result)
{
    if (result != kResultOK) {
        // Rewound again because loading reads from the current position. The held erase switch
        // needs no undoing here, as it was not sent to the brush.
        if (m_pBrush && m_pSnapshot && m_pSnapshot->Rewind() == kErrNone)
            (void)m_pBrush->LoadToolData(*m_pSnapshot, 1);
        return kErrNone;
    }
    if (!m_pBrush)
        return kErrNone;
    float erase = 0;
    const float held = m_fHeldErase ? 1.0f : 0.0f;
    // Sent only if it differs, and before the messages and the recording below, so that they see
    // the brush with its final erase value.
    if (ReadProperty(int32_t(kPropErase), erase) && erase != held)
        (void)SendProperty(int32_t(kPropErase), held);
    (void)SetUIData(kDataSettingsReplaced, nullptr, 0);
    (void)SetBackboneData(kDataSettingsReplaced, static_cast<gCCmdTarget*>(this), 1);
    if (CStrokeRecorder* recorder = CToolBase::m_pRecorder; recorder && recorder->Recording()) {
        // A fresh copy of the brush as it is now; m_pSnapshot still holds the settings from before
        // the changes.
        gCMemFile settings;
        if (m_pBrush->SaveToolData(settings) == kErrNone && settings.Rewind() == kErrNone)
            (void)recorder->ScriptToolPresetChange(kBrushType, AppString(uint32_t(kBrushType)), settings);
    }
    return kErrNone;
}

// --- The buses ------------------------------------------------------------------

int CPV5BitmapBrushDesignerPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case kDataSetting: {
        // The record must hold at least two 32-bit words, 8 bytes, before its first word is read
        // as the property ID.
        const auto* record = data && size >= int64_t(2 * sizeof(uint32_t)) ? static_cast<const uint32_t*>(data)
                                                                             : nullptr;
        // Just the two bitmap loads are followed here, each by refreshing its own button; other
        // settings change nothing in the pane.
        if (record && (record[0] == kPropLoadHead || record[0] == kPropLoadGrain))
            (void)UpdateControl(int32_t(record[0] == kPropLoadHead ? kHeadButton : kGrainButton), 1, -1);
        return kErrNone;
    }
    case kDataPickedFile: {
        // The pointer goes through gCCmdTarget because senders pass it as that base, as
        // PrepareForHide does; casting straight from void to the pane could give a wrong address.
        auto* picker = dynamic_cast<CPV5Pane*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        // For this message the size argument carries a pointer to the picked file reference, not a
        // length.
        if (picker && picker->PanelID() == kBitmapPickerPanel)
            return HandleResourcePickerResult(reinterpret_cast<gCFRef*>(intptr_t(size)), m_nPickerMenu);
        return kErrNone;
    }
    case kDataPresetApplied:
        if (Visible()) {
            auto* preset = dynamic_cast<CPV3ToolPreset*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
            // The message comes in two forms: a preset in data with its tool in size, or the tool
            // itself in data.
            auto* tool = preset ? reinterpret_cast<CBackboneTool*>(intptr_t(size))
                                : dynamic_cast<CBackboneTool*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
            if (m_pBrush && dynamic_cast<CBitmapBrush*>(tool) == m_pBrush) {
                UpdatePreset(preset, 0, 0);
                // Without a preset the preset display is updated but the controls are not read
                // again.
                if (preset)
                    (void)UpdateControl(-1, 1, -1);
            }
        }
        return kErrNone;
    case kDataPreciseColour:
        if (const auto* colour = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(size))) {
            // Works on a copy, since the sender's colour is const, and makes it fully opaque
            // before passing it on.
            CColourHi::CColourPoint opaque = *colour;
            opaque.a = 1;
            (void)SetBackboneData(kDataColourPoint, &opaque, int64_t(sizeof opaque));
        }
        return kErrHandled;
    case kDataColourRecord:
        if (Visible() && data && size >= int64_t(sizeof(CColourHi))) {
            // Forces the top byte to full, so 0x00123456 becomes 0xFF123456.
            const CPixel shown(static_cast<const CColourHi*>(data)->m_cPrimary.Pixel() | 0xFF000000u);
            (void)UpdateColour(&shown, nullptr, 1);
        }
        return kErrNone;
    case kDataPromptText: {
        auto* prompt = dynamic_cast<CPV5Pane*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        // Other prompts may send the same message, so the value attached to the prompt must match
        // the size prompt before its text is taken as a size.
        const CPV4DialogCustomData* mark = prompt ? prompt->GetCustomData(int32_t(kKeyDialogData)) : nullptr;
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        return mark && mark->m_nValue == int64_t(kStrSizePrompt) && text ? TakeTypedSize(*text) : int(kErrNone);
    }
    default: return kErrNone;
    }
}
