#pragma once
#include <memory>

#include "tools/CFillGradient.h"
#include "tools/CFillTexture.h"
#include "tools/IFillSources.h"

// The current gradient and fill texture kept in memory: what the fill uses
// when no gradient or collection service is installed (tests, headless use).
class CFillSources : public IFillSources {
public:
    const CFillGradient& CurrentGradient() const override { return m_Gradient; }
    void SetCurrentGradient(const CFillGradient& gradient) override { m_Gradient = gradient; }
    void SetGradientSmoothing(float rAmount) override { m_Gradient.SetSmoothing(rAmount); }
    std::shared_ptr<const CFillTexture> CurrentTexture() const override { return m_pTexture; }
    void SetCurrentTexture(std::shared_ptr<const CFillTexture> pTexture) override { m_pTexture = std::move(pTexture); }

private:
    CFillGradient m_Gradient;
    std::shared_ptr<const CFillTexture> m_pTexture;
};
