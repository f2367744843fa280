#pragma once
#include <cstdint>
#include <memory>

class CFillGradient;
class CFillTexture;
class IFillRamp;
class gCStream;

// Where the fill finds the current gradient and the current fill texture.
// The gradient and collection services sit above the tools and implement
// this; until one is installed, an in-memory default serves (CFillSources).
class IFillSources {
public:
    virtual ~IFillSources() = default;

    virtual const CFillGradient& CurrentGradient() const = 0;
    // What gradient fills lay out: by default the current gradient. Taken
    // on the main thread for each fill, as the gradient stands then; the
    // fill's bands only read it.
    virtual const IFillRamp& CurrentRamp() const;
    virtual float GradientSmoothing() const;
    virtual void SetCurrentGradient(const CFillGradient& gradient) = 0;
    // The current gradient's smoothing amount (0..1).
    virtual void SetGradientSmoothing(float rAmount) = 0;
    // Null while there is no current fill texture.
    virtual std::shared_ptr<const CFillTexture> CurrentTexture() const = 0;
    virtual void SetCurrentTexture(std::shared_ptr<const CFillTexture> pTexture) = 0;

    // The current gradient and texture as the payloads of the fill tool's
    // blocks (CFillGradient and CFillTexture give their forms). A load
    // leaves the position after the payload and changes the current one
    // only when it succeeds: 0 or the reader's error.
    virtual int SaveCurrentGradient(gCStream& stream) const;
    virtual int LoadCurrentGradient(gCStream& stream, int64_t nLength);
    virtual int SaveCurrentTexture(gCStream& stream) const;
    virtual int LoadCurrentTexture(gCStream& stream, int64_t nLength);

    // The installed sources, or the in-memory default.
    static IFillSources& Current();
    // Installs the sources (null: the default again); the caller keeps them
    // alive while installed.
    static void Install(IFillSources* pSources);
};
