/*
 * Helpers for building paper panels and passing on their requests: slider rows, preview canvases,
 * file choice and commands. Each reaches the managers it needs through their current instance and
 * copes with there being none, but the result then differs from one function to the next.
 */
#include "panels/PaperPanelParts.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CProxyCanvas.h"
#include "documents/CDocumentManager.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5Pane.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"

namespace PaperPanelParts {

namespace {

constexpr float kRowHeight = 26;

} // namespace

int AddSliderRow(CPV5Pane& pane, CWidget* parent, const SSliderRow& row, float x, float y, float width)
{
    CWidget* widget = parent ? PlaceWidget<CWidget>(parent, row.nID, x, y, width, kRowHeight) : nullptr;
    CPV4SliderCreator creator(-1, row.fPercent, 1, row.rMin, row.rMax, 0);
    creator.m_sLabel = AppString(row.nLabel);
    creator.m_fCentred = row.fCentred;
    if (!row.fPercent)
        creator.m_sUnit = TextOf(u"_");
    // A null parent or a failed step carries through as null, so the one test below covers the
    // whole chain.
    CPV4Slider* slider = widget && CPV4Slider::BuildWidgets(widget) == kErrNone
                             ? pane.AddSlider(widget, int32_t(row.nID), &creator, 0)
                             : nullptr;
    if (!slider)
        return kErrCreateObject;
    // The pane's slider reports live; these report a drag's steps as passing
    // and the value let go as final, which alone reaches the painting.
    slider->SetLiveUpdate(0);
    return kErrNone;
}

std::unique_ptr<CProxyCanvas> MakePreviewCanvas(int32_t width, int32_t height)
{
    CDocumentManager* documents = CDocumentManager::Registered();
    if (!documents)
        return nullptr;
    auto canvas = std::make_unique<CProxyCanvas>();
    canvas->SetRenderer(&documents->Renderer());
    canvas->SetType(CCanvas::kPreviewFixed);
    // If the setup fails, the unique_ptr destroys the half-made canvas on return.
    return canvas->SetupPreview(width, height, nullptr) == kErrNone ? std::move(canvas) : nullptr;
}

void ShowPaper(CProxyCanvas& canvas, CCanvasInfo& settings)
{
    canvas.HandleCanvasInfoRequest(&settings, 1);
    // This comes after the settings are applied and only when they hold no texture, so a grain
    // just applied is kept.
    if (!settings.m_pPaperTexture)
        canvas.LayerManager().SetPaperTexture(nullptr);
}

int ChooseFile(uint32_t location, gCFRef& chosen)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    // Without a location manager the result is kErrFileNotFound and `chosen` is left as it was.
    return locations ? locations->GetFileReferenceForID(location, 1, &chosen, gCString(), 0) : int(kErrFileNotFound);
}

int Run(uint32_t command, int64_t value, gCCmdTarget* target)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Without an interface this returns kErrNone, so a 0 does not prove that the command ran.
    return ui ? ui->ExecuteCommand(command, value, target, ECommandOrigin::kUser) : int(kErrNone);
}

} // namespace PaperPanelParts
