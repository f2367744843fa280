/*
 * Chooses between the installed sources and a built-in default, and builds the ramp, smoothing and
 * stream operations on the getters and setters that an implementation supplies. Saves write
 * whatever is current. Loads read into a fresh object and hand it to the setter after a successful
 * read, so a failed read leaves the current gradient or texture alone.
 */
#include "tools/IFillSources.h"

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "tools/CFillSources.h"

namespace {

IFillSources* s_pInstalled = nullptr;

} // namespace

IFillSources& IFillSources::Current()
{
    // Made on the first call and kept from then on: installing other sources and later passing
    // null brings back this same object with its state.
    static CFillSources s_Default;
    return s_pInstalled ? *s_pInstalled : s_Default;
}

void IFillSources::Install(IFillSources* pSources) { s_pInstalled = pSources; }

const IFillRamp& IFillSources::CurrentRamp() const { return CurrentGradient(); }

float IFillSources::GradientSmoothing() const { return CurrentGradient().Smoothing(); }

int IFillSources::SaveCurrentGradient(gCStream& stream) const { return CurrentGradient().Save(stream); }

int IFillSources::LoadCurrentGradient(gCStream& stream, int64_t nLength)
{
    CFillGradient gradient;
    const int nResult = gradient.Load(stream, nLength);
    if (nResult == kErrNone)
        SetCurrentGradient(gradient);
    return nResult;
}

int IFillSources::SaveCurrentTexture(gCStream& stream) const
{
    const std::shared_ptr<const CFillTexture> pTexture = CurrentTexture();
    // With no current texture nothing is written, and that counts as success.
    return pTexture ? pTexture->Save(stream) : kErrNone;
}

int IFillSources::LoadCurrentTexture(gCStream& stream, int64_t nLength)
{
    auto pTexture = std::make_shared<CFillTexture>();
    const int nResult = pTexture->Load(stream, nLength);
    // A read that succeeds but yields no image also keeps the current texture, and still returns
    // kErrNone.
    if (nResult == kErrNone && pTexture->Image())
        SetCurrentTexture(std::move(pTexture));
    return nResult;
}
