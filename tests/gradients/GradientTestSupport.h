#pragma once
#include "PhotoshopGradientBytes.h"
#include "app/CColourHi.h"
#include "gradients/CGradientManager.h"

// Gradients built point by point, and a colour state that tests set.
namespace gradient_test {

using CPVGradient = CGradientManager::CPVGradient;

inline CColourHi& Colours()
{
    static CColourHi s_Colours;
    return s_Colours;
}

// Makes the gradients read the main and secondary colours from Colours()
// while it lives.
struct ScopedColours {
    ScopedColours(float r1, float g1, float b1, float r2, float g2, float b2)
    {
        Colours().m_cPrimary.SetRGB(r1, g1, b1);
        Colours().m_cSecondary.SetRGB(r2, g2, b2);
        CGradientManager::SetColourStateProc([]() -> const CColourHi& { return Colours(); });
    }
    ~ScopedColours() { CGradientManager::SetColourStateProc(nullptr); }
};

inline void AddColour(CPVGradient& g, float pos, float r, float gr, float b, float mid = 0.5f, int type = 0,
                      uint32_t id = 0)
{
    CGradientManager::CPVGradientPoint p;
    p.m_rPosition = pos;
    p.m_rMidpoint = mid;
    p.m_nColourType = type;
    p.m_aColour[0] = r, p.m_aColour[1] = gr, p.m_aColour[2] = b;
    p.m_nUniqueID = id;
    g.m_aColourPoints.AddKey(p);
}

inline void AddAlpha(CPVGradient& g, float pos, float opacity, float mid = 0.5f, uint32_t id = 0)
{
    CGradientManager::CPVAlphaPoint p;
    p.m_rPosition = pos;
    p.m_rMidpoint = mid;
    p.m_rOpacity = opacity;
    p.m_nUniqueID = id;
    g.m_aAlphaPoints.AddKey(p);
}

} // namespace gradient_test
