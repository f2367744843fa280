/*
 * Keeps the ordered colour points of a gradient and moves them between memory, streams and
 * resource records. Edits change the point list or the settings and set the dirty flag; the colour
 * table is rebuilt later, when a lookup finds the flag set. Stream reading replaces the list as a
 * whole, while resource loading feeds its points through AddPoint into the list that is already
 * there. That is why a gradient starts with two end points: AddPoint needs a list that is not
 * empty.
 */
#include "raster/CGradient.h"

#include <algorithm>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCStream.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"

namespace {

// Bytes of one point in either stored form: a 32-bit colour and a float.
constexpr long long kPointBytes = 8;

void ReportReadError(const char* pText)
{
    gCString detail;
    detail.CopyString(pText);
    ReportError(kErrResourceRead, detail);
}

// A point count read from outside must fit in what is left of the data.
bool CountFits(int n, gCStream& stream)
{
    // Rejecting the count here keeps a damaged one from driving the read loop. With 20 bytes left,
    // 2 points fit and a count of 3 is refused.
    return n >= 0 && n <= (stream.Length() - stream.GetFilePos()) / kPointBytes;
}

} // namespace

void CGradientPoint::Adjust(int nShift, int nAmount)
{
    // The sum is limited before it is shifted back, or it would spill into the next channel: 250 +
    // 10 gives 255, and 5 - 10 gives 0.
    const int nSum = std::clamp(int(CPixel::ChannelAt(m_pxColour.m_nValue, nShift)) + nAmount, 0, 255);
    m_pxColour.m_nValue = (m_pxColour.m_nValue & ~(0xFFu << nShift)) | (uint32_t(nSum) << nShift);
}

CGradient::CGradient(CPixel pxStart, CPixel pxEnd) : gCResourceObject(kType)
{
    CGradientPoint point;
    point.SetPoint(pxStart, 0.0f);
    // Added directly, because AddPoint returns -1 on an empty list. The table needs no marking,
    // since the dirty flag starts at 1.
    m_aPoints.Add(point);
    point.SetPoint(pxEnd, 1.0f);
    m_aPoints.Add(point);
}

CGradient& CGradient::operator=(const CGradient& other)
{
    if (this != &other) {
        m_aPoints.Copy(other.m_aPoints);
        m_fGrey = other.m_fGrey;
        m_nInterpolation = other.m_nInterpolation;
        m_fDirty = 1;
    }
    return *this;
}

void CGradient::SetGrey(int fGrey)
{
    m_fGrey = fGrey;
    m_fDirty = 1;
}

void CGradient::SetInterpolation(int nInterpolation)
{
    m_nInterpolation = nInterpolation;
    m_fDirty = 1;
}

// --- Points ---

int CGradient::AddPoint(CPixel pxColour, float rPosition)
{
    m_fDirty = 1;
    const int nCount = m_aPoints.GetSize();
    if (nCount == 0)
        return -1;
    // The first point is also moved to 0.0 if it lay elsewhere, so no second point appears in
    // front of it.
    if (rPosition == 0.0f) {
        m_aPoints[0].SetPoint(pxColour, 0.0f);
        return 0;
    }
    // Truncation accepts 1.0 up to just below 2.0. The last point is overwritten, position
    // included, so the list does not grow.
    if (TruncToInt(rPosition) == 1) {
        m_aPoints[nCount - 1].SetPoint(pxColour, rPosition);
        return nCount - 1;
    }
    // The search relies on ascending positions. With points at 0, 0.5 and 1, adding 0.25 stops at
    // index 1 and the point at 0.5 moves to index 2.
    for (int i = 0; i < nCount; ++i) {
        const float rAt = m_aPoints[i].m_rPosition;
        if (rAt == rPosition) {
            m_aPoints[i].m_pxColour = pxColour;
            return i;
        }
        if (rPosition < rAt) {
            CGradientPoint point;
            point.SetPoint(pxColour, rPosition);
            return m_aPoints.InsertAt(i, point) == kErrNone ? i : -1;
        }
    }
    return -1;
}

int CGradient::AddAlphaPoint(int nAlpha, float rPosition)
{
    // The lookup rebuilds a dirty table, so the colour reflects earlier edits; AddPoint then marks
    // the table dirty again.
    const uint32_t nColour = GetColourAtPoint(rPosition).m_nValue & 0xFFFFFF;
    return AddPoint(CPixel(nColour | (uint32_t(nAlpha) << 24)), rPosition);
}

int CGradient::AddColourPoint(CPixel pxColour, float rPosition)
{
    const uint32_t nAlpha = GetColourAtPoint(rPosition).m_nValue & 0xFF000000;
    return AddPoint(CPixel(nAlpha | (pxColour.m_nValue & 0xFFFFFF)), rPosition);
}

int CGradient::AddNullPoint(float rPosition)
{
    return AddPoint(GetColourAtPoint(rPosition), rPosition);
}

int CGradient::IsPointAtPos(float rPosition) const
{
    // The comparison is exact: a position made from the same i and n is found again, but 0.3333
    // does not match 1/3.
    for (int i = 0; i < m_aPoints.GetSize(); ++i)
        if (m_aPoints[i].m_rPosition == rPosition)
            return i;
    return -1;
}

int CGradient::SetColourAtIndex(int nIndex, CPixel pxColour)
{
    m_fDirty = 1;
    if (m_aPoints.GetSize() == 0)
        return kErrBadParam;
    m_aPoints[nIndex].m_pxColour = pxColour;
    return kErrNone;
}

void CGradient::RemovePoint(int nIndex)
{
    m_fDirty = 1;
    m_aPoints.RemoveAt(nIndex, 1);
}

int CGradient::ClearPointsBetweenIndices(int nFirst, int nLast)
{
    m_fDirty = 1;
    const int nCount = m_aPoints.GetSize();
    if (nFirst < 0 || nFirst + 1 >= nCount)
        return kErrBadParam;
    // Worked in 64 bits so that extreme indices cannot overflow. With first 1 and last 4, k is 2
    // and the points at 2 and 3 go.
    const long long k = std::llabs((long long)nLast - nFirst - 1);
    if (nFirst + k >= nCount)
        return kErrBadParam;
    m_aPoints.RemoveAt(nFirst + 1, int(k));
    return kErrNone;
}

// --- Streams ---

int CGradient::Write(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    // The first failing write skips the rest and its code is returned; what was already written
    // stays in the stream.
    int rc = pStream->WriteUint32(kType);
    if (!rc)
        rc = pStream->WriteUint32(kStreamVersion);
    if (!rc)
        rc = pStream->WriteFlag(m_fGrey);
    if (!rc)
        rc = pStream->WriteInt32(m_nInterpolation);
    if (!rc)
        rc = pStream->WriteInt32(m_aPoints.GetSize());
    for (int i = 0; !rc && i < m_aPoints.GetSize(); ++i) {
        rc = pStream->WriteReal(m_aPoints[i].m_rPosition);
        if (!rc)
            rc = pStream->WriteUint32(m_aPoints[i].m_pxColour.m_nValue);
    }
    return rc;
}

int CGradient::Read(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    unsigned int nType = 0;
    unsigned int nVersion = 0;
    int rc = pStream->ReadUint32(nType);
    if (!rc && nType != kType)
        return kErrBadParam;
    if (!rc)
        rc = pStream->ReadUint32(nVersion);
    if (!rc && nVersion != kStreamVersion)
        return kErrBadParam;
    if (!rc)
        rc = pStream->ReadFlag(m_fGrey);
    if (!rc)
        rc = pStream->ReadInt32(m_nInterpolation);
    // Set even after a failed read, because the grey flag or the interpolation may already have
    // changed. The earlier returns happen before either is touched.
    m_fDirty = 1;
    return rc ? rc : ReadStreamPoints(*pStream);
}

// The count and the points; the points read before a failure stay.
int CGradient::ReadStreamPoints(gCStream& stream)
{
    int n = 0;
    int rc = stream.ReadInt32(n);
    if (rc)
        return rc;
    // Checked before the list is cleared, so a bad count leaves the old points in place.
    if (!CountFits(n, stream))
        return kErrBadParam;
    m_aPoints.RemoveAll();
    // Points are appended in stream order without AddPoint, so they are neither sorted nor merged.
    for (int i = 0; i < n; ++i) {
        CGradientPoint point;
        if ((rc = stream.ReadReal(point.m_rPosition)) != 0 || (rc = stream.ReadUint32(point.m_pxColour.m_nValue)) != 0)
            return rc;
        if ((rc = m_aPoints.Add(point)) != 0)
            return rc;
    }
    return kErrNone;
}

// --- Resources ---

int CGradient::SetFromResData(gCFile* pFile)
{
    if (!pFile)
        return kErrInvalidFile;
    int n = 0;
    int rc = pFile->ReadInt32(n);
    if (!rc && !CountFits(n, *pFile))
        rc = kErrResourceRead;
    // A failed read and a count that does not fit share one message, but keep their own codes.
    if (rc) {
        ReportReadError("Error reading number of gradient items.");
        return rc;
    }
    for (int i = 0; i < n; ++i) {
        unsigned int nColour = 0;
        float rPosition = 0.0f;
        // Colour comes before position here, the reverse of the stream form.
        if ((rc = pFile->ReadUint32(nColour)) != 0) {
            ReportReadError("Error reading gradient point colour.");
            return rc;
        }
        if ((rc = pFile->ReadReal(rPosition)) != 0) {
            ReportReadError("Error reading gradient position.");
            return rc;
        }
        // Points at 0 and 1 overwrite the present ends and those between are inserted, so a record
        // with 0, 0.5 and 1 loaded into a new gradient gives three points.
        if (AddPoint(CPixel(nColour), rPosition) == -1) {
            ReportReadError("Error adding gradient point.");
            return kErrResourceRead;
        }
    }
    return kErrNone;
}

int CGradient::GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex)
{
    return Load(nID, nullptr, pFile, pIndex);
}

int CGradient::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex)
{
    return Load(0, &name, pFile, pIndex);
}

int CGradient::Load(int nID, const gCString* pName, gCFile* pFile, gCResourceIndex* pIndex)
{
    // The default file is chosen first, so the test below covers both a file passed in and the
    // application's own.
    ChooseMainResourceFile(pFile, pIndex);
    if (!pFile || !pFile->IsOpen())
        return kErrInvalidFile;
    // The search must come before SetFromResData, which reads from wherever the file stands.
    const int rc = FindBlock(int(kType), SResKey{nID, pName}, pFile, pIndex);
    return rc ? rc : SetFromResData(pFile);
}

namespace {

template <class TKey>
CGradient* CreateLoaded(const TKey& key, gCFile* pFile, gCResourceIndex* pIndex)
{
    auto* pGradient = new (std::nothrow) CGradient(CPixel(0xFF000000), CPixel(0xFFFFFFFF));
    // The key's type picks the id or the name form of GetFromRes. A failed load deletes the
    // object, so a partly filled gradient never reaches the caller, who owns the one returned.
    if (pGradient && pGradient->GetFromRes(key, pFile, pIndex)) {
        delete pGradient;
        pGradient = nullptr;
    }
    return pGradient;
}

} // namespace

CGradient* CGradient::CreateFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex)
{
    return CreateLoaded(nID, pFile, pIndex);
}

CGradient* CGradient::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex)
{
    return CreateLoaded(name, pFile, pIndex);
}
