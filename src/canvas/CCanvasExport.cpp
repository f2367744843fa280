// Images out of the canvas: one layer by itself, and the whole painting as
// an image file.
#include "app/AppStrings.h"
#include "app/CDocumentHost.h"
#include "base/gCProgress.h"
#include "app/CHFMApp.h"
#include "canvas/CCanvas.h"
#include "canvas/SLayerExport.h"
#include "formats/gCImageIO.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdActiveInfo = int(0xFF000005);
// The title of the export's progress.
constexpr uint32_t kExportProgressTitle = 3000000205u;

// Quality is scaled from a fraction to a percentage, so 0.85 becomes 85, and keeps its default
// when the application object is no CHFMApp. The resolution falls back to 72 when no project info
// is delivered.
gCImageIO::CParamsForWriteImage ExportOptions()
{
    gCImageIO::CParamsForWriteImage options;
    if (const CHFMApp* app = dynamic_cast<const CHFMApp*>(CAppBase::m_pApp))
        options.m_nQuality = int32_t(std::lround(app->ExportQuality() * 100.0f));
    CProjectInfo* info = nullptr;
    gCCmdTarget::GetBackboneData(kIdActiveInfo, &info, sizeof info);
    const int32_t dpi = info ? int32_t(std::lround(info->m_rResolution)) : 72;
    options.m_nXDPI = dpi;
    options.m_nYDPI = dpi;
    return options;
}

// A layer's visibility and opacity, its own and over its groups, held at
// full for an export and given back after it.
class CLayerShownWhole {
public:
    // The layer's own values are saved in the initialiser list, before the body overwrites them.
    // The group values are changed in a copy, which leaves m_Group as the record to restore from.
    explicit CLayerShownWhole(CLayerBase& layer)
        : m_Layer(layer), m_rOpacity(layer.m_rOpacity), m_fVisible(layer.m_fVisible)
    {
        layer.GetLayerGroupProperties(m_Group);
        CLayerGroupProperties whole = m_Group;
        whole.m_rEffectiveOpacity = 1.0f;
        whole.m_fEffectivelyVisible = 1;
        layer.SetLayerGroupProperties(whole);
        layer.m_rOpacity = 1.0f;
        layer.m_fVisible = 1;
    }
    // Running in the destructor, the restore also happens when an export returns early with an
    // error.
    ~CLayerShownWhole()
    {
        m_Layer.SetLayerGroupProperties(m_Group);
        m_Layer.m_fVisible = m_fVisible;
        m_Layer.m_rOpacity = m_rOpacity;
    }
    // A copy would write the saved values back a second time, so copying is ruled out.
    CLayerShownWhole(const CLayerShownWhole&) = delete;
    CLayerShownWhole& operator=(const CLayerShownWhole&) = delete;

private:
    CLayerBase& m_Layer;
    CLayerGroupProperties m_Group;
    float m_rOpacity;
    int32_t m_fVisible;
};

} // namespace

// The area is clipped to the canvas first: -10..50 on a canvas 40 wide becomes 0..40. If nothing
// remains, the call succeeds and the request's image is left untouched.
int CCanvas::ExportLayer(SLayerExport* request, gCRect area)
{
    if (!request || m_LayerManager.LayerCount() == 0)
        return kErrBadParam;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, m_nWidth);
    area.bottom = std::min(area.bottom, m_nHeight);
    if (area.left >= area.right || area.top >= area.bottom)
        return kErrNone;
    const int32_t index = m_LayerManager.ClampIndex(request->m_nLayer);
    CLayerBase& layer = *m_LayerManager.Layer(index);
    CLayerBase::CTmpLayerLoader loaded(&layer);
    // Declared after the loader, so it is undone first, and both last until the render has
    // returned.
    CLayerShownWhole shown(layer);
    if (const int rc = layer.Load())
        return rc;
    // The reset precedes the new area so that the render range is this area alone.
    ResetInvLut();
    AddRenderInvalidationArea(area);
    return RenderIntoImage(request->m_pImage, 0, request->m_nOpaquePaper, index, 0);
}

// The canvas image itself is the export buffer. With fully opaque paper it is written as it
// stands; otherwise it is first rendered for the file type, then written, then rendered back for
// the screen.
int CCanvas::CompositeForExport(gCStream& stream, int32_t fileType)
{
    const gCImageIO::CParamsForWriteImage options = ExportOptions();
    gCProgress progress(3, AppString(kExportProgressTitle), gCProgress::kBar);
    const auto writeAndRenderBack = [&] {
        const int rc = gCImageIO::WriteImage(stream, m_pCanvasImage.get(), fileType, options);
        if (rc)
            return rc;
        progress.Advance(1);
        // The paper opacity is the real one again by now, so this render restores the normal look.
        // Its error is returned even though the image has already been written.
        const int rcBack = PrelightLayer(-1, 0, 1);
        progress.Advance(1);
        return rcBack;
    };
    if (m_LayerManager.m_rPaperOpacity == 1.0f)
        return writeAndRenderBack();
    gCFTypeList::sCustomFileType type;
    if (const int rc = gCFTypeList::GetFileInfoByTrevikOrOSType(fileType, type))
        return rc;
    gCFTypeList list;
    list.SetDefaultList(eFileType(gCFTypeList::kOSImageReadAndWriteBase));
    int rc = kErrNone;
    if (list.SupportsWriteAlphaFromTrevikType(eFileType(fileType))) {
        rc = PrelightLayer(-2, 0, 1);
    } else {
        // Without alpha the paper is written opaque, whatever it shows on screen.
        const float opacity = m_LayerManager.m_rPaperOpacity;
        m_LayerManager.m_rPaperOpacity = 1.0f;
        rc = PrelightLayer(-1, 0, 1);
        // Put back before rc is checked, so a failed render cannot leave the painting with opaque
        // paper.
        m_LayerManager.m_rPaperOpacity = opacity;
    }
    if (rc)
        return rc;
    progress.Advance(1);
    return writeAndRenderBack();
}
