/*
 * Keeps the state of a lit picture and decides what has to be rebuilt before it is drawn. Setters
 * raise one of two flags, one for the height field and one for the lit image. RenderArea passes
 * both to MakeContents, which blurs the source's alpha first and then runs the lighting pass that
 * reads it. The lights in the static array are common to all instances, so a change to them
 * travels as an application message that raises the flag in each receiver.
 */
#include "widgets/CShinyWidget.h"

#include <algorithm>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/CAppBase.h"
#include "framework/gCCmdTarget.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "widgets/CEffectRow.h"

// The shared lights are filled before anything can draw.
gCArray<CLight> CShinyWidget::m_aLight;
// This must stay below the definition of m_aLight: statics in one source file are initialised in
// order, and the call fills that array.
int32_t CShinyWidget::m_errLight = CShinyWidget::SetDefaultLights();

CShinyWidget::~CShinyWidget()
{
    ReleaseSource();
    ReleaseEnvironment();
    // The height field is created by SetSourceImage for this widget alone, so no pool test is
    // needed.
    delete m_pBlurMap;
}

uint32_t CShinyWidget::TypeID() const
{
    return gFourCC("sywg");
}

int CShinyWidget::SetDefaultLights()
{
    // Emptying the array first means a second call gives two lights again, not four.
    m_aLight.RemoveAll();
    // White from (-50, 50, 40), diffuse 1.0, highlight 0.8 with exponent 42
    // in the surface's colour.
    CLight light;
    if (const int rc = m_aLight.Add(light))
        return rc;
    light.SetDirection({100, -100, 10});
    light.SetColour(CPixel(0x80D0D0FF));
    return m_aLight.Add(light);
}

void CShinyWidget::ReleaseSource()
{
    if (m_pSourceImage && !m_pSourceImage->IsPooled())
        delete m_pSourceImage;
    m_pSourceImage = nullptr;
}

void CShinyWidget::ReleaseEnvironment()
{
    if (m_pEnvironmentMap && !m_pEnvironmentMap->IsPooled())
        delete m_pEnvironmentMap;
    m_pEnvironmentMap = nullptr;
}

void CShinyWidget::MarkContents(int redraw)
{
    m_fContentsDirty = 1;
    InvalidateClient(redraw);
}

void CShinyWidget::MarkBlurMap(int redraw)
{
    m_fBlurMapDirty = 1;
    InvalidateClient(redraw);
}

int CShinyWidget::SetSourceImage(CImage* image, int redraw)
{
    // Setting the current image again must not release it, as the pointer is kept and used below.
    if (image != m_pSourceImage)
        ReleaseSource();
    m_pSourceImage = image;
    if (image) {
        if (!m_pBlurMap)
            m_pBlurMap = new (std::nothrow) CImage;
        if (!m_pBlurMap)
            return kErrOutOfMemory;
        // The new source is already held by the widget here, so after a failure the caller must
        // not delete it.
        if (const int rc = m_pBlurMap->SetSize(image->Width(), image->Height()))
            return rc;
        if (image->IsCompressed())
            if (const int rc = image->Decompress())
                return rc;
    }
    MarkBlurMap(redraw);
    return kErrNone;
}

int CShinyWidget::SetEnvironmentMap(CImage* image, int redraw)
{
    // Null is accepted and takes the reflection away.
    if (image != m_pEnvironmentMap)
        ReleaseEnvironment();
    m_pEnvironmentMap = image;
    MarkContents(redraw);
    return kErrNone;
}

// --- Lights ---

// The sender marks itself too: it need not be in the main window's tree, and
// its redraw must show the new light.
int CShinyWidget::Broadcast(int rc, int redraw)
{
    // The array's code is passed in so that a failed add returns it without telling anyone.
    if (rc)
        return rc;
    MarkContents(0);
    const int answer = CAppBase::m_pApp ? CAppBase::m_pApp->PassMessage(kMsgLightChanged, this, ~0ull) : 0;
    if (redraw && answer == 0)
        PassRedraw();
    return answer;
}

int CShinyWidget::AddLight(const CLight& light, int redraw)
{
    return Broadcast(m_aLight.Add(light), redraw);
}

int CShinyWidget::DeleteLight(int32_t index, int redraw)
{
    m_aLight.RemoveAt(index);
    return Broadcast(kErrNone, redraw);
}

int CShinyWidget::NotifyLightChanged(int redraw)
{
    return Broadcast(kErrNone, redraw);
}

int CShinyWidget::Message(uint32_t id, void*, uint64_t)
{
    // Raises the flag without invalidating; the new light shows when the widget is next drawn.
    if (id == kMsgLightChanged)
        m_fContentsDirty = 1;
    return 0;
}

int CShinyWidget::AddLocalLight(const CLight& light, int redraw)
{
    if (const int rc = m_aLocalLight.Add(light))
        return rc;
    MarkContents(redraw);
    return kErrNone;
}

void CShinyWidget::DeleteLocalLight(int32_t index, int redraw)
{
    m_aLocalLight.RemoveAt(index);
    MarkContents(redraw);
}

void CShinyWidget::NotifyLocalLightChanged(int redraw)
{
    MarkContents(redraw);
}

// --- Drawing ---

int CShinyWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (m_fBlurMapDirty || m_fContentsDirty)
        if (const int rc = MakeContents())
            return rc;
    return CImWidget::RenderArea(rect, image, opacity);
}

int CShinyWidget::MakeContents()
{
    // The flags stay up here, so a widget that gets its image or source later is still built.
    if (!HoldsPixels(m_pImage) || !HoldsPixels(m_pBlurMap) || !HoldsPixels(m_pSourceImage))
        return kErrNone;
    // The height field comes first because the lighting takes its normals from it. Each flag drops
    // after its own step succeeds, so a failed lighting pass does not cause the blur to be
    // repeated.
    if (m_fBlurMapDirty) {
        if (const int rc = MakeBlurMap())
            return rc;
        m_fBlurMapDirty = 0;
    }
    const int rc = MakeSourceImage();
    if (rc == kErrNone)
        m_fContentsDirty = 0;
    return rc;
}

int CShinyWidget::MakeBlurMap()
{
    if (!HoldsPixels(m_pBlurMap) || !m_pSourceImage)
        return kErrOutOfMemory;
    CImNav to(m_pBlurMap), from(m_pSourceImage);
    if (!to.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    const int32_t w = std::min(to.m_nWidth, from.m_nWidth);
    for (int32_t y = 0; y < std::min(to.m_nHeight, from.m_nHeight); ++y)
        EffectRow::WideAlphas(reinterpret_cast<uint32_t*>(to.Row(y)), reinterpret_cast<const uint32_t*>(from.Row(y)), w);
    // The lock on the height field is given up before the blur works on the same image.
    to.Unlock();
    // The blur grows with the scale: radius 7 at scale 2 blurs by 14. That is why SetScale marks
    // the height field and not just the lit image.
    return CBlur::GaussianBlur(m_pBlurMap, m_rBevelRadius * m_rScale, 0) ? kErrNone : kErrOutOfMemory;
}
