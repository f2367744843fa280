#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "raster/CGradient.h"
#include "raster/CRandom.h"

class CImNav16;
class gCStream;

// The procedural texture generator: settings (noise type, scale, angle, pan,
// seed, blend type and amount, and a gradient that remaps the values) that
// render one of 38 noise types into a 16-bit image, plain or so that the
// frame repeats without a seam. The noise procedures are static and seeded
// only by word 0 of the calling thread's m_rndRand; the Perlin primitives
// among them are called directly by brushes, scripts and transitions.
//
// Thread use: a CNoise object belongs to one thread. The gradient tables are
// filled once (BuildTables, which every primitive calls itself) and only
// read afterwards. The generators are per thread: a render seeds its own
// thread's m_rndRand and no other, so any number of threads may render and
// call the procedures at once. A job that calls the procedures on a worker
// without rendering first sets that worker's m_rndRand from the seed it
// carries (the seed of the thread that handed it out, say).
class CNoise : public gCBaseObject {
public:
    enum class ENoiseType : uint32_t {
        Checkers, Pyramids, SimpleNoise, CloudNoise, TurbulenceNoise, MarbleNoise, Swirls, Bunched,
        Bubbles, SparseBubbles, Dimples, Circles, PerlinNoise, PerlinClouds, PerlinTurbulence,
        PerlinMarbleStripe, PerlinPerlin, Spirals, LogSpirals, Caustics, SineCaustics, Zebresque,
        Voronoi, VoronoiPlates, Fissures, Crackles, Weave, CircularWave, SineWave, Bricks, Facets,
        SmoothFacets, SoftObject, CaramelBomb, TendrilBomb, Corpuscles, RainBomb, Balls
    };
    static constexpr uint32_t kNoiseTypeCount = 38;

    // 10 and 11 have no procedure: Render displaces by the slope of the
    // image, or masks by a second noise type, itself. Every value above 11
    // (compared unsigned; mutation yields 0xFFFFFFFF) stores unweighted.
    enum class EBlendType : uint32_t {
        BlendReplace, BlendAdd, BlendSubtract, BlendMultiply, BlendDifference, BlendSimilarity,
        BlendAverage, BlendLighten, BlendDarken, BlendProcedural, BlendSlope, BlendRandomMask,
        BlendNone
    };

    // A noise value 0..65535 at a point.
    using NoiseFn = uint16_t (*)(float x, float y);
    // Mixes the source s (0..65535) into d with the weight w (0..65536).
    using BlendFn = void (*)(uint16_t& d, uint32_t s, uint32_t w);
    // The seamless twin of a noise procedure. Arguments in order: pixels
    // per period, quadrant (0..3), start u, pixel x, pixel y, frame size,
    // u, v, u extent, v extent, shear shift (see RenderTiled).
    using TiledFn = uint16_t (*)(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX,
                                 int nPixelY, int nFrameSize, float u, float v, float rExtentU,
                                 float rExtentV, int nShift);

    // Mutate flags, applied in this order.
    static constexpr unsigned kMutateScale = 0x01;
    static constexpr unsigned kMutateAngle = 0x02;
    static constexpr unsigned kMutatePan = 0x04;
    static constexpr unsigned kMutateGradient = 0x08;
    static constexpr unsigned kMutateNoiseType = 0x10;
    static constexpr unsigned kMutateBlend = 0x20;
    // DynamicParam flags, applied in this order.
    static constexpr unsigned kDragScale = 0x01;
    static constexpr unsigned kDragAngle = 0x02;
    static constexpr unsigned kDragPan = 0x04;

    // --- Settings (the defaults are those of the constructor) ---
    gCRPoint m_ptScale{0.1f, 0.1f};  // feature size; x kept within y/30 .. 30y
    float m_rAngle = 0.0f;           // rotation in turns, 0..1
    uint64_t m_nSeed = 0;            // high word seeds m_rndRand.w0, low word w1
    int32_t m_fActive = 1;           // kept for the holder
    gCRPoint m_ptPan{0.0f, 0.0f};    // in output pixels
    CGradient m_Gradient;            // remaps the values; grey, black to white
    float m_rBlendAmount = 1.0f;     // 0..1
    ENoiseType m_eNoiseType = ENoiseType::TurbulenceNoise;
    ENoiseType m_eSecondType = ENoiseType::Checkers;  // the mask of blend type 11
    EBlendType m_eBlendType = EBlendType::BlendReplace;
    int32_t m_fDirty = 1;            // set by every change, cleared by rendering
    NoiseFn m_pNoiseProc = nullptr;  // null for a type above 37
    BlendFn m_pBlendProc = nullptr;  // null for blend types 10 and 11
    NoiseFn m_pSecondProc = nullptr;

    CNoise();
    virtual ~CNoise() = default;
    CNoise(const CNoise&) = delete;
    // Copies every setting. The blend type goes through SetBlendType, so
    // copying a random-mask blend advances m_rndRand; the second type is
    // then taken from the source.
    CNoise& operator=(const CNoise& other);

    // The settings record: a 'nois' group. Read returns kErrBadParam for another tag
    // or an unknown noise type, kErrFileReadWrite for a length that does not fit the group
    // or a child too short for its value, else the first failing stream
    // code; children read before a failure stay.
    virtual int Read(gCStream* pStream);
    virtual int Write(gCStream* pStream);

    void SetNoiseType(ENoiseType eType);
    // Type 11 also draws the random second type from m_rndRand.
    void SetBlendType(EBlendType eType);
    // The angle in turns; with fRotatePan the pan turns with it.
    void SetAngle(float rAngle, int fRotatePan, int, int);

    // A mouse drag (dx, dy) changes scale, angle or pan. Returns kErrNone.
    int DynamicParam(unsigned nFlags, const gCPoint& ptDelta);
    // Random variation by an amount from 0 (none) to 1 (a new setting),
    // drawn from m_rndMutate. kErrNone, or kErrOutOfMemory when the gradient's points cannot be
    // copied (the flags before the gradient are then already applied).
    int Mutate(unsigned nFlags, float rAmount);

    // Renders into the navigator's rectangle. zoom scales the texture, the
    // area (width, height, origin) places it. With fRaw the remapped values
    // are stored unweighted whatever the blend type. kErrNone; kErrOutOfMemory when a row buffer
    // cannot be had; kErrBadParam for a noise type without a procedure.
    int Render(CImNav16* pNav, float rZoom, float rAreaWidth, float rAreaHeight, float rOriginX,
               float rOriginY, int fRaw);
    // The same, so that the area repeats without a seam: the scale snaps to
    // whole periods of the type, a rotation becomes a quarter turn and a
    // shear, and the random lattices wrap. kErrNone; kErrBadParam when the type (or the mask
    // type of blend 11) has no tiled procedure; kErrOutOfMemory when blend type 10 cannot
    // have its row buffers or the frame is 0 pixels wide.
    int RenderTiled(CImNav16* pNav, float rZoom, float rAreaWidth, float rAreaHeight,
                    float rOriginX, float rOriginY, int fRaw);
    // Where the area holds less than one period, sets the scale that gives
    // exactly one, and wraps the pan into one frame. Nothing for blend type 11.
    void TileAdjustScale(float rZoom, float rAreaWidth, float rAreaHeight);

    // --- Procedure tables ---
    static NoiseFn NoiseProc(ENoiseType eType);       // null outside 0..37
    static TiledFn NoiseProcTiled(ENoiseType eType);  // null outside 0..37
    static BlendFn BlendProc(EBlendType eType);       // null for 10 and 11

    // --- Static data ---
    static constexpr int kPerlinVectorCount = 4096;
    // Word 0 seeds the lattice hash of every noise procedure. One per
    // thread, zeros when the thread starts.
    static constinit thread_local CRandom m_rndRand;
    // The generator of mutation. One per thread, starting in the state the
    // table build leaves its own generator in.
    static constinit thread_local CRandom m_rndMutate;
    // Unit gradients: scaled to 32767 and as floats.
    static gCPoint m_ptPerlinVector[kPerlinVectorCount];
    static gCRPoint m_ptPerlinVectorR[kPerlinVectorCount];
    // "No Noise", the display names of types 0..37, "Noise Count".
    static const char* const m_csName[kNoiseTypeCount + 2];
    // The length one period of each type covers (u, v), in noise units.
    static const gCRPoint m_ptTileBasePeriod[kNoiseTypeCount + 1];
    // Types whose pattern tiles under a small shear of whole periods.
    static const int32_t m_fTileSupportsSmallRotation[kNoiseTypeCount];

    // Fills the gradient tables from the generator state (0, 10000); runs
    // once per process, whichever thread calls first.
    static void BuildTables();

    // --- Perlin primitives ---
    // Integer Perlin noise, 0 .. 65535 (32767 on lattice points); one cell
    // spans 32768 / 204 input units.
    static uint16_t PerlinNoise(float x, float y);
    // The same noise as a float, about -0.71 .. 0.71 (0 on lattice points).
    static float PerlinNoiseR(float x, float y);
    // Up to five octaves of PerlinNoiseR, 0 .. about 0.71; the number of
    // octaves is 7 - log2(scale), the last one entering by its fraction.
    static float PerlinTurbulenceR(float x, float y, float rScale);

    // --- Noise types ---
    static uint16_t Checkers(float x, float y);
    static uint16_t Pyramids(float x, float y);
    static uint16_t SimpleNoise(float x, float y);
    static uint16_t CloudNoise(float x, float y);
    static uint16_t TurbulenceNoise(float x, float y);
    static uint16_t MarbleNoise(float x, float y);
    static uint16_t Swirls(float x, float y);
    static uint16_t Bunched(float x, float y);
    static uint16_t Bubbles(float x, float y);
    static uint16_t SparseBubbles(float x, float y);
    static uint16_t Dimples(float x, float y);
    static uint16_t Circles(float x, float y);
    static uint16_t PerlinClouds(float x, float y);
    static uint16_t PerlinTurbulence(float x, float y);
    static uint16_t PerlinMarbleStripe(float x, float y);
    static uint16_t PerlinPerlin(float x, float y);
    static uint16_t Spirals(float x, float y);
    static uint16_t LogSpirals(float x, float y);
    static uint16_t Caustics(float x, float y);
    static uint16_t SineCaustics(float x, float y);
    static uint16_t Zebresque(float x, float y);
    static uint16_t Voronoi(float x, float y);
    static uint16_t VoronoiPlates(float x, float y);
    static uint16_t Fissures(float x, float y);
    static uint16_t Crackles(float x, float y);
    static uint16_t Weave(float x, float y);
    static uint16_t CircularWave(float x, float y);
    static uint16_t SineWave(float x, float y);
    static uint16_t Bricks(float x, float y);
    static uint16_t Facets(float x, float y);
    static uint16_t SmoothFacets(float x, float y);
    static uint16_t SoftObject(float x, float y);
    static uint16_t CaramelBomb(float x, float y);
    static uint16_t TendrilBomb(float x, float y);
    static uint16_t Corpuscles(float x, float y);
    static uint16_t RainBomb(float x, float y);
    static uint16_t Balls(float x, float y);

    // Cellular helpers: the inverted nearest distance >> shift (0 beyond
    // 16 bits), and the gap between the two nearest feature points.
    static uint16_t BubblesHelper(float x, float y, unsigned nShift);
    static uint32_t FacetedHelper(float x, float y);
    // Escape-time value 0..1 of the Julia set of z <- z^2 + i.
    static float Dendrite(float a, float b, float c, float d);

    // --- Blends ---
    static void BlendReplace(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendAdd(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendSubtract(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendMultiply(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendDifference(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendSimilarity(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendAverage(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendLighten(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendDarken(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendProcedural(uint16_t& d, uint32_t s, uint32_t w);
    static void BlendNone(uint16_t& d, uint32_t s, uint32_t w);

    // --- Periodic primitives of the seamless path (seeded by m_rndRand.w0).
    // Coordinates and periods are 16.16; a period of p wraps the lattice
    // to p >> 16 cells. ---
    static uint16_t SNoiseTiled(int32_t x, int32_t y, int32_t px, int32_t py);
    // With the shear correction: across the frame edge the rows of the
    // next cell shift by nShift periods. nStartU is the frame's start u in
    // the same 16.16 units as x.
    static uint16_t SNoiseTiled(float rPixelsPerPeriod, int nQuadrant, int32_t nStartU, int nPixelX,
                                int nPixelY, int nFrameSize, int32_t x, int32_t y, int32_t px,
                                int32_t py, int nShift);
    // Five octaves of the periodic noise, and their marble mapping; only
    // x, y, px and py are read.
    static uint16_t SCloud16Tiled(float rPixelsPerPeriod, int nQuadrant, int32_t nStartU, int nPixelX,
                                  int nPixelY, int nFrameSize, int32_t x, int32_t y, int32_t px,
                                  int32_t py, int nShift);
    static uint16_t SSMarbleTiled(float rPixelsPerPeriod, int nQuadrant, int32_t nStartU, int nPixelX,
                                  int nPixelY, int nFrameSize, int32_t x, int32_t y, int32_t px,
                                  int32_t py, int nShift);
    static uint16_t BubblesHelperTiled(float u, float v, unsigned nShift, float rExtentU, float rExtentV);
    static uint32_t FacetedHelperTiled(float u, float v, float rExtentU, float rExtentV);

#define PICTOVA_NOISE_TILED(name)                                                                   \
    static uint16_t name##Tiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, \
                                int nPixelY, int nFrameSize, float u, float v, float rExtentU,     \
                                float rExtentV, int nShift);
    PICTOVA_NOISE_TILED(Checkers) PICTOVA_NOISE_TILED(Pyramids) PICTOVA_NOISE_TILED(SimpleNoise)
    PICTOVA_NOISE_TILED(CloudNoise) PICTOVA_NOISE_TILED(TurbulenceNoise) PICTOVA_NOISE_TILED(MarbleNoise)
    PICTOVA_NOISE_TILED(Swirls) PICTOVA_NOISE_TILED(Bunched) PICTOVA_NOISE_TILED(Bubbles)
    PICTOVA_NOISE_TILED(SparseBubbles) PICTOVA_NOISE_TILED(Dimples) PICTOVA_NOISE_TILED(Circles)
    PICTOVA_NOISE_TILED(PerlinNoise) PICTOVA_NOISE_TILED(PerlinClouds) PICTOVA_NOISE_TILED(PerlinTurbulence)
    PICTOVA_NOISE_TILED(PerlinMarbleStripe) PICTOVA_NOISE_TILED(PerlinPerlin) PICTOVA_NOISE_TILED(Spirals)
    PICTOVA_NOISE_TILED(LogSpirals) PICTOVA_NOISE_TILED(Caustics) PICTOVA_NOISE_TILED(SineCaustics)
    PICTOVA_NOISE_TILED(Zebresque) PICTOVA_NOISE_TILED(Voronoi) PICTOVA_NOISE_TILED(VoronoiPlates)
    PICTOVA_NOISE_TILED(Fissures) PICTOVA_NOISE_TILED(Crackles) PICTOVA_NOISE_TILED(Weave)
    PICTOVA_NOISE_TILED(CircularWave) PICTOVA_NOISE_TILED(SineWave) PICTOVA_NOISE_TILED(Bricks)
    PICTOVA_NOISE_TILED(Facets) PICTOVA_NOISE_TILED(SmoothFacets) PICTOVA_NOISE_TILED(SoftObject)
    PICTOVA_NOISE_TILED(CaramelBomb) PICTOVA_NOISE_TILED(TendrilBomb) PICTOVA_NOISE_TILED(Corpuscles)
    PICTOVA_NOISE_TILED(RainBomb) PICTOVA_NOISE_TILED(Balls)
#undef PICTOVA_NOISE_TILED
};
