// The fill tool's drag modes and its sources: the gradient or fill texture
// laid along the dragged line, and the current gradient and texture carried
// in the tool's data.
#include "tools/CFillTool.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "framework/ErrorReport.h"
#include "tools/CFillGradient.h"
#include "tools/CFillTexture.h"
#include "tools/CGradientTextureFill.h"
#include "tools/IFillSources.h"
#include <memory>

namespace {

// "The file is not an image the program can read."
constexpr uint32_t kStrNotAnImage = 3000000239u;

} // namespace

int CFillTool::GradientTextureFillCanvas(CLayerNavs* pNavs, gCRect& rect)
{
    IFillSources& sources = IFillSources::Current();
    // Held for the fill: the texture may be replaced meanwhile.
    const std::shared_ptr<const CFillTexture> texture = sources.CurrentTexture();
    SGradientFillSettings settings;
    settings.m_nFillMode = m_nFillMode;
    settings.m_nGradientType = m_nGradientType;
    settings.m_fReverseGradient = m_fReverseGradient;
    settings.m_fFlipTextureX = m_fFlipTextureX;
    settings.m_fFlipTextureY = m_fFlipTextureY;
    settings.m_fScaleTexture = m_fScaleTexture;
    settings.m_rTextureScale = m_rTextureScale;
    settings.m_nBlendMode = m_nStrokeBlendMode;
    settings.m_rOpacity = m_aStrokeBlendParams[0];
    settings.m_rMetallicity = CurrentMetallicity();
    settings.m_pGradient = &sources.CurrentRamp();
    settings.m_pTexture = texture.get();
    CGradientTextureFill fill(m_pCanvas, m_ToolMutex);
    fill.SetSettings(settings);
    return fill.GradientTextureFillCanvas(pNavs, m_tpPress, m_tpRelease, rect);
}

// A source's payload as one tagged block.
int CFillTool::SaveSourceBlock(gCStream& stream, uint32_t tag) const
{
    gCMemFile payload;
    const IFillSources& sources = IFillSources::Current();
    const int rc = tag == kTagGradient ? sources.SaveCurrentGradient(payload) : sources.SaveCurrentTexture(payload);
    if (rc)
        return rc;
    return gCPersistencyUtils::WritePersistencyBlock(&stream, int(tag), payload.Data(), int(payload.GetFilePos()));
}

// A payload that does not load leaves the current gradient or texture and
// the rest of the settings as they are.
void CFillTool::LoadSourceBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    IFillSources& sources = IFillSources::Current();
    if (tag == kTagGradient && sources.LoadCurrentGradient(stream, length) == kErrNone)
        m_fGradientUsed = 1;
    if (tag == kTagTexture && sources.LoadCurrentTexture(stream, length) == kErrNone)
        m_fTextureUsed = 1;
}

// A file that is not an image is refused with a notice, and the current
// texture stays; a file that cannot be opened or read gives its error.
int CFillTool::LoadTextureFile(gCFRef* pRef)
{
    gCFile file;
    if (const int rc = file.Open(pRef, kOpenReadOnly))
        return rc;
    auto texture = std::make_shared<CFillTexture>();
    const int rc = texture->SetImageFile(file);
    if (rc == kErrBadParam) {
        ReportError(kErrBadParam, AppString(kStrNotAnImage));
        return kErrNone;
    }
    if (rc)
        return rc;
    IFillSources::Current().SetCurrentTexture(texture);
    return kErrNone;
}
