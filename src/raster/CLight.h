#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/CPixel.h"

class gCStream;
class CImage;
class CImNav;

// A directional light for shading a surface given by per-pixel normals: a
// global base light plus, per light, a Lambert diffuse term and a Blinn-Phong
// highlight (Schlick's rational power), evaluated in integer fixed point.
//
// The base light and the preview settings are per thread, each thread
// starting with the defaults: a setter changes only its own thread's, and a
// job that lights pixels on a worker first sets the base light it carries
// (the one of the thread that handed it out, say) with SetCorvaneColour and
// SetCorvaneStrength.
class CLight : public gCBaseObject {
public:
    CLight();
    CLight(const CLight& other);
    virtual ~CLight() = default;
    CLight& operator=(const CLight& other);

    // The 'lght' group record. Read: kErrNone, kErrBadParam when the record is not a light,
    // kErrFileReadWrite for a malformed record (a child length that is negative, runs past
    // the group, or is too short for its field, or a real that is not finite),
    // or the stream's error.
    // Reading also sets the calling thread's base light.
    virtual int Read(gCStream* pStream);
    virtual int Write(gCStream* pStream);

    // Unit direction towards the light (a zero vector stays zero).
    void SetDirection(C3RPoint pt);
    void SetColour(CPixel px);
    void SetDiffuseStrength(float r);
    void SetPhongStrength(float r);
    void SetPhongSize(float r);
    static void SetCorvaneColour(CPixel px);
    static void SetCorvaneStrength(float r);

    // What a channel sum (0xFFFFFF is full) holds above full spreads to the
    // other two, red first, then blue, then green.
    static void SpreadOverflow(uint32_t& r, uint32_t& g, uint32_t& b);
    // The lit colour of a surface pixel; normal in 2.14 (16384 = 1.0).
    static CPixel LightPixel(const CLight* pLights, int nCount, C3Point ptNormal, CPixel px);

    // --- The light editor's preview (lit sphere, globes on an orbit ring) ---
    // kErrNone, or kErrOutOfMemory when the image cannot be locked.
    static int RenderPreview(CImage* pImage, const CLight* pLights, int nCount, int nGlow, int nRing);
    static void DrawGlobes(CImNav& nav, const CLight* pLights, int nCount, int nGlow, int nRing, int fBehind);
    static void DrawWires(CImNav& nav, const CLight* pLights, int nCount, int fBehind);
    static void RenderSphere(CImNav& nav, const CLight* pLights, int nCount);
    static void DrawFrame(CImNav& nav);
    // A globe's index, -3 on the sphere, -2 inside the orbit, -1 beyond.
    static int GetHitObject(gCPoint pt, const CLight* pLights, int nCount, const gCRect& rc);
    static void MoveLight(int nIndex, gCPoint pt, CLight* pLights, int nCount, const gCRect& rc);
    static void RotateLights(gCPoint ptDelta, CLight* pLights, int nCount);
    static void SetPreviewColours(CPixel pxSphere, CPixel pxBackground, CPixel pxGeo);
    static void PreviewColours(CPixel& pxSphere, CPixel& pxBackground, CPixel& pxGeo);
    static void SetPreviewSizes(float rSphere, float rGlobe, float rGeo, float rWire);
    static void PreviewSizes(float& rSphere, float& rGlobe, float& rGeo, float& rWire);

    C3RPoint m_ptDirection;
    CPixel m_pxColour{0xFFFFFFFF};
    float m_rDiffuseStrength = 1.0f;
    float m_rPhongStrength = 0.8f;
    float m_rPhongTightness = 1.0f - 0.6f;
    float m_rPhongWeight = 0.5f;
    int32_t m_fMetallic = 1;
    int32_t m_fNegative = 0;
    int32_t m_fActive = 1;
    int32_t m_anHalfway[3] = {};
    int32_t m_anDiffuse[3] = {};
    int32_t m_nPhongStrength = 52429;
    int32_t m_nPhongExponent = 42;
    int32_t m_nR = 255;
    int32_t m_nG = 255;
    int32_t m_nB = 255;

    static constinit thread_local CPixel m_pxCorvaneColour;
    static constinit thread_local float m_rCorvaneStrength;
    static constinit thread_local int32_t m_nCorvaneR;
    static constinit thread_local int32_t m_nCorvaneG;
    static constinit thread_local int32_t m_nCorvaneB;
    static constinit thread_local float m_rSphereDiamter;
    static constinit thread_local float m_rGlobeDiameter;
    static constinit thread_local float m_rGeoDiameter;
    static constinit thread_local float m_rGeoWireThickness;
    static constinit thread_local CPixel m_pxSphereColour;
    static constinit thread_local CPixel m_pxBackgroundColour;
    static constinit thread_local CPixel m_pxGeoColour;
    static constinit thread_local int32_t m_nPreviewRenderFlags;
    // 0: a smooth preview sphere; otherwise its surface is bumped by swirl noise.
    static constinit thread_local int32_t m_nAlgorithm;

private:
    void UpdateDiffuse();
};
