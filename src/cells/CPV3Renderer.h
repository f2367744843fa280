#pragma once
#include <cstdint>
#include <vector>

#include "cells/CCellLighting.h"
#include "cells/CDynamicRenderer.h"
#include "cells/CPV2Light.h"
#include "cells/CPaintCell.h"
#include "cells/CRenderBands.h"
#include "cells/CRenderCanvas.h"
#include "cells/CRenderJob.h"
#include "cells/CSparkle.h"
#include "framework/gCCmdTarget.h"
#include "base/CPixel.h"

class CImage;
class CImage8;
class CThreadPool;

// The lit renderer: turns a canvas's layer stack into the canvas image. Each
// pixel gets the paper and every visible layer composited bottom up; the
// paint heights around it give a surface normal, and two turned lights, an
// environment map and a glitter sparkle light the colour. A render is cut
// into bands of rows run as jobs on the thread pool, each with scratch of its
// own, so the result does not depend on how many jobs ran.
class CPV3Renderer : public gCCmdTarget {
public:
    // Where a job or a row puts what it renders (a view of the canvas image).
    using SPixels = CSparkle::SPixels;

    // What a render composites (Render's arguments after the image and canvas).
    struct SRenderArgs {
        int32_t m_fFull = 1;         // every pixel, else the canvas's pending range
        int32_t m_fOpaquePaper = 0;  // the paper at full opacity, also for one layer
        int32_t m_nSelector = -1;    // kAllWithChecker, kAll, or a layer index
        CPaintCell* m_pCellOut = nullptr;
        int32_t m_fLayersBelow = 0;  // one layer together with the layers below it
    };
    // The layer selectors that composite the whole stack with the paper, with
    // and without the checkerboard behind transparency.
    static constexpr int32_t kAllWithChecker = -1;
    static constexpr int32_t kAll = -2;

    static constexpr CPixel kCheckerA{0xFFF0F0F0};
    static constexpr CPixel kCheckerB{0xFFE0E0E0};

    // Without a pool the application's pool runs the jobs.
    explicit CPV3Renderer(CThreadPool* pPool = nullptr);
    ~CPV3Renderer() override;
    CPV3Renderer(const CPV3Renderer&) = delete;
    CPV3Renderer& operator=(const CPV3Renderer&) = delete;

    // The two standard lights, turned to the default light angle, and the
    // environment map from the resources (none when it is missing). 0 or 5.
    int SetupRenderer();
    // The base lights turned about the view axis by rTurns of a full turn.
    void RotateLights(float rTurns);
    // Replaces the environment map (deleting an owned old one); null for none.
    void AttachEnvironment(CImage8* pEnvironment, int fOwned);
    const CPV2Light* Lights() const { return m_aLights.data(); }
    int32_t LightCount() const { return int32_t(m_aLights.size()); }

    // Renders the canvas into the image, resized to the canvas first. 0, the
    // resize's error, 5, or the first error of a job.
    int Render(CImage* pImage, CRenderCanvas& canvas, const SRenderArgs& args);

    // The rendered (fLit) or flat composite cell at a canvas point, of the
    // whole stack or the active layer only; the image looks unchanged after.
    // A zero cell when the image is not the canvas's size.
    CPaintCell SamplePoint(CImage* pImage, CRenderCanvas& canvas, float x, float y, int fActiveOnly, int fLit);
    // The alpha-weighted mean of SamplePoint over an n by n square.
    CPaintCell SampleArea(CImage* pImage, CRenderCanvas& canvas, float x, float y, int fActiveOnly, int fLit,
                          int32_t n);

    // Rows nFirst..nLast of the output: paper, layers, then the checkerboard
    // and the lighting or the flat composite. The job's index selects nothing
    // shared: everything the rows need is in the job's own scratch.
    int RenderChunk(CRenderJob& job, CRenderCanvas& canvas, const SPixels& output, int32_t nFirst, int32_t nLast,
                    const SRenderArgs& args);
    // The flat composite cells x0..x1 of a canvas row, of every layer but
    // nExcluded (-1 none), with or without the paper; the job's buffers are
    // scratch. 0 or a layer's load error.
    static int CompositeRow(CRenderCanvas& canvas, int32_t nRow, CPaintCell* pCells, int32_t x0, int32_t x1,
                            int fPaper, int32_t nExcluded, CRenderJob& job);

    // Set while the file reader and the undo manager rebuild the canvas:
    // Render then does nothing.
    int32_t m_fRenderSuspended = 0;
    // While suspended, only this canvas's renders are held (null: all).
    const CRenderCanvas* m_pSuspendedFor = nullptr;
    // Counts the renders asked for while suspended (see CRenderHold).
    uint32_t m_nHeldRenders = 0;
    // The one dynamic renderer, on the same pool; every render drops its
    // background cache, which the render makes stale.
    CDynamicRenderer m_DynamicRenderer;

private:
    struct SRenderPass;
    struct SSparklePass;
    int RenderBands(CRenderCanvas& canvas, const SPixels& output, int32_t nFirst, int32_t nLast,
                    const SRenderArgs& args);
    int Sparkle(CRenderCanvas& canvas, const SPixels& output, int32_t nFirst, int32_t nLast, const SRenderArgs& args,
                const SPixels& sparkle, const gCRect& rcSparkle);
    // Runs proc over bands of the rows of the sparkle and filtered parts;
    // pGlints (when given) receives whether a band found a glint.
    int SparkleBands(const SPixels& sparkle, const SPixels& filtered, CRenderBands::BandProc proc, int32_t* pGlints);
    SEnvironmentMap EnvironmentView() const;
    // Sizes the job's scratch for the canvas: 0 or 5.
    static int PrepareJob(CRenderJob& job, CRenderCanvas& canvas);
    // A view of a 32-bit image; false when it cannot be locked or is smaller
    // than nWidth by nHeight.
    static bool LockPixels(CImage* pImage, int32_t nWidth, int32_t nHeight, SPixels& view);
    // The sparkle map of a canvas nWidth by nHeight: (nWidth + 1) / 2 by
    // (nHeight + 1) / 2 at least, so that every pixel has its sparkle pixel.
    static bool LockSparkle(CImage* pMap, int32_t nWidth, int32_t nHeight, SPixels& view)
    {
        return LockPixels(pMap, (nWidth + 1) / 2, (nHeight + 1) / 2, view);
    }
    void ReleaseEnvironment();

    std::vector<CPV2Light> m_aBaseLights;
    std::vector<CPV2Light> m_aLights;
    int32_t m_fOwnsEnvironment = 1;
    CImage8* m_pEnvironment = nullptr;
    std::vector<CRenderJob> m_aRenderJobs;
    // The glow filter's middle pass, the size of the sparkle map's part.
    std::vector<CPixel> m_aSparkleScratch;
    CThreadPool* m_pPool;
};
