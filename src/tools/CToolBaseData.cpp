// The tool data block: the type, the base settings behind their length, the
// derived tool's local data behind its length, then the input effects.
#include "tools/CToolBase.h"
#include "base/gCStream.h"
#include "canvas/CLayerLoadContext.h"
#include <algorithm>

namespace {

constexpr float kMaxStoredSize = 50.0f;
// Stroke count, the one base field every block holds.
constexpr int32_t kMinBaseBytes = 4;

// Writes a 32-bit placeholder, lets write fill what follows, then puts the
// number of bytes it wrote into the placeholder.
template <class F> int WriteWithLength(gCStream& s, F write)
{
    const long long at = s.GetFilePos();
    int rc = s.WriteInt32(0);
    rc = rc ? rc : write();
    return rc ? rc : CToolDataEffects::FillLength(s, at, false);
}

// A length read from the block, refused when below least or past the
// stream's end.
int ReadLength(gCStream& s, int32_t& length, int32_t least)
{
    if (int rc = s.ReadInt32(length))
        return rc;
    return length < least || length > s.Length() - s.GetFilePos() ? kErrFileReadWrite : kErrNone;
}

float ClampWeight(float weight)
{
    return weight >= 0.0f ? std::min(weight, 1.0f) : 0.0f;
}

// The base fields after the stroke count are read only while the block
// holds them, so that an older, shorter block leaves the rest unchanged.
int LoadBaseFields(CToolBase& tool, gCStream& s, long long baseEnd, int fApplySize)
{
    int rc = s.ReadInt32(tool.m_nStrokeCount);
    const auto field = [&](auto read) {
        const bool held = !rc && s.GetFilePos() < baseEnd;
        rc = held ? read() : rc;
        return held && !rc;
    };
    float size = 0.5f;
    if (field([&] { return s.ReadRealClamp(size, 0.0f, kMaxStoredSize); }) && fApplySize)
        tool.m_rSize = size * CLayerLoadContext::m_rScriptLoadScale;
    field([&] { return s.ReadInt32(tool.m_fReversed); });
    field([&] { return s.ReadUint32(tool.m_nSmoothNoiseX); });
    field([&] { return s.ReadReal(tool.m_rWeight); });
    tool.m_rWeight = ClampWeight(tool.m_rWeight);
    field([&] { return s.ReadInt32(tool.m_fAutoClean); });
    tool.m_fAutoClean = tool.m_fAutoClean != 0;
    field([&] { return s.ReadReal(tool.m_rSmoothing); });
    return rc;
}

} // namespace

int CToolBase::SaveToolData(gCStream& s)
{
    int rc = s.WriteInt32(Type());
    rc = rc ? rc : WriteWithLength(s, [&] {
        int r = s.WriteInt32(m_nStrokeCount);
        r = r ? r : s.WriteReal(m_rSize);
        r = r ? r : s.WriteInt32(m_fReversed);
        r = r ? r : s.WriteUint32(m_nSmoothNoiseX);
        r = r ? r : s.WriteReal(m_rWeight);
        r = r ? r : s.WriteInt32(m_fAutoClean);
        return r ? r : s.WriteReal(m_rSmoothing);
    });
    rc = rc ? rc : WriteWithLength(s, [&] { return SaveLocalToolData(s); });
    gCArray<SToolDataEffect> pairs;
    rc = rc ? rc : InputEffectPairs(pairs);
    return rc ? rc : CToolDataEffects::Write(s, pairs);
}

int CToolBase::LoadToolData(gCStream& s, int fApplySize)
{
    int32_t type = 0;
    if (int rc = s.ReadInt32(type))
        return rc;
    if (type != Type())
        return kErrFileReadWrite;
    int32_t baseBytes = 0;
    if (int rc = ReadLength(s, baseBytes, kMinBaseBytes))
        return rc;
    const long long baseEnd = s.GetFilePos() + baseBytes;
    if (int rc = LoadBaseFields(*this, s, baseEnd, fApplySize))
        return rc;
    int32_t localBytes = 0;
    int rc = s.SetFilePos(baseEnd);
    rc = rc ? rc : ReadLength(s, localBytes, 0);
    const long long localEnd = s.GetFilePos() + localBytes;
    rc = rc || localBytes == 0 ? rc : LoadLocalToolData(s, localBytes);
    rc = rc ? rc : s.SetFilePos(localEnd);
    if (rc)
        return rc;
    SetupInputEffects();
    gCArray<SToolDataEffect> pairs;
    rc = CToolDataEffects::Read(s, pairs);
    for (int i = 0; i < pairs.GetSize(); ++i)
        LoadInputEffectAmount(pairs[i]);
    return rc;
}

int CToolBase::InputEffectPairs(gCArray<SToolDataEffect>& pairs) const
{
    for (uint32_t kind = 0; kind < uint32_t(kInputKinds); ++kind) {
        const gCArray<CStylusInputEffect>& list = m_aInputEffects[kind];
        for (int i = 0; i < list.GetSize(); ++i)
            if (const int rc = pairs.Add(SToolDataEffect{kind, list[i].nSetting, list[i].rAmount}))
                return rc;
    }
    return kErrNone;
}

void CToolBase::LoadInputEffectAmount(const SToolDataEffect& pair)
{
    if (pair.kind >= uint32_t(kInputKinds))
        return;
    gCArray<CStylusInputEffect>& list = m_aInputEffects[pair.kind];
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].nSetting == pair.id) {
            list[i].rAmount = pair.amount;
            return;
        }
}
