// The canvas's side of new paintings, resizes and turns: its own images,
// row tables and view; the layer stack's side is the layer manager's.
#include "base/gCFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasTracing.h"
#include "canvas/CSubCanvasReference.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CanvasDataIDs.h"
#include "app/CProjectInfo.h"
#include "framework/SDocResize.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include <algorithm>
#include <cmath>
#include <new>

namespace {

enum ECanvasData : int {
    kDataLoadTracing = int(0xff00002c),
    kDataShowTracing = int(0xff00002e),
    kDataClearTracing = int(0xff000031),
};

// The blank grain handed to tools when no layer has one.
constexpr int32_t kPaperStubSide = 4;

enum EUnit : int32_t { kPixels = 0, kInches = 1, kMillimetres = 2, kCentimetres = 3 };

int32_t SparkleSide(int32_t side)
{
    return side / 2 + 2;
}

} // namespace

int CCanvas::SCanvasImages::Create(int32_t width, int32_t height)
{
    m_pCanvas = std::make_unique<CImage>();
    m_pMask = std::make_unique<CImage16>();
    m_pSparkleA = std::make_unique<CImage>();
    m_pSparkleB = std::make_unique<CImage>();
    // Every image must get its pixels: the renderer trusts them all.
    if (m_pCanvas->Create(width, height) || m_pMask->Create(width, height) ||
        m_pSparkleA->Create(SparkleSide(width), SparkleSide(height)) ||
        m_pSparkleB->Create(SparkleSide(width), SparkleSide(height)))
        return kErrOutOfMemory;
    return kErrNone;
}

// Cleared, the images are what SCanvasImages::Create would make, without new memory.
void CCanvas::TakeClearedImages(SCanvasImages& images)
{
    images.m_pCanvas = std::move(m_pCanvasImage);
    images.m_pMask = std::move(m_pMaskImage);
    images.m_pSparkleA = std::move(m_pSparkleImageA);
    images.m_pSparkleB = std::move(m_pSparkleImageB);
    for (CImageBase* image : {static_cast<CImageBase*>(images.m_pCanvas.get()),
                              static_cast<CImageBase*>(images.m_pMask.get()),
                              static_cast<CImageBase*>(images.m_pSparkleA.get()),
                              static_cast<CImageBase*>(images.m_pSparkleB.get())})
        image->Zero();
}

bool CCanvas::HasImagesOfSize(int32_t width, int32_t height) const
{
    const auto sized = [](const CImageBase* image, int32_t w, int32_t h) {
        return image && image->IsValid() && image->Width() == w && image->Height() == h;
    };
    return m_nWidth == width && m_nHeight == height && sized(m_pCanvasImage.get(), width, height) &&
           sized(m_pMaskImage.get(), width, height) &&
           sized(m_pSparkleImageA.get(), SparkleSide(width), SparkleSide(height)) &&
           sized(m_pSparkleImageB.get(), SparkleSide(width), SparkleSide(height));
}

bool CCanvas::IsAcceptedSize(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

int CCanvas::ResizeBase(int32_t width, int32_t height)
{
    if (!IsAcceptedSize(width, height))
        return kErrBadParam;
    SCanvasImages images;
    if (int rc = images.Create(width, height))
        return rc;
    return AdoptCanvasImages(images, width, height);
}

int CCanvas::AdoptCanvasImages(SCanvasImages& images, int32_t width, int32_t height)
{
    std::vector<int32_t> rowStart;
    std::vector<int32_t> rowEnd;
    try {
        rowStart.assign(size_t(height), 0x7FFFFFFF);
        rowEnd.assign(size_t(height), -1);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_rRotation = 0;
    m_pCanvasImage = std::move(images.m_pCanvas);
    m_pMaskImage = std::move(images.m_pMask);
    m_pSparkleImageA = std::move(images.m_pSparkleA);
    m_pSparkleImageB = std::move(images.m_pSparkleB);
    m_aRowStart.swap(rowStart);
    m_aRowEnd.swap(rowEnd);
    ClearSelectionFlags();
    ResetInvLut();
    SetScale(m_rScale, 0);
    // The panels that showed the old image take the new one.
    return CSubCanvasReference::UpdateShownPanelsResize(this);
}

void CCanvas::ClearSelectionFlags()
{
    m_fStencilMask = 0;
    SetHasSelectionMask(0);
}

int CCanvas::CreateProject(CProjectInfo* project)
{
    if (!project)
        return kErrBadParam;
    const int32_t w = project->m_nWidth;
    const int32_t h = project->m_nHeight;
    if (!IsAcceptedSize(w, h))
        return kErrBadParam;
    // The images come first, so that a painting too large for memory
    // leaves the old one whole. A painting of the present size keeps the
    // present images, cleared once the new layer stack stands: new ones
    // would hold the same, and their memory would cost its first touch
    // again (the first painting is made twice while the program starts).
    const bool keepImages = HasImagesOfSize(w, h);
    SCanvasImages images;
    if (!keepImages && images.Create(w, h))
        return kErrCreateObject;
    if (!m_PaperStub.IsValid())
        if (int rc = m_PaperStub.Create(kPaperStubSide, kPaperStubSide))
            return rc;
    m_LayerManager.SetCanvas(this);
    if (int rc = m_LayerManager.CreateProject(project))
        return rc;
    m_rScale = 1.0f;
    m_rcView = gCRect{0, 0, w, h};
    if (keepImages)
        TakeClearedImages(images);
    if (int rc = AdoptCanvasImages(images, w, h))
        return rc;
    if (int rc = OpenTracingImage(*project))
        return rc;
    gCRect all{0, 0, w, h};
    return Render(all, 0);
}

int CCanvas::OpenTracingImage(CProjectInfo& project)
{
    if (m_nType != kDocument)
        return kErrNone;
    // A painting's canvas keeps one tracing image for all its paintings.
    if (!m_pTracingManager && CCanvasTracing::GetMaker())
        m_pTracingManager = CCanvasTracing::GetMaker()(*this);
    if (project.m_sTracingPath.IsEmpty())
        return SetBackboneData(kDataClearTracing, this, 0);
    const std::string path = project.m_sTracingPath.Utf8();
    if (!platform::PathExists(path))
        return kErrNone;
    // Only a regular file of bounded size is read: a pipe or device would
    // block or never end.
    gCFile file;
    if (!platform::IsReadableRegularFile(path, kMaxTracingBytes) || file.Open(project.m_sTracingPath, kOpenReadOnly)) {
        project.m_sTracingPath = gCString();
        return kErrNone;
    }
    if (int rc = SetBackboneData(kDataLoadTracing, &file, 0))
        return rc;
    return SetBackboneData(kDataShowTracing, this, 1);
}

int CCanvas::ResizeDocument(const SDocResize* resize, int32_t protect)
{
    if (!resize || m_LayerManager.LayerCount() == 0)
        return resize ? kErrNone : kErrBadParam;
    if (protect && m_pUndo)
        if (int rc = m_pUndo->ProtectResizedDocument(m_LayerManager, *resize, nullptr))
            return rc;
    const gCPoint oldSize{m_nWidth, m_nHeight};
    // What lies over the paint (the stencils) follows it.
    (void)SetUIData(int(kCanvasResizing), this, int64_t(reinterpret_cast<intptr_t>(resize)));
    if (int rc = ResizeBase(resize->m_nWidth, resize->m_nHeight))
        return rc;
    if (int rc = m_LayerManager.ResizeDocument(resize, oldSize))
        return rc;
    // The new canvas image is blank: every row of it is drawn again.
    return InvalidateAndRender(gCRect{0, 0, m_nWidth, m_nHeight}, 0);
}

int CCanvas::TurnDocument(int32_t width, int32_t height, const std::function<int()>& turnLayers)
{
    if (m_LayerManager.LayerCount() == 0)
        return kErrNone;
    if (int rc = ResizeBase(width, height))
        return rc;
    if (int rc = turnLayers())
        return rc;
    SetRotation(0, 0);
    SetMirrors(0, 0);
    return InvalidateAndRender(gCRect{0, 0, m_nWidth, m_nHeight}, 0);
}

int CCanvas::RotateDocument90(int32_t direction, int32_t protect)
{
    if (protect && m_pUndo && m_LayerManager.LayerCount() > 0)
        if (int rc = m_pUndo->ProtectRotatedDocument(direction))
            return rc;
    if (m_LayerManager.LayerCount() > 0)
        (void)SetUIData(int(kCanvasTurningQuarter), this, direction == 0 ? 1 : 0);
    return TurnDocument(m_nHeight, m_nWidth, [this, direction] { return m_LayerManager.RotateDocument90(direction); });
}

int CCanvas::RotateDocument180(int32_t protect)
{
    if (protect && m_pUndo && m_LayerManager.LayerCount() > 0)
        if (int rc = m_pUndo->ProtectRotatedDocument180())
            return rc;
    if (m_LayerManager.LayerCount() > 0)
        (void)SetUIData(int(kCanvasTurningHalf), this, 0);
    return TurnDocument(m_nWidth, m_nHeight, [this] { return m_LayerManager.RotateDocument180(); });
}

int32_t CCanvas::GetPixelsFromOtherUnit(float value, float resolution, int32_t unit)
{
    float pixels = 0;
    switch (unit) {
    case kPixels: pixels = value; break;
    case kInches: pixels = value * resolution; break;
    case kMillimetres: pixels = (resolution / 2.54f) * (value / 10.0f); break;
    case kCentimetres: pixels = (resolution / 2.54f) * value; break;
    default: return 0;
    }
    return std::isfinite(pixels) ? int32_t(std::lround(std::clamp(pixels, -2.0e9f, 2.0e9f))) : 0;
}

float CCanvas::GetUnitValueFromPixels(int32_t pixels, float resolution, int32_t unit)
{
    switch (unit) {
    case kPixels: return float(pixels);
    case kInches: return float(pixels) / resolution;
    case kMillimetres: return float(pixels) / resolution * 25.4f;
    case kCentimetres: return float(pixels) / resolution * 2.54f;
    default: return 0;
    }
}
