#pragma once
#include <cstdint>
#include <memory>

#include "base/gCArray.h"
#include "raster/CLight.h"
#include "widgets/CImWidget.h"

// An image widget that shows a source picture lit as a raised, glossy
// object: the source's alpha blurred into a height field gives the surface
// normals, and every opaque source pixel is shaded by the base light, an
// optional environment (reflection) map and directional lights with diffuse
// and specular parts. The lit picture is turned by the angle and scaled into
// the widget's image, which must be given its size by the widget's user;
// the picture is centred in it.
//
// The lights are shared by every lit widget unless a widget has lights of
// its own; a change of the shared lights is passed through the application
// (kMsgLightChanged) so that every lit widget rebuilds on its next drawing.
// Setters only mark what must be rebuilt; drawing rebuilds.
class CShinyWidget : public CImWidget {
public:
    CShinyWidget() = default;
    ~CShinyWidget() override;

    uint32_t TypeID() const override;
    // kMsgLightChanged marks the lit image for rebuilding; always 0, so the
    // message goes on to every lit widget.
    int Message(uint32_t id, void* data, uint64_t size) override;
    // Rebuilds what is marked first; a failure is returned without drawing.
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // Nothing (0) unless the widget's image, the height field and the
    // source all hold pixels; else the height field when marked, then the
    // lit image. 5 when an image or a navigator cannot be had.
    int MakeContents() override;
    virtual int MakeBlurMap();

    // The widget owns the image unless it is pooled. A run-length image is
    // expanded. 0, or the height field's or the expansion's code.
    int SetSourceImage(CImage* image, int redraw);
    int SetEnvironmentMap(CImage* image, int redraw);

    // The parameters: the bevel radius and the scale mark the height field,
    // the others the lit image.
    void SetAngle(float angle, int redraw) { m_rAngle = angle; MarkContents(redraw); }
    void SetBevelRadius(float radius, int redraw) { m_rBevelRadius = radius; MarkBlurMap(redraw); }
    float BevelRadius() const { return m_rBevelRadius; }
    void SetScale(float scale, int redraw) { m_rScale = scale; MarkBlurMap(redraw); }
    void SetTilt(float tilt, int redraw) { m_rTilt = tilt; MarkContents(redraw); }
    void SetEnvironmentDivisor(float divisor, int redraw) { m_rEnvironmentDivisor = divisor; MarkContents(redraw); }
    void SetEnvironmentStrength(int32_t strength, int redraw) { m_nEnvironmentStrength = strength; MarkContents(redraw); }
    void SetHeightScale(float scale, int redraw) { m_rHeightScale = scale; MarkContents(redraw); }
    void SetNormalMode(int32_t mode, int redraw) { m_nNormalMode = mode; MarkContents(redraw); }
    int32_t ContentsDirty() const { return m_fContentsDirty; }
    int32_t BlurMapDirty() const { return m_fBlurMapDirty; }

    // --- The shared lights: each change is passed through the application
    // to every lit widget, and with redraw this widget redraws unless a
    // receiver answered. The array's code, or the message's answer.
    int AddLight(const CLight& light, int redraw);
    // An index outside the array removes nothing.
    int DeleteLight(int32_t index, int redraw);
    // After a shared light was changed in place.
    int NotifyLightChanged(int redraw);
    static gCArray<CLight>& SharedLights() { return m_aLight; }
    // The two default lights; run once at start-up, the result kept in m_errLight.
    static int SetDefaultLights();

    // --- The widget's own lights, which replace the shared ones when there are any.
    int AddLocalLight(const CLight& light, int redraw);
    void DeleteLocalLight(int32_t index, int redraw);
    void NotifyLocalLightChanged(int redraw);
    const gCArray<CLight>& RenderLights() const { return m_aRenderLight; }

    static int32_t m_errLight;

protected:
    // The lighting pass into the widget's image. 0, or 5.
    int MakeSourceImage();
    // The lit work image of the source's size.
    int LightWork(CImage& work);
    // The lights of this rebuild, turned by the angle.
    int PrepareLights();
    // The work image turned and scaled into the widget's image.
    int DrawTurned(CImage& work);
    void MarkContents(int redraw);
    void MarkBlurMap(int redraw);
    int Broadcast(int rc, int redraw);
    static bool HoldsPixels(const CImage* image);
    void ReleaseSource();
    void ReleaseEnvironment();

    CImage* m_pSourceImage = nullptr;
    CImage* m_pBlurMap = nullptr;
    CImage* m_pEnvironmentMap = nullptr;
    int32_t m_nEnvironmentStrength = 200;
    int32_t m_fBlurMapDirty = 1;
    int32_t m_fContentsDirty = 1;
    float m_rAngle = 0.0f;
    float m_rBevelRadius = 7.0f;
    float m_rScale = 1.0f;
    float m_rTilt = 0.0f;
    float m_rEnvironmentDivisor = 8.0f;
    float m_rHeightScale = 1.0f;
    int32_t m_nNormalMode = 0;
    gCArray<CLight> m_aLocalLight;
    gCArray<CLight> m_aRenderLight;
    // The lit picture before it is turned, kept between rebuilds.
    std::unique_ptr<CImage> m_pWork;

    static gCArray<CLight> m_aLight;
};
