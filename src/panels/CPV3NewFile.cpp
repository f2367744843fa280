// The new painting pane: its set-up, showing, clicks and closing.
#include "panels/CPV3NewFile.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3CanvasPreset.h"
#include "canvas/CProxyCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "documents/CDocumentManager.h"
#include "documents/CRedrawHold.h"
#include "framework/CAppBase.h"
#include "framework/CAppMac.h"
#include "framework/CWindowBase.h"
#include "panels/CPV4CanvasControls.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3Control.h"
#include "ui/DocumentBus.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

namespace {

// A menu opens under its button, in backdrop pixels.
gCPoint MenuPoint(CPV3Control* control)
{
    // A null control, or one without a widget, yields the point 0, 0 instead of a crash.
    CWidget* widget = control ? control->Widget() : nullptr;
    return widget ? CPV5Pane::MenuPointBelow(widget) : gCPoint{0, 0};
}

constexpr int kDataNewDocument = int(0xFF00120F);
constexpr uint32_t kStrNewPaintingFailed = 3000000248u;

} // namespace

CPV3NewFile::CPV3NewFile()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
}

CPV3NewFile::~CPV3NewFile() = default;

// The two arguments are written only when the clipboard gives an image with pixels. On any other
// outcome they keep what the caller put there, and LocalSetup depends on that.
int CPV3NewFile::ClipboardImageSize(int32_t& width, int32_t& height)
{
    auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp);
    CImage image;
    if (!app || app->OSPaste(&image) != kErrNone || image.Width() <= 0 || image.Height() <= 0)
        return kErrHandled;
    width = image.Width();
    height = image.Height();
    return kErrNone;
}

int CPV3NewFile::LocalSetup(int64_t)
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    if (!info)
        return kErrCreateObject;
    CPV4XYMeasureSetup setup;
    setup.m_nWidth = info->m_nWidth;
    setup.m_nHeight = info->m_nHeight;
    // The result is ignored on purpose: without a clipboard image both fields keep the active
    // painting's size set just above. The call must therefore come after those two assignments.
    ClipboardImageSize(setup.m_nWidth, setup.m_nHeight);
    setup.m_nMaxWidth = setup.m_nMaxHeight = kMaxSide;
    setup.m_nMinWidth = setup.m_nMinHeight = kMinSide;
    setup.m_rResolution = info->m_rResolution;
    // A unit of 0 in the active painting leaves the set-up's own default unit in place.
    if (info->m_nUnit != 0)
        setup.m_nUnits = info->m_nUnit;
    // Percentages and the lock shown, the lock off at first, the size asked
    // of this pane's tracing image, the resolution typed.
    const int32_t options[6] = {1, 1, 0, 1, 1, 1};
    // Six values are copied, so m_anOptions must hold at least six.
    std::copy(std::begin(options), std::end(options), setup.m_anOptions);
    if (m_TracePreview.Create(kTraceImageWidth, kTraceImageHeight) != kErrNone)
        return kErrCreateObject;
    // BuildContent hands on the address of this local set-up, which ends with this method, so
    // nothing may keep the pointer.
    return BuildContent(setup);
}

int CPV3NewFile::PrepareForShow(int, int, int64_t)
{
    // The flag is read before anything else here runs, so that DoPostHideOperations can put back
    // the state from before the pane opened.
    DocumentBus::GetModified(m_fSavedModified);
    // The working preset has to exist before the preview is drawn, because UpdateCanvasProxy does
    // nothing without one.
    if (const int rc = TakeStartingCanvas())
        return rc;
    if (m_pSizeEntry)
        m_pSizeEntry->UpdateSizeEdits(0);
    // A preview that cannot be made leaves the pane usable without one.
    if (MakePreviewCanvas() == kErrNone)
        UpdateCanvasProxy(0);
    return ClearTracingPaper(0);
}

int CPV3NewFile::PrepareForHide(int, int, int64_t)
{
    // Both panels go, but the working preset stays: DoPostHideOperations still needs it to
    // describe the new painting.
    m_pCanvasPanel.reset();
    m_pClosedPanel.reset();
    if (m_pSizeEntry)
        m_pSizeEntry->ApplyTyped(0);
    return kErrNone;
}

int CPV3NewFile::DoPostShowOperations()
{
    return m_pSizeEntry ? m_pSizeEntry->FocusFirstField() : int(kErrNone);
}

int CPV3NewFile::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    // A null control becomes id 0, which matches none of the buttons and so ends in kErrNone.
    const uint32_t id = control ? uint32_t(control->ControlID()) : 0;
    if (id == kCanvasButton)
        DoCanvasPicker();
    else if (id == kPresetMenuButton)
        ShowPresetMenu(control->Widget());
    else if (id == kTraceButton)
        PreloadTracingPaper();
    else if (id == kTraceMenuButton)
        ShowTraceMenu(MenuPoint(control));
    else
        return kErrNone;
    return kErrHandled;
}

int CPV3NewFile::ShowTraceMenu(gCPoint at)
{
    CTextList list;
    list.Add(AppString(kItemChooseTrace), int32_t(kItemChooseTrace));
    list.Add(AppString(kItemRemoveTrace), int32_t(kItemRemoveTrace));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = kTraceMenu;
    info.m_ptAt = at;
    // Removing is greyed out while there is no tracing file. The chosen item comes back through
    // LocalPopupMenuItemSelected, which needs the menu id set here to recognise it.
    if (!m_pTracingFile)
        info.m_aDisabled.push_back(int32_t(kItemRemoveTrace));
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV3NewFile::LocalRootMessage(void*, CWidget*, uint32_t id, void* data, uint64_t)
{
    if (id == CTxEdWidget::kFocusLostID && m_pSizeEntry)
        m_pSizeEntry->EditFocusLost(data);
    return kErrNone;
}

int CPV3NewFile::LocalPopupMenuItemSelected(int menu, int item)
{
    const uint32_t menuID = uint32_t(menu), itemID = uint32_t(item);
    // From the preset menu just the settings item is taken here. A chosen preset file arrives as
    // kDataCanvasPresetFile in ProcessCanvasData.
    if (menuID == kPresetMenu && itemID == kItemCanvasSettings) {
        DoCanvasPicker();
        return kErrHandled;
    }
    if (menuID != kTraceMenu)
        return kErrNone;
    if (itemID == kItemRemoveTrace)
        ClearTracingPaper(1);
    else if (itemID == kItemChooseTrace)
        PreloadTracingPaper();
    return kErrHandled;
}

int CPV3NewFile::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // The canvas ids must be tried first: for some of them the size argument carries a pointer,
    // not a byte count, and the size checks below would misread it.
    if (const int rc = ProcessCanvasData(id, data, size))
        return rc;
    // What remains are questions, so a call that sets data, or one without a buffer for the
    // answer, is left alone.
    if (set || !data)
        return kErrNone;
    // The buffer belongs to the asker and is written through the cast. The size test makes sure
    // that the answer fits: one 32-bit value here, two for the image size.
    if (id == CPV4XYMeasure::kDataHasTracingImage && size >= int64_t(sizeof(int32_t))) {
        *static_cast<int32_t*>(const_cast<void*>(data)) = m_pTracingFile ? 1 : 0;
    } else if (id == CPV4XYMeasure::kDataTracingImageSize && size >= int64_t(2 * sizeof(int32_t))) {
        auto* out = static_cast<int32_t*>(const_cast<void*>(data));
        // The members hold -1 without a tracing image, but the asker gets 0 by 0.
        out[0] = m_pTracingFile ? m_nTraceWidth : 0;
        out[1] = m_pTracingFile ? m_nTraceHeight : 0;
    } else {
        return kErrNone;
    }
    return kErrHandled;
}

int CPV3NewFile::BuildProjectInfo(CProjectInfo& info)
{
    if (!m_pSizeEntry || !m_pWorkingPreset)
        return kErrInvalidObject;
    info.m_nWidth = m_pSizeEntry->Width();
    info.m_nHeight = m_pSizeEntry->Height();
    CDocumentManager* manager = CDocumentManager::Registered();
    info.m_sName = manager ? manager->CreateUniqueName(gCString()) : AppString(3000000534u);
    info.m_sTracingPath = m_pTracingFile ? m_pTracingFile->FileReference() : gCString();
    // This pointer is borrowed from the working preset. It holds until that preset is replaced or
    // changed, so the description has to be used up before then.
    info.m_pCanvasInfo = m_pWorkingPreset->CanvasInfo();
    // A resolution of zero or less is not passed on; the description keeps the value it came with.
    info.m_rResolution = m_pSizeEntry->Resolution() > 0 ? m_pSizeEntry->Resolution() : info.m_rResolution;
    info.m_nUnit = m_pSizeEntry->Units();
    return kErrNone;
}

int CPV3NewFile::DoPostHideOperations(int64_t result)
{
    if (result == kResultOK && m_pSizeEntry && m_pWorkingPreset) {
        CProjectInfo info;
        int rc = BuildProjectInfo(info);
        {
            // The hold lasts for this block alone. It has to end before the error message or
            // RedrawMainWindow, which are meant to reach the screen.
            CRedrawHold hold;
            // If the description could not be built, its error is kept and no document is asked
            // for.
            rc = rc ? rc : gCCmdTarget::SetBackboneData(kDataNewDocument, &info, sizeof info);
        }
        if (rc != kErrNone) {
            ShowError(rc, kStrNewPaintingFailed);
            return rc;
        }
        RedrawMainWindow();
    } else if (result != kResultOK) {
        // The pane was closed without OK, so the flag saved in PrepareForShow goes back to the
        // active document.
        if (const int rc = DocumentBus::SetModified(m_fSavedModified))
            return rc;
    }
    m_pPreview.reset();
    // The tracing image is forgotten last, since BuildProjectInfo reads its path from
    // m_pTracingFile.
    return ClearTracingPaper(0);
}

// The new painting rendered while the redraw was held back shows at once, whole.
void CPV3NewFile::RedrawMainWindow()
{
    gCCmdTarget::SetBackboneData(int(kCanvasFullRender), nullptr, 0);
    CWindowBase* main = CAppBase::m_pMainWnd;
    if (auto* backdrop = main ? dynamic_cast<CBackdrop*>(main->Backdrop()) : nullptr)
        backdrop->PassRedraw();
}

void CPV3NewFile::ShowError(int code, uint32_t detail)
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(code, AppString(detail));
}

int CPV3NewFile::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (m_pSizeEntry)
        m_pSizeEntry->UpdateControlForLightingStyle(mode, 0);
    return kErrNone;
}
