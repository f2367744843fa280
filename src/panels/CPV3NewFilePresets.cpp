// The new painting pane's canvas: the working canvas preset, the canvas
// settings panel and canvas preset files.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "framework/ErrorReport.h"
#include "panels/CPV3NewFile.h"
#include "panels/CPV4CanvasControls.h"
#include "ui/WidgetPlacing.h"
#include "ui/CPV3PushButton.h"
#include "widgets/CRoRectWidget.h"

const CCanvasInfo* CPV3NewFile::WorkingCanvasInfo() const
{
    return m_pWorkingPreset ? m_pWorkingPreset->CanvasInfo() : nullptr;
}

namespace {

constexpr uint32_t kStrPresetMenuButton = 150865;
constexpr CPixel kButtonColour{0xFFE0E0E0};

} // namespace

CPV3PushButton* CPV3NewFile::AddPresetMenuButton(CWidget* area, float x, float y)
{
    auto* widget = PlaceButton(area, kPresetMenuButton, x, y, 90, 28, 6, kButtonColour);
    // A null result makes BuildContent fail, whether the widget or its push button could not be
    // made.
    return widget ? AddPushButton(widget, int32_t(kPresetMenuButton), kStrPresetMenuButton, 1, -1) : nullptr;
}

// The manager's current preset, else the active painting's canvas.
int CPV3NewFile::TakeStartingCanvas()
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    CPV3CanvasPreset* current = manager ? manager->CurrentPreset() : nullptr;
    if (!current)
        return TakeActiveCanvas();
    auto preset = std::make_unique<CPV3CanvasPreset>();
    // The new preset becomes the working one only after it has been filled, so a failure leaves
    // the earlier working preset untouched.
    if (const int rc = preset->InitialiseFromPreset(current))
        return rc;
    m_pWorkingPreset = std::move(preset);
    return kErrNone;
}

int CPV3NewFile::TakeActiveCanvas()
{
    CCanvasInfo info;
    CColouredPaperInfo paper;
    // The paper must be attached before the request, so that the answer has a place for the
    // paper's settings.
    info.m_pColouredPaper = &paper;
    if (gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, -1) != kErrNone)
        return kErrCreateObject;
    auto preset = std::make_unique<CPV3CanvasPreset>();
    if (preset->InitialiseFromCanvasInfo(&info, &paper) != kErrNone)
        return kErrCreateObject;
    // The new painting starts with its paper fully opaque, whatever opacity the active painting's
    // paper has at the moment.
    preset->CanvasInfo()->m_nPaperOpacity = 255;
    m_pWorkingPreset = std::move(preset);
    return kErrNone;
}

int CPV3NewFile::DoCanvasPicker()
{
    if (!m_pWorkingPreset)
        return kErrNone;
    // A panel closed earlier has long returned from its own calls.
    m_pClosedPanel.reset();
    // A panel that is still there is used again. A new one is stored only if its set-up succeeds;
    // otherwise the click has no effect and no error is returned.
    if (!m_pCanvasPanel) {
        auto panel = std::make_unique<CPV4CanvasControls>();
        panel->SetPickerMode();
        if (panel->SetupRoot(this, nullptr, 0) != kErrNone)
            return kErrNone;
        m_pCanvasPanel = std::move(panel);
    }
    // The settings are handed over on each opening, so a reused panel also starts from the current
    // working preset.
    if (const int rc = m_pCanvasPanel->SetLocalCanvasInfo(m_pWorkingPreset.get()))
        return rc;
    return m_pCanvasPanel->Show(1, 1, 0, this);
}

int CPV3NewFile::HandleCanvasPickerSelection(CPV3CanvasPreset* preset)
{
    if (!preset)
        return kErrNone;
    if (!m_pWorkingPreset)
        m_pWorkingPreset = std::make_unique<CPV3CanvasPreset>();
    // The working preset is refilled in place, and the preview is redrawn only if that succeeds.
    if (const int rc = m_pWorkingPreset->InitialiseFromPreset(preset))
        return rc;
    return UpdateCanvasProxy(1);
}

// The file is read into a new preset first, so that a file that cannot be
// read leaves the working settings as they were.
int CPV3NewFile::HandlePopupCanvasPresetSelection(gCFRef* file)
{
    if (!file)
        return kErrNone;
    auto read = std::make_unique<CPV3CanvasPreset>();
    if (const int rc = read->InitialiseFromPresetFile(file)) {
        ReportError(rc, AppString(kStrPresetReadFailed));
        return rc;
    }
    m_pWorkingPreset = std::move(read);
    return UpdateCanvasProxy(1);
}

int CPV3NewFile::ShowPresetMenu(CWidget* at)
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // The answer comes back in two ways: a preset file through ProcessCanvasData, the canvas
    // settings item through LocalPopupMenuItemSelected.
    return manager ? manager->DoCanvasPresetPopupMenu(int(kPresetMenu), this, at) : int(kErrNone);
}

void CPV3NewFile::ForgetCanvasPanel()
{
    // The panel is closing from within its own call, so deleting it here would pull it away under
    // that call. Moving it deletes a panel parked earlier and leaves m_pCanvasPanel null, so that
    // DoCanvasPicker builds a fresh one.
    m_pClosedPanel = std::move(m_pCanvasPanel);
}

int CPV3NewFile::ProcessCanvasData(int id, const void* data, int64_t size)
{
    // For the ids handled here the size argument may carry an address: the chosen preset or the
    // file reference. It must not be read as a length.
    auto* value = reinterpret_cast<void*>(intptr_t(size));
    // The sender is recognised by its address. Once the panel is parked, m_pCanvasPanel is null
    // and later messages from it are no longer taken.
    const bool fromPanel = m_pCanvasPanel && data == m_pCanvasPanel.get();
    if (id == CPV4CanvasControls::kDataPanelClosing && fromPanel)
        ForgetCanvasPanel();
    else if (id == CPV4CanvasControls::kDataPresetChosen && fromPanel)
        HandleCanvasPickerSelection(static_cast<CPV3CanvasPreset*>(value));
    else if (id == kDataCanvasPresetFile)
        HandlePopupCanvasPresetSelection(static_cast<gCFRef*>(value));
    else
        return kErrNone;
    // The handlers' own errors are not passed on; the caller learns only that the id was taken.
    return kErrHandled;
}
