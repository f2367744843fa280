// The least form of a document's paint symmetry settings.
#include "documents/CPaintSymmetryManager.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

namespace {

float Fraction(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.5f;
}

} // namespace

int CPaintSymmetryManager::SaveData(gCStream& stream, int nMode) const
{
    (void)nMode; // the undo and file forms are the same
    int rc = stream.WriteInt32(m_fOn);
    rc = rc ? rc : stream.WriteInt32(m_nKind);
    rc = rc ? rc : stream.WriteInt32(m_nSegments);
    rc = rc ? rc : stream.WriteReal(m_ptCentre.x);
    return rc ? rc : stream.WriteReal(m_ptCentre.y);
}

int CPaintSymmetryManager::LoadData(gCStream& stream, int64_t nLength)
{
    if (nLength < kDataBytes)
        return kErrFileReadWrite;
    int fOn = 0, nKind = 0, nSegments = 0;
    gCRPoint centre;
    int rc = stream.ReadInt32(fOn);
    rc = rc ? rc : stream.ReadInt32(nKind);
    rc = rc ? rc : stream.ReadInt32(nSegments);
    rc = rc ? rc : stream.ReadReal(centre.x);
    rc = rc ? rc : stream.ReadReal(centre.y);
    if (rc)
        return kErrFileReadWrite;
    m_fOn = fOn != 0;
    m_nKind = std::max(nKind, 0);
    SetSegments(nSegments);
    SetSymmetryCentre(centre);
    return kErrNone;
}

void CPaintSymmetryManager::SetSymmetryCentre(const gCRPoint& centre)
{
    m_ptCentre = gCRPoint{Fraction(centre.x), Fraction(centre.y)};
}
