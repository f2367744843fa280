// The crayon's settings, its settings list and its local data block.
#include "brushes/CCrayonNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushMaths.h"

// Keeps the crayon's settings and carries them between property ids, the settings list and the
// saved data block. Construction resets the values before it initialises the tool. Saving and
// loading share one field order, so a change to one must be matched in the other.
CCrayonNew::CCrayonNew() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void CCrayonNew::ResetTool()
{
    m_rSharpness = 0.5f;
    m_fChalkMode = 0;
    m_rNoiseAmount = 0;
    m_rNoiseSize = 0.5f;
    // No size from 0 to 1 equals -1, so the next CalcInputEffectsBeforeStrokeSegment rebuilds the
    // head profile.
    m_rProfileSize = -1.0f;
    CToolBase::ResetTool();
}

int CCrayonNew::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    // Any non-zero value is stored as 1: setting 0.3 reads back as 1.0.
    case kPropChalkMode: m_fChalkMode = value != 0 ? 1 : 0; break;
    case kPropSharpness: m_rSharpness = value; break;
    case kPropNoiseAmount: m_rNoiseAmount = value; break;
    case kPropNoiseSize: m_rNoiseSize = value; break;
    default: break;
    }
    return kErrNone;
}

float CCrayonNew::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropChalkMode: return m_fChalkMode ? 1.0f : 0.0f;
    case kPropSharpness: return m_rSharpness;
    case kPropNoiseAmount: return m_rNoiseAmount;
    case kPropNoiseSize: return m_rNoiseSize;
    default: return 0;
    }
}

int CCrayonNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    static constexpr brushmaths::SPropertyRow kRows[] = {
        {kPropChalkMode, CToolProperty::kCtlTabs, 2, kStyleNames},
        {int(kPropWeight), CToolProperty::kCtlSlider2},
        {kPropSharpness, CToolProperty::kCtlSlider2},
        {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
        {kPropNoiseAmount, CToolProperty::kCtlSlider2},
        {kPropNoiseSize, CToolProperty::kCtlSlider2},
        {int(kPropSize), CToolProperty::kCtlHidden},
    };
    return brushmaths::AddProperties(list, kRows);
}

int CCrayonNew::SaveLocalToolData(gCStream& stream)
{
    int rc = stream.WriteReal(m_rSharpness);
    // After the first failed write nothing more is written, and that error is returned.
    if (!rc)
        rc = stream.WriteInt32(m_fChalkMode);
    for (float v : {m_rNoiseAmount, m_rNoiseSize})
        if (!rc)
            rc = stream.WriteReal(v);
    return rc;
}

int CCrayonNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    // Measured from the position at entry, since the block may start anywhere in the stream. Of
    // the 16-byte block, a length of 8 covers sharpness and style, and the texture settings keep
    // their current values.
    const auto more = [&] { return stream.GetFilePos() - start < nLength; };
    int rc = stream.ReadRealClampTo1(m_rSharpness);
    if (!rc && more()) {
        // Read into a local so that a failed read leaves the style as it was.
        int chalk = m_fChalkMode;
        rc = stream.ReadFlagClamp(chalk);
        if (!rc)
            m_fChalkMode = chalk;
    }
    for (float* p : {&m_rNoiseAmount, &m_rNoiseSize})
        if (!rc && more())
            rc = stream.ReadRealClampTo1(*p);
    return rc;
}
