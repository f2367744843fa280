// The palette knife's settings, property list and local data block, and
// the hand-over of its strokes to the blade or to the smudge engine.
#include "brushes/CPaletteKnifeNew.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/CBlendingProfile.h"

namespace {

// Stores the knife's settings and sends its strokes one of two ways, chosen by m_nBlendType. Types
// 0 and 1 run the framework's own stroke code, which the blade's head and cell methods serve;
// types 2 to 4 go to the smudge engine. Setting a value or loading a block successfully ends in
// SetupDerivedTool, so the head profile follows the stored type. The stroke methods test the type
// anew on each call, so it has to stay the same from StrokeStart to StrokeEnd for a stroke to stay
// in one engine.
int32_t Flag(float value) { return value != 0 ? 1 : 0; }

} // namespace

CPaletteKnifeNew::CPaletteKnifeNew() : CSmudgeNew(kType)
{
    ResetTool();
    InitializeTool();
}

// Zero, negatives and NaN fail the first test and give 0. Values from 4 up are cut before
// rounding, so a huge one never reaches the integer conversion. 2.6 gives 3.
int32_t CPaletteKnifeNew::KnifeTypeOf(float value)
{
    if (!(value > 0))
        return 0;
    return value >= 4 ? 4 : mixmath::Round(value);
}

// The blur and soft amounts are not set here, and a pending head rebuild is dropped before the
// base reset runs.
void CPaletteKnifeNew::ResetTool()
{
    m_nBlendType = 0;
    m_rMixEdge = 1.0f;
    m_rMixParticleSize = 0.5f;
    m_rMixParticleShape = 0;
    m_rMixParticleFalloff = 0.5f;
    m_rMixTravel = 0.5f;
    m_rPaintLoad = 0;
    SetAutoClean(1);
    m_fLockedRotation = 0;
    m_rLockedAngle = 0;
    m_fRebuildHead = 0;
    CSmudgeNew::ResetTool();
}

// Slider values are stored as given, without a range check; LoadLocalToolData clamps on reading.
// An unknown id changes no setting and still returns kErrNone.
int CPaletteKnifeNew::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropBlurAmount: m_rBlurAmount = value; break;
    case kPropSoftAmount: m_rSoftAmount = value; break;
    case kPropMixEdge: m_rMixEdge = value; break;
    case kPropParticleSize: m_rMixParticleSize = value; break;
    case kPropParticleShape: m_rMixParticleShape = value; break;
    case kPropParticleFalloff: m_rMixParticleFalloff = value; break;
    case kPropTravel: m_rMixTravel = value; break;
    case kPropPaintLoad: m_rPaintLoad = value; break;
    case kPropLockedAngle: m_rLockedAngle = value; break;
    case kPropAutoClean: SetAutoClean(Flag(value)); break;
    case kPropRotationLock:
        m_fLockedRotation = Flag(value);
        // The locked angle is listed only while the lock is on, so the pane has to rebuild its
        // controls.
        SetUIData(kIdRebuildSettings, &id, sizeof id);
        break;
    case kPropKnifeType: {
        m_nBlendType = KnifeTypeOf(value);
        SetUIData(kIdRebuildSettings, &id, sizeof id);
        // Worked out after the new type is stored: types 2 and up report 1 even with auto-clean
        // off.
        const int32_t fCleanable = m_fAutoClean || m_nBlendType >= kBlendSoft ? 1 : 0;
        SetUIData(kIdAutoCleanState, &fCleanable, sizeof fCleanable);
        break;
    }
    default: break;
    }
    SetupDerivedTool();
    return kErrNone;
}

float CPaletteKnifeNew::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropKnifeType: return float(m_nBlendType);
    case kPropBlurAmount: return m_rBlurAmount;
    case kPropSoftAmount: return m_rSoftAmount;
    case kPropMixEdge: return m_rMixEdge;
    case kPropParticleSize: return m_rMixParticleSize;
    case kPropParticleShape: return m_rMixParticleShape;
    case kPropParticleFalloff: return m_rMixParticleFalloff;
    case kPropTravel: return m_rMixTravel;
    case kPropPaintLoad: return m_rPaintLoad;
    case kPropLockedAngle: return m_rLockedAngle;
    case kPropAutoClean: return m_fAutoClean ? 1.0f : 0.0f;
    case kPropRotationLock: return m_fLockedRotation ? 1.0f : 0.0f;
    default: return 0;
    }
}

int CPaletteKnifeNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    if (!list)
        return kErrNone;
    const auto add = [list](int id, int type) { AddPropertyToList(list, id, type); };
    const auto separator = [list] { AddPropertyToList(list, CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator); };
    AddPropertyToList(list, kPropKnifeType, CToolProperty::kCtlTabs, 5, kKnifeTypeNames, kKnifeTypePictures);
    add(int(kPropWeight), CToolProperty::kCtlSlider2);
    separator();
    switch (m_nBlendType) {
    case kBlendSoft: add(kPropSoftAmount, CToolProperty::kCtlSlider2); break;
    case kBlendBlur: add(kPropBlurAmount, CToolProperty::kCtlSlider2); break;
    case kBlendMixMaster:
        add(kPropMixEdge, CToolProperty::kCtlSlider2);
        separator();
        for (int id : {kPropParticleSize, kPropParticleShape, kPropParticleFalloff})
            add(id, CToolProperty::kCtlSlider2);
        separator();
        add(kPropTravel, CToolProperty::kCtlSlider2);
        break;
    default:
        add(kPropPaintLoad, CToolProperty::kCtlSlider2);
        add(kPropAutoClean, CToolProperty::kCtlToggle);
        separator();
        add(kPropRotationLock, CToolProperty::kCtlToggle);
        if (m_fLockedRotation)
            add(kPropLockedAngle, CToolProperty::kCtlAngle);
        break;
    }
    add(int(kPropSize), CToolProperty::kCtlHidden);
    return kErrNone;
}

int CPaletteKnifeNew::ProcessLocalData(int id, const void*, int64_t, int set)
{
    // The ids have their top bit set, so they are compared unsigned. A symmetry change matters to
    // type 1, whose one-sided profile is mirrored for odd copies; the flag puts the rebuild off
    // until the next segment is prepared.
    if (uint32_t(id) >= uint32_t(kIdSymmetryOn) && uint32_t(id) <= uint32_t(kIdSymmetryCount) && set &&
        m_nBlendType == 1)
        m_fRebuildHead = 1;
    return kErrNone;
}

// Twelve values of four bytes make the 48: type, eight reals, two flags, angle. LoadLocalToolData
// depends on this order.
int CPaletteKnifeNew::SaveLocalToolData(gCStream& stream)
{
    if (int rc = stream.WriteInt32(m_nBlendType))
        return rc;
    for (float v : {m_rBlurAmount, m_rSoftAmount, m_rMixEdge, m_rMixParticleSize, m_rMixParticleShape,
                    m_rMixParticleFalloff, m_rMixTravel, m_rPaintLoad})
        if (int rc = stream.WriteReal(v))
            return rc;
    for (int32_t flag : {m_fAutoClean, m_fLockedRotation})
        if (int rc = stream.WriteInt32(flag))
            return rc;
    return stream.WriteReal(m_rLockedAngle);
}

// A block may stop after the type, the blur amount, the soft amount, the five mix values or the
// last four, that is at 4, 8, 12, 32 or 48 bytes; settings past the end keep their values. A group
// once begun is read whole unless a read fails. On an error the values already read stay and the
// profile is not rebuilt.
int CPaletteKnifeNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    const auto more = [&] { return stream.GetFilePos() - start < nLength; };
    int32_t nType = 0;
    if (int rc = stream.ReadInt32(nType))
        return rc;
    // A negative type becomes 1, not 0, and one above 4 becomes 4.
    m_nBlendType = nType < 0 ? 1 : std::min(nType, 4);
    int rc = kErrNone;
    for (float* p : {&m_rBlurAmount, &m_rSoftAmount})
        if (!rc && more())
            rc = stream.ReadRealClampTo1(*p);
    if (!rc && more()) {
        for (float* p : {&m_rMixEdge, &m_rMixParticleSize, &m_rMixParticleShape, &m_rMixParticleFalloff, &m_rMixTravel})
            if (!rc)
                rc = stream.ReadRealClampTo1(*p);
    }
    if (!rc && more()) {
        rc = stream.ReadRealClampTo1(m_rPaintLoad);
        if (!rc)
            rc = stream.ReadFlagClamp(m_fAutoClean);
        if (!rc)
            rc = stream.ReadFlagClamp(m_fLockedRotation);
        if (!rc)
            rc = stream.ReadRealClampTo1(m_rLockedAngle);
    }
    if (rc)
        return rc;
    SetupDerivedTool();
    return kErrNone;
}

float CPaletteKnifeNew::ToolAdvance(float pixelSize)
{
    return Blade() ? pixelSize / 50 + 2 : CSmudgeNew::ToolAdvance(pixelSize);
}

float CPaletteKnifeNew::ToolPixelSize(const CTabletPoint& pt)
{
    if (!Blade())
        return CSmudgeNew::ToolPixelSize(pt);
    float a = std::clamp(m_rSize, 0.0f, 1.0f);
    // A positive effect scales the size up from zero with pressure, a negative one takes size
    // away: a = 0.5 at pressure 0.25 gives 0.125 for e = 1 and 0.375 for e = -1, or 18.5 and 47.5
    // pixels.
    if (const float e = InputEffect(kInputPressure, kPropSize); e > kNotDriven)
        a = e > 0 ? a * (pt.pressure * e) : a + a * (pt.pressure * e);
    return (SizeHighLimit() - SizeLowLimit()) * a + SizeLowLimit();
}

int CPaletteKnifeNew::StrokeStart(CLayerNavs* pNavs, gCRect& rect)
{
    return Blade() ? CToolBase::StrokeStart(pNavs, rect) : CSmudgeNew::StrokeStart(pNavs, rect);
}

int CPaletteKnifeNew::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    return Blade() ? CToolBase::StrokeMain(pNavs, rect) : CSmudgeNew::StrokeMain(pNavs, rect);
}

int CPaletteKnifeNew::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    return Blade() ? CToolBase::StrokeEnd(pNavs, rect) : CSmudgeNew::StrokeEnd(pNavs, rect);
}
