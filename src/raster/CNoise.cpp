/*
 * Keeps a noise's settings in step with the procedure pointers looked up from them. The type
 * setters store the type, mark the settings dirty and fetch the matching procedure, so a type
 * field written directly would leave its pointer stale. Assignment goes through the same setters.
 */
#include "raster/CNoise.h"

#include <cmath>

#include "raster/CNoiseKit.h"

CNoise::CNoise() : m_Gradient(CPixel(0xFF000000), CPixel(0xFFFFFFFF))
{
    m_Gradient.SetDirty();
    m_Gradient.SetGrey(1);
    SetNoiseType(ENoiseType::TurbulenceNoise);
    m_pBlendProc = BlendProc(EBlendType::BlendReplace);
    m_fDirty = 1;
    BuildTables();
}

CNoise& CNoise::operator=(const CNoise& other)
{
    if (this == &other)
        return *this;
    m_ptScale.y = other.m_ptScale.y;
    m_ptScale.x = NoiseKit::ClampScaleX(other.m_ptScale.x, other.m_ptScale.y);
    m_rAngle = other.m_rAngle;
    m_ptPan = other.m_ptPan;
    m_rBlendAmount = other.m_rBlendAmount;
    m_Gradient = other.m_Gradient;
    SetNoiseType(other.m_eNoiseType);
    SetBlendType(other.m_eBlendType);
    // Must follow SetBlendType, which for a random mask has just drawn a second type of its own.
    m_pSecondProc = other.m_pSecondProc;
    m_eSecondType = other.m_eSecondType;
    m_nSeed = other.m_nSeed;
    m_fActive = other.m_fActive;
    m_fDirty = 1;
    return *this;
}

void CNoise::SetNoiseType(ENoiseType eType)
{
    m_eNoiseType = eType;
    m_fDirty = 1;
    m_pNoiseProc = NoiseProc(eType);
}

void CNoise::SetBlendType(EBlendType eType)
{
    m_eBlendType = eType;
    m_fDirty = 1;
    m_pBlendProc = BlendProc(eType);
    if (eType != EBlendType::BlendRandomMask)
        return;
    m_rndRand.Step();
    const uint32_t nDraw = (m_rndRand.w0 ^ m_rndRand.w1) & 0xFFFF;
    const ENoiseType eMain = m_eNoiseType;
    // Scales the 16-bit draw to 0..37: 32768 gives 19, 65535 gives 37. SetNoiseType overwrites the
    // main type and procedure, hence the save and restore.
    SetNoiseType(ENoiseType((nDraw * kNoiseTypeCount) >> 16));
    m_pSecondProc = m_pNoiseProc;
    m_eSecondType = m_eNoiseType;
    SetNoiseType(eMain);
}

void CNoise::SetAngle(float rAngle, int fRotatePan, int, int)
{
    m_fDirty = 1;
    // Taken before m_rAngle changes, as the pan turns only by the difference: from 0.25 to 0.5,
    // pan (1, 0) becomes about (0, 1).
    const float rTurn = rAngle - m_rAngle;
    m_rAngle = rAngle;
    if (!fRotatePan)
        return;
    const float rRadians = 6.2831855f * rTurn;
    const float s = std::sin(rRadians);
    const float c = std::cos(rRadians);
    const gCRPoint pt = m_ptPan;
    m_ptPan = {c * pt.x - s * pt.y, s * pt.x + c * pt.y};
}
