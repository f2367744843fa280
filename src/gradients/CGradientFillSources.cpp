/*
 * Serves the fill's gradient and texture from the managers that CGradientParts gives, looked up
 * anew on each call, with m_Fallback answering when the manager concerned is null. Changes to the
 * gradient are built in a local CPVGradient and handed over whole through MakeCurrent, and
 * textures go the same way through their own manager. Loading looks at the payload's first word to
 * choose between the older and the present format, and both end in the same hand-over.
 */
#include "gradients/CGradientFillSources.h"

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "collections/CTextureFillManager.h"
#include "gradients/CGradientParts.h"
#include "tools/CFillTexture.h"

namespace {

// The first word of a payload, the position left as it was.
bool FirstWord(gCStream& stream, int64_t nLength, uint32_t& nWord)
{
    // The position is put back even after a failed read, so the loader chosen next starts at the
    // payload's first byte. With fewer than four bytes nothing is read and nWord is 0.
    const int64_t nAt = stream.GetFilePos();
    unsigned int v = 0;
    const bool fRead = nLength >= 4 && stream.ReadUint32(v) == kErrNone;
    stream.SetFilePos(nAt);
    nWord = v;
    return fRead;
}

int MakeCurrent(CGradientManager& manager, const CGradientManager::CPVGradient& gradient)
{
    // The manager is passed the address of this pointer, not of the gradient, hence the size of a
    // pointer with a count of 1.
    const CGradientManager::CPVGradient* pGradient = &gradient;
    return manager.ProcessData(CGradientManager::kIdCurrentGradient, &pGradient, sizeof pGradient, 1);
}

} // namespace

void CGradientFillSources::FromStops(const CFillGradient& stops, CGradientManager::CPVGradient& gradient)
{
    // Points are added to the lists below, so whatever the gradient held must go first.
    gradient.Reset();
    gradient.m_rSmooth = stops.Smoothing();
    for (const CFillGradient::SStop& s : stops.Stops()) {
        // Each stop splits in two: one at 0.25 with alpha 0.5 gives a colour point at 0.25 and an
        // alpha point at 0.25 with opacity 0.5. Midpoints keep their defaults.
        CGradientManager::CPVGradientPoint colour;
        colour.m_rPosition = s.m_rPosition;
        colour.m_nColourType = CGradientManager::CPVGradientPoint::kOwnColour;
        colour.m_aColour[0] = s.m_rRed, colour.m_aColour[1] = s.m_rGreen, colour.m_aColour[2] = s.m_rBlue;
        CGradientManager::CPVAlphaPoint alpha;
        alpha.m_rPosition = s.m_rPosition;
        alpha.m_rOpacity = s.m_rAlpha;
        gradient.m_aColourPoints.AddKey(colour);
        gradient.m_aAlphaPoints.AddKey(alpha);
    }
}

void CGradientFillSources::SetCurrentGradient(const CFillGradient& stops)
{
    CGradientManager* pManager = CGradientParts::Gradients();
    if (!pManager) {
        m_Fallback.SetCurrentGradient(stops);
        return;
    }
    CGradientManager::CPVGradient gradient;
    FromStops(stops, gradient);
    MakeCurrent(*pManager, gradient);
}

void CGradientFillSources::SetGradientSmoothing(float rAmount)
{
    CGradientManager* pManager = CGradientParts::Gradients();
    if (!pManager) {
        m_Fallback.SetGradientSmoothing(rAmount);
        return;
    }
    // Works on a copy, so that the new smoothing reaches the manager through MakeCurrent like any
    // other change.
    CGradientManager::CPVGradient gradient = pManager->CurrentGradient();
    gradient.m_rSmooth = ClampUnit(rAmount);
    MakeCurrent(*pManager, gradient);
}

const IFillRamp& CGradientFillSources::CurrentRamp() const
{
    const CGradientManager* pManager = CGradientParts::Gradients();
    if (!pManager)
        return m_Fallback.CurrentRamp();
    // Lays the lanes out again on each call, in the one m_Ramp that all callers share. Rows of
    // pixels read those lanes, so a changed gradient shows there only after another call, which
    // must not run while a thread still reads the ramp.
    m_Ramp.Take(pManager->CurrentGradient());
    return m_Ramp;
}

float CGradientFillSources::GradientSmoothing() const
{
    const CGradientManager* pManager = CGradientParts::Gradients();
    return pManager ? pManager->CurrentGradient().m_rSmooth : m_Fallback.GradientSmoothing();
}

std::shared_ptr<const CFillTexture> CGradientFillSources::CurrentTexture() const
{
    const CTextureFillManager* pManager = CGradientParts::Textures();
    return pManager ? pManager->Current().Fill() : m_Fallback.CurrentTexture();
}

void CGradientFillSources::SetCurrentTexture(std::shared_ptr<const CFillTexture> pTexture)
{
    CTextureFillManager* pManager = CGradientParts::Textures();
    if (!pManager) {
        m_Fallback.SetCurrentTexture(std::move(pTexture));
        return;
    }
    CTextureFillManager::CTexture texture;
    texture.SetFillTexture(std::move(pTexture));
    pManager->MakeCurrent(texture);
}

int CGradientFillSources::SaveCurrentGradient(gCStream& stream) const
{
    const CGradientManager* pManager = CGradientParts::Gradients();
    return pManager ? pManager->CurrentGradient().SaveGradient(stream) : m_Fallback.SaveCurrentGradient(stream);
}

int CGradientFillSources::LoadCurrentGradient(gCStream& stream, int64_t nLength)
{
    CGradientManager* pManager = CGradientParts::Gradients();
    if (!pManager)
        return m_Fallback.LoadCurrentGradient(stream, nLength);
    uint32_t nWord = 0;
    CGradientManager::CPVGradient gradient;
    int rc = kErrNone;
    // Settings of earlier releases hold a list of stops, whose first word
    // (its version, 1) no gradient block starts with.
    if (FirstWord(stream, nLength, nWord) && nWord == 1) {
        // Old stops are loaded in their own form and then converted, so both formats leave a
        // CPVGradient for the hand-over.
        CFillGradient stops;
        if ((rc = stops.Load(stream, nLength)) == kErrNone)
            FromStops(stops, gradient);
    } else
        rc = gradient.LoadGradient(stream, nLength);
    // A failed load returns before the hand-over, leaving the manager's current gradient as it
    // was.
    return rc ? rc : MakeCurrent(*pManager, gradient);
}

int CGradientFillSources::SaveCurrentTexture(gCStream& stream) const
{
    const CTextureFillManager* pManager = CGradientParts::Textures();
    return pManager ? pManager->Current().SaveTexture(stream) : m_Fallback.SaveCurrentTexture(stream);
}

int CGradientFillSources::LoadCurrentTexture(gCStream& stream, int64_t nLength)
{
    CTextureFillManager* pManager = CGradientParts::Textures();
    if (!pManager)
        return m_Fallback.LoadCurrentTexture(stream, nLength);
    uint32_t nWord = 0;
    CTextureFillManager::CTexture texture;
    int rc = kErrNone;
    // Settings of earlier releases hold the image file alone.
    if (nLength > 0 && (!FirstWord(stream, nLength, nWord) ||
                        (nWord != CTextureFillManager::kTagName && nWord != CTextureFillManager::kTagImage))) {
        // Reached when the payload is too short for a word or starts with neither tag: three bytes
        // are tried as an image, while an empty payload goes to LoadTexture.
        auto pFill = std::make_shared<CFillTexture>();
        if ((rc = pFill->Load(stream, nLength)) == kErrNone)
            texture.SetFillTexture(std::move(pFill));
    } else
        rc = texture.LoadTexture(stream, nLength);
    return rc ? rc : pManager->MakeCurrent(texture);
}
