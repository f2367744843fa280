/*
 * Renders a canvas into an image in bands of rows that may run on pool threads. Render turns the
 * lights, locks the image, clears the affected part of the half-size sparkle map, and then has the
 * bands composite their rows. When lighting is on, the glints left in that map go through three
 * filter passes and are laid over the image as a glow. The passes run strictly one after another,
 * and the bands within a pass share a read-only description that lives on the caller's stack.
 */
#include "cells/CPV3Renderer.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

namespace {

// The resource of the environment map.
constexpr int kEnvironmentResource = 10;
// In turns: 0.875 is 315 degrees, which brings the key light from the left to the upper left.
// Render replaces it with the canvas's own angle.
constexpr float kDefaultLightAngle = 0.875f;
// The fewest rows a render job or a sparkle job takes.
constexpr int32_t kMinJobRows = 8;
constexpr int32_t kMinSparkleRows = 4;
// Areas of fewer pixels than this render on the calling thread alone: waking
// the pool's workers would cost more than it saves.
constexpr int64_t kMinPixelsForWorkers = 16384;

// Rows nFirst..nLast of nColumns pixels each, cut into bands for the workers
// unless the area is small: several bands a processor, every row of the
// render costing about the same.
std::vector<CRenderBands::SBand> Bands(int32_t nFirst, int32_t nLast, int64_t nColumns, int32_t nMinRows)
{
    const int32_t nProcessors = CAppBase::m_nProcessorCount;
    // The area is multiplied in 64 bits so that large canvases can't overflow. For example, 100
    // rows of 163 columns make 16300 pixels, which stay on the calling thread.
    const bool fThreaded =
        CAppBase::m_fMultiThreadEnabled != 0 && (int64_t(nLast) - nFirst + 1) * nColumns >= kMinPixelsForWorkers;
    return CRenderBands::Split(nFirst, nLast, nProcessors, fThreaded, nMinRows,
                               CRenderBands::FineJobCount(nProcessors));
}

// The rectangle r of a view, clipped to it.
CSparkle::SPixels Part(const CSparkle::SPixels& view, const gCRect& r)
{
    // Nothing is clamped here, so r must already lie inside the view. The stride stays that of the
    // whole map, because the part shares its pixels.
    return CSparkle::SPixels{view.Row(r.top) + r.left, r.right - r.left, r.bottom - r.top, view.m_nStride};
}

} // namespace

CPV3Renderer::CPV3Renderer(CThreadPool* pPool) : m_aRenderJobs(1), m_pPool(pPool)
{
    m_DynamicRenderer.m_pPool = pPool;
}

CPV3Renderer::~CPV3Renderer()
{
    ReleaseEnvironment();
}

int CPV3Renderer::SetupRenderer()
{
    m_aLights.assign(CPV2Light::kStandardCount, CPV2Light{});
    CPV2Light::MakeStandard(m_aLights.data());
    // The lights at angle 0 are kept as the base that RotateLights starts from.
    m_aBaseLights = m_aLights;
    RotateLights(kDefaultLightAngle);
    // The map is shared, so it is attached as not owned and ReleaseEnvironment won't delete it.
    AttachEnvironment(CImage8::CreateSharedFromRes(kEnvironmentResource), 0);
    return kErrNone;
}

void CPV3Renderer::RotateLights(float rTurns)
{
    // Rotate reads one base light for each light it writes, so lists of unequal length are left
    // alone.
    if (m_aLights.size() != m_aBaseLights.size() || m_aLights.empty())
        return;
    CPV2Light::Rotate(m_aBaseLights.data(), m_aLights.data(), int32_t(m_aLights.size()), rTurns);
}

void CPV3Renderer::ReleaseEnvironment()
{
    if (m_fOwnsEnvironment)
        delete m_pEnvironment;
    m_pEnvironment = nullptr;
}

void CPV3Renderer::AttachEnvironment(CImage8* pEnvironment, int fOwned)
{
    // Attaching the same map again must not release it first, or an owned map would be deleted and
    // then kept. The ownership flag keeps its earlier value in this case.
    if (pEnvironment == m_pEnvironment)
        return;
    ReleaseEnvironment();
    m_pEnvironment = pEnvironment;
    m_fOwnsEnvironment = fOwned != 0;
}

SEnvironmentMap CPV3Renderer::EnvironmentView() const
{
    void* p = nullptr;
    // A map that is absent, invalid or can't be locked gives an empty view rather than an error.
    if (!m_pEnvironment || !m_pEnvironment->IsValid() || m_pEnvironment->Lock(p) != kErrNone || !p)
        return SEnvironmentMap{};
    return SEnvironmentMap{static_cast<const uint8_t*>(p), m_pEnvironment->Width(), m_pEnvironment->Height(),
                           m_pEnvironment->RowBytes()};
}

bool CPV3Renderer::LockPixels(CImage* pImage, int32_t nWidth, int32_t nHeight, SPixels& view)
{
    void* p = nullptr;
    // The image may be larger than asked for; the view then reports the image's full size, so
    // callers limit their columns and rows themselves. The tests run in order, so a null or too
    // small image is never locked.
    if (!pImage || pImage->Width() < nWidth || pImage->Height() < nHeight || pImage->Lock(p) != kErrNone || !p)
        return false;
    view = SPixels{static_cast<CPixel*>(p), pImage->Width(), pImage->Height(), pImage->RowPixels()};
    return true;
}

// Prepares the job for the canvas width and layer count first, then for each group header. Empty
// layer slots are skipped, and the first error ends the work.
int CPV3Renderer::PrepareJob(CRenderJob& job, CRenderCanvas& canvas)
{
    const int32_t nCount = canvas.LayerCount();
    if (const int nError = job.Prepare(canvas.Width(), nCount); nError != kErrNone)
        return nError;
    for (int32_t i = 0; i < nCount; ++i) {
        const CRenderLayer* pLayer = canvas.Layer(i);
        if (pLayer && pLayer->IsGroupHeader())
            if (const int nError = job.PrepareGroup(i); nError != kErrNone)
                return nError;
    }
    return kErrNone;
}

// What the jobs of one render share, read only.
struct CPV3Renderer::SRenderPass {
    CPV3Renderer* m_pRenderer;
    CRenderCanvas* m_pCanvas;
    const SPixels* m_pOutput;
    const SRenderArgs* m_pArgs;
    // Null while the rows are composited; set only for the Glow pass.
    const SPixels* m_pFiltered;

    static int Chunk(void* pUser, int32_t nBand, const CRenderBands::SBand& band)
    {
        const SRenderPass& pass = *static_cast<SRenderPass*>(pUser);
        // The band number picks the job, so no two bands share working rows. RenderBands has to
        // grow the list before the bands start, since growing it later would move jobs in use.
        return pass.m_pRenderer->RenderChunk(pass.m_pRenderer->m_aRenderJobs[size_t(nBand)], *pass.m_pCanvas,
                                             *pass.m_pOutput, band.m_nFirst, band.m_nLast, *pass.m_pArgs);
    }

    static int Glow(void* pUser, int32_t, const CRenderBands::SBand& band)
    {
        const SRenderPass& pass = *static_cast<SRenderPass*>(pUser);
        for (int32_t y = band.m_nFirst; y <= band.m_nLast; ++y) {
            int32_t x0 = 0, x1 = pass.m_pOutput->m_nWidth - 1;
            // A partial render narrows the glow to the row's own span; a full one takes the whole
            // row. Both are then clamped to the canvas columns.
            if (!pass.m_pArgs->m_fFull)
                pass.m_pCanvas->RowSpan(y, x0, x1);
            CSparkle::Glow(pass.m_pOutput->Row(y), std::max(x0, 0), std::min(x1, pass.m_pCanvas->Width() - 1), y,
                           *pass.m_pFiltered);
        }
        return kErrNone;
    }
};

// The sparkle map's part a render lights, the filtered map's part and scratch
// of their size, in the bands of one pass of the glow filter.
struct CPV3Renderer::SSparklePass {
    SPixels m_Sparkle;
    SPixels m_Filtered;
    SPixels m_Scratch;
    // Several bands may set this at once. They only ever store 1, so their order doesn't matter,
    // and it is read after the run has ended.
    std::atomic<int32_t> m_fGlints{0};

    static int Clear(void* pUser, int32_t, const CRenderBands::SBand& band)
    {
        const SSparklePass& pass = *static_cast<SSparklePass*>(pUser);
        for (int32_t y = band.m_nFirst; y <= band.m_nLast; ++y)
            std::fill_n(pass.m_Sparkle.Row(y), pass.m_Sparkle.m_nWidth, CPixel(0xFF000000));
        return kErrNone;
    }

    static int Glints(void* pUser, int32_t, const CRenderBands::SBand& band)
    {
        SSparklePass& pass = *static_cast<SSparklePass*>(pUser);
        if (CSparkle::GlintRows(pass.m_Sparkle, pass.m_Filtered, band.m_nFirst, band.m_nLast))
            pass.m_fGlints.store(1, std::memory_order_relaxed);
        return kErrNone;
    }

    static int Middle(void* pUser, int32_t, const CRenderBands::SBand& band)
    {
        const SSparklePass& pass = *static_cast<SSparklePass*>(pUser);
        // One line buffer for each band, so bands on different threads don't overwrite each other.
        // A failed allocation becomes an error code here instead of an exception leaving the band.
        std::vector<CPixel> line;
        try {
            line.resize(size_t(pass.m_Filtered.m_nWidth));
        } catch (const std::bad_alloc&) {
            return kErrOutOfMemory;
        }
        CSparkle::GlintColumnsBlurRows(pass.m_Filtered, pass.m_Scratch, band.m_nFirst, band.m_nLast, line.data());
        return kErrNone;
    }

    static int Columns(void* pUser, int32_t, const CRenderBands::SBand& band)
    {
        const SSparklePass& pass = *static_cast<SSparklePass*>(pUser);
        CSparkle::BlurColumns(pass.m_Scratch, pass.m_Filtered, band.m_nFirst, band.m_nLast);
        return kErrNone;
    }
};

int CPV3Renderer::Render(CImage* pImage, CRenderCanvas& canvas, const SRenderArgs& args)
{
    // With no canvas named, a suspension holds back all renders; otherwise just those of the named
    // canvas. A held render is counted and reports success, though the image is left untouched.
    if (m_fRenderSuspended && (!m_pSuspendedFor || m_pSuspendedFor == &canvas)) {
        ++m_nHeldRenders;
        return kErrNone;
    }
    m_DynamicRenderer.DeleteTempMaps(0);
    if (!pImage)
        return kErrBadParam;
    const int32_t nWidth = canvas.Width();
    const int32_t nHeight = canvas.Height();
    if (pImage->Width() != nWidth || pImage->Height() != nHeight || !pImage->IsValid())
        if (const int nError = pImage->SetSize(nWidth, nHeight); nError != kErrNone)
            return nError;
    const bool fLighting = canvas.LightingOn() != 0;
    // Done before any band starts, since the lights are shared by all of them.
    RotateLights(canvas.LightAngle());
    SPixels output{};
    if (!LockPixels(pImage, nWidth, nHeight, output))
        return kErrOutOfMemory;
    int32_t nFirst = 0, nLast = nHeight - 1;
    gCRect rcSparkle{-3, -3, nWidth / 2 + 4, nHeight / 2 + 4};
    if (!args.m_fFull) {
        nFirst = std::max(canvas.FirstRow(), 0);
        nLast = std::min(canvas.LastRow(), nHeight - 1);
        // Halved to sparkle pixels with a margin of 3 on each side; right and bottom are
        // exclusive, hence 4. Columns 100 to 201 give 47 to 104, so sparkle columns 47 to 103.
        rcSparkle = gCRect{canvas.MinColumn() / 2 - 3, nFirst / 2 - 3, canvas.MaxColumn() / 2 + 4, nLast / 2 + 4};
    }
    if (nFirst > nLast)
        return kErrNone;
    SPixels sparkle{};
    if (fLighting) {
        if (!LockSparkle(canvas.SparkleMap(), nWidth, nHeight, sparkle))
            return kErrOutOfMemory;
        rcSparkle = gCRect{std::max(rcSparkle.left, 0), std::max(rcSparkle.top, 0),
                           std::min(rcSparkle.right, sparkle.m_nWidth), std::min(rcSparkle.bottom, sparkle.m_nHeight)};
        const SPixels sparklePart = Part(sparkle, rcSparkle);
        // Old glints must be gone before the bands lay new ones into the map. Clear uses neither
        // the filtered part nor the scratch, so the sparkle part is passed twice.
        if (rcSparkle.left < rcSparkle.right)
            if (const int nError = SparkleBands(sparklePart, sparklePart, &SSparklePass::Clear, nullptr);
                nError != kErrNone)
                return nError;
    }
    if (const int nError = RenderBands(canvas, output, nFirst, nLast, args); nError != kErrNone)
        return nError;
    if (!fLighting || rcSparkle.left >= rcSparkle.right || rcSparkle.top >= rcSparkle.bottom)
        return kErrNone;
    return Sparkle(canvas, output, nFirst, nLast, args, sparkle, rcSparkle);
}

int CPV3Renderer::RenderBands(CRenderCanvas& canvas, const SPixels& output, int32_t nFirst, int32_t nLast,
                              const SRenderArgs& args)
{
    const int64_t nColumns = args.m_fFull ? canvas.Width() : int64_t(canvas.MaxColumn()) - canvas.MinColumn() + 1;
    const std::vector<CRenderBands::SBand> bands = Bands(nFirst, nLast, nColumns, kMinJobRows);
    // The list only grows, so later renders can reuse the jobs.
    if (m_aRenderJobs.size() < bands.size())
        m_aRenderJobs.resize(bands.size());
    SRenderPass pass{this, &canvas, &output, &args, nullptr};
    return CRenderBands::Run(bands, &SRenderPass::Chunk, &pass, m_pPool);
}

int CPV3Renderer::SparkleBands(const SPixels& sparkle, const SPixels& filtered, CRenderBands::BandProc proc,
                               int32_t* pGlints)
{
    // The scratch rows are packed without padding. Passes that use them need m_aSparkleScratch
    // sized beforehand, which Sparkle does.
    SSparklePass pass{sparkle, filtered, SPixels{m_aSparkleScratch.data(), sparkle.m_nWidth, sparkle.m_nHeight,
                                                 sparkle.m_nWidth}};
    const std::vector<CRenderBands::SBand> bands = Bands(0, sparkle.m_nHeight - 1, sparkle.m_nWidth, kMinSparkleRows);
    const int nError = CRenderBands::Run(bands, proc, &pass, m_pPool);
    if (pGlints)
        *pGlints = pass.m_fGlints.load();
    return nError;
}

int CPV3Renderer::Sparkle(CRenderCanvas& canvas, const SPixels& output, int32_t nFirst, int32_t nLast,
                          const SRenderArgs& args, const SPixels& sparkle, const gCRect& rcSparkle)
{
    SPixels filtered{};
    if (!LockPixels(canvas.FilteredSparkleMap(), sparkle.m_nWidth, sparkle.m_nHeight, filtered))
        return kErrOutOfMemory;
    const SPixels filteredPart = Part(filtered, rcSparkle), sparklePart = Part(sparkle, rcSparkle);
    try {
        m_aSparkleScratch.resize(size_t(sparklePart.m_nWidth) * size_t(sparklePart.m_nHeight));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    int32_t fGlints = 0;
    // Without glints there is nothing to spread, so the remaining passes and the glow are skipped
    // and the result is success.
    if (const int nError = SparkleBands(sparklePart, filteredPart, &SSparklePass::Glints, &fGlints);
        nError != kErrNone || !fGlints)
        return nError;
    // The scratch takes this pass's result and the next pass brings it back into the filtered
    // part, so the two can't be swapped.
    if (const int nError = SparkleBands(sparklePart, filteredPart, &SSparklePass::Middle, nullptr); nError != kErrNone)
        return nError;
    if (const int nError = SparkleBands(sparklePart, filteredPart, &SSparklePass::Columns, nullptr);
        nError != kErrNone)
        return nError;
    // The glow covers the image rows under the sparkle part, two columns a sparkle.
    const std::vector<CRenderBands::SBand> bands =
        Bands(nFirst, nLast, 2 * int64_t(sparklePart.m_nWidth), kMinSparkleRows);
    // Glow gets the whole filtered map, not the part, because it is called with image rows and
    // columns.
    SRenderPass pass{this, &canvas, &output, &args, &filtered};
    return CRenderBands::Run(bands, &SRenderPass::Glow, &pass, m_pPool);
}
