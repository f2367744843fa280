// A perspective set's own records: reading them (every value clamped, every
// length checked) and writing them back in the file's order.
#include "guides/CPerspectiveSet.h"
#include "base/ErrorCodes.h"
#include "documents/CDrawingAidSet.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using SRecord = CDrawingAidSet::SRecord;
// A child's header is a 4-byte tag followed by an 8-byte length.
constexpr size_t kHeader = 12;
constexpr float kReach = 100.0f;

// A value from the front of a payload; false when the payload is shorter.
template <class T> bool Take(const uint8_t* data, size_t n, size_t at, T& out)
{
    // The length counts from the start of data, not from at. On failure out keeps its value, which
    // is how the readers below keep their defaults; bytes beyond the value are ignored.
    if (n < at + sizeof out)
        return false;
    std::memcpy(&out, data + at, sizeof out);
    return true;
}

// NaN becomes lo.
float Clamp(float v, float lo, float hi)
{
    // std::clamp would hand a NaN straight back, since every comparison with it is false;
    // infinities do end up at the nearer bound.
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

bool TakePoint(const uint8_t* data, size_t n, size_t at, gCRPoint& p)
{
    float xy[2];
    if (!Take(data, n, at, xy))
        return false;
    p = {Clamp(xy[0], -kReach, kReach), Clamp(xy[1], -kReach, kReach)};
    return true;
}

// An index -1..3; anything else -1.
int32_t PointIndex(int32_t v)
{
    return v >= -1 && v <= 3 ? v : -1;
}

// Calls fn (tag, payload, length) for every child of a group's payload: 0,
// or 17 at the first child whose header or length does not fit.
template <class F> int ForEachChild(const uint8_t* data, size_t n, F fn)
{
    // Children follow one another without padding. With n = 20 and a first length of 8, the
    // payload starts at 12 and the walk ends exactly at 20. Children before a damaged one have
    // already gone to fn.
    size_t at = 0;
    while (at < n) {
        uint32_t tag = 0;
        int64_t length = 0;
        if (!Take(data, n, at, tag) || !Take(data, n, at + 4, length))
            return kErrInvalidFile;
        at += kHeader;
        // The header was just read in full, so n - at cannot wrap below zero. The sign is tested
        // first because a negative length would turn into a huge unsigned one.
        if (length < 0 || uint64_t(length) > n - at)
            return kErrInvalidFile;
        fn(tag, data + at, size_t(length));
        at += size_t(length);
    }
    return kErrNone;
}

// Whether every float of the payload is finite (a payload of whole floats).
bool FiniteFloats(const uint8_t* data, size_t n)
{
    if (n % sizeof(float))
        return false;
    for (size_t at = 0; at < n; at += sizeof(float)) {
        float f = 0;
        std::memcpy(&f, data + at, sizeof f);
        if (!std::isfinite(f))
            return false;
    }
    return true;
}

// Keeps integer records away from the float test: a second point of -1 has all its bits set, which
// read as a float is a NaN, and a sound wall would be refused.
bool IsFloatTag(uint32_t tag)
{
    switch (tag) {
    case CPerspectiveSet::kTagHorizon:
    case CPerspectiveSet::kTagLocation:
    case CPerspectiveSet::kTagBaseLine:
    case CPerspectiveSet::kTagProjection:
    case CPerspectiveSet::kTagExtent:
    case CPerspectiveSet::kTagLong:
    case CPerspectiveSet::kTagShort:
        return true;
    default:
        return false;
    }
}

bool AcceptableWall(const uint8_t* data, size_t n)
{
    // The walk cannot be stopped from inside the callback, so one bad child sets sound to false
    // and the && keeps it there for the rest.
    bool sound = true;
    size_t lines = 0;
    const int rc = ForEachChild(data, n, [&](uint32_t tag, const uint8_t* p, size_t len) {
        lines += tag == CPerspectiveSet::kTagLong || tag == CPerspectiveSet::kTagShort ? 1 : 0;
        sound = sound && (!IsFloatTag(tag) || FiniteFloats(p, len));
    });
    return rc == kErrNone && sound && lines <= 2 * CPerspectiveSet::kMaxLines;
}

bool AcceptablePoint(const uint8_t* data, size_t n)
{
    bool sound = true;
    size_t walls = 0;
    const int rc = ForEachChild(data, n, [&](uint32_t tag, const uint8_t* p, size_t len) {
        // Walls are groups of their own and are checked a level deeper. A tag that is neither a
        // wall nor a float record passes with only its length checked.
        if (tag == CPerspectiveSet::kTagWall)
            sound = sound && ++walls <= CPerspectiveSet::kMaxWalls && AcceptableWall(p, len);
        else
            sound = sound && (!IsFloatTag(tag) || FiniteFloats(p, len));
    });
    return rc == kErrNone && sound;
}

// Starts from the wall's defaults and overwrites what can be read. The walk's result is dropped on
// purpose of being lenient: children ahead of a damaged one still count. A repeated single value
// takes the last one, while lines accumulate up to the cap.
CPerspectiveSet::CPerspWall ReadWall(const uint8_t* data, size_t n)
{
    CPerspectiveSet::CPerspWall wall;
    (void)ForEachChild(data, n, [&wall](uint32_t tag, const uint8_t* p, size_t len) {
        int32_t i = 0;
        float f = 0;
        switch (tag) {
        case CPerspectiveSet::kTagBaseLine:
            if (TakePoint(p, len, 0, wall.p1))
                (void)TakePoint(p, len, 8, wall.p2);
            break;
        case CPerspectiveSet::kTagSecondVP:
            if (Take(p, len, 0, i))
                wall.nSecondVP = PointIndex(i);
            break;
        case CPerspectiveSet::kTagProjection:
            if (Take(p, len, 0, f))
                wall.rProjection = Clamp(f, 0, 1);
            break;
        case CPerspectiveSet::kTagExtent:
            if (Take(p, len, 0, f))
                wall.rExtent = Clamp(f, -1, 1);
            break;
        case CPerspectiveSet::kTagLong:
            if (Take(p, len, 0, f) && wall.aLong.size() < CPerspectiveSet::kMaxLines)
                wall.aLong.push_back(Clamp(f, 0, 1));
            break;
        case CPerspectiveSet::kTagShort:
            if (Take(p, len, 0, f) && wall.aShort.size() < CPerspectiveSet::kMaxLines)
                wall.aShort.push_back(Clamp(f, 0, 200));
            break;
        default:
            break;
        }
    });
    return wall;
}

// Record writers into a payload.
template <class T> void Put(std::vector<uint8_t>& out, const T& v)
{
    // Copies the value's bytes as they lie in memory, the same layout Take copies back, so T must
    // be a plain type without pointers or padding.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), bytes, bytes + sizeof v);
}

template <class T> void PutRecord(std::vector<uint8_t>& out, uint32_t tag, const T& v)
{
    Put(out, tag);
    // The length comes from the type of v, so passing another type changes the format. A float
    // gives 4 + 8 + 4 = 16 bytes.
    Put(out, int64_t(sizeof v));
    Put(out, v);
}

// The length goes in front of the children, so the caller has to build the whole payload before it
// is wrapped here.
void PutGroup(std::vector<uint8_t>& out, uint32_t tag, const std::vector<uint8_t>& payload)
{
    Put(out, tag);
    Put(out, int64_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

// Both ends as one 16-byte record: the readers take the first point at byte 0 and the second at
// byte 8.
struct SLine {
    float a[4];
};

SLine LineOf(gCRPoint p1, gCRPoint p2)
{
    return {{p1.x, p1.y, p2.x, p2.y}};
}

// A wall without lines takes 28 + 3 * 16 = 76 bytes, and each line adds 16. The mapping is not
// stored, so a wall that has been read back holds a default one.
std::vector<uint8_t> WallPayload(const CPerspectiveSet::CPerspWall& wall)
{
    std::vector<uint8_t> out;
    PutRecord(out, CPerspectiveSet::kTagBaseLine, LineOf(wall.p1, wall.p2));
    PutRecord(out, CPerspectiveSet::kTagSecondVP, wall.nSecondVP);
    PutRecord(out, CPerspectiveSet::kTagProjection, wall.rProjection);
    PutRecord(out, CPerspectiveSet::kTagExtent, wall.rExtent);
    for (float l : wall.aLong)
        PutRecord(out, CPerspectiveSet::kTagLong, l);
    for (float s : wall.aShort)
        PutRecord(out, CPerspectiveSet::kTagShort, s);
    return out;
}

// Only the value goes into the payload: a top-level record carries its tag in its own field,
// unlike the nested ones from PutRecord.
template <class T> SRecord Record(uint32_t tag, const T& v)
{
    SRecord record{tag, {}};
    Put(record.aPayload, v);
    return record;
}

} // namespace

// Unknown children are skipped, and walls past the cap are dropped rather than failing the point.
CPerspectiveSet::CVanishingPoint CPerspectiveSet::ReadPoint(const uint8_t* data, size_t n)
{
    CVanishingPoint point;
    (void)ForEachChild(data, n, [&point](uint32_t tag, const uint8_t* p, size_t len) {
        if (tag == kTagLocation)
            (void)TakePoint(p, len, 0, point.ptLocation);
        else if (tag == kTagWall && point.aWalls.size() < kMaxWalls)
            point.aWalls.push_back(ReadWall(p, len));
    });
    return point;
}

void CPerspectiveSet::Read(const CDrawingAidSet& set)
{
    *this = CPerspectiveSet{};
    for (const SRecord& record : set.Records()) {
        const uint8_t* p = record.aPayload.data();
        const size_t n = record.aPayload.size();
        int32_t v[2] = {};
        switch (record.nTag) {
        case kTagDivisions:
            // Both counts are taken together: a payload under 8 bytes leaves the default of 4 by
            // 4.
            if (Take(p, n, 0, v))
                m_ptDivisions = {std::clamp(v[0], 0, kMaxDivisions), std::clamp(v[1], 0, kMaxDivisions)};
            break;
        case kTagActiveVP:
            if (Take(p, n, 0, v[0]))
                m_nActiveVP = PointIndex(v[0]);
            break;
        case kTagActiveWall:
            if (Take(p, n, 0, v[0]))
                m_nActiveWall = v[0] >= -1 && v[0] <= 1000 ? v[0] : -1;
            break;
        case kTagToolMode:
            if (Take(p, n, 0, v[0]))
                m_nToolMode = std::clamp(v[0], 0, kLastToolMode);
            break;
        case kTagSketchSnap:
            if (Take(p, n, 0, v[0]))
                m_fSketchSnap = v[0] != 0;
            break;
        case kTagHorizon:
            if (TakePoint(p, n, 0, m_aHorizon[0]))
                (void)TakePoint(p, n, 8, m_aHorizon[1]);
            break;
        case kTagPoint:
            if (m_aPoints.size() < kMaxPoints)
                m_aPoints.push_back(ReadPoint(p, n));
            break;
        default:
            break;
        }
    }
    // A loaded pair names a wall, a point without an active wall (as a
    // deletion leaves it), or nothing.
    ValidateActive();
}

// Looks at the raw bytes, since the clamping in Read would hide a NaN or an excess count. At the
// top level only the horizon and the points hold floats.
bool CPerspectiveSet::Acceptable(const CDrawingAidSet& set)
{
    size_t points = 0;
    for (const SRecord& record : set.Records()) {
        const uint8_t* p = record.aPayload.data();
        const size_t n = record.aPayload.size();
        if (record.nTag == kTagPoint && (++points > kMaxPoints || !AcceptablePoint(p, n)))
            return false;
        if (record.nTag == kTagHorizon && !FiniteFloats(p, n))
            return false;
    }
    return std::isfinite(set.Opacity());
}

void CPerspectiveSet::Write(CDrawingAidSet& set) const
{
    std::vector<SRecord> records;
    // Two consecutive 32-bit integers, the shape Read takes back into its own array.
    const int32_t divisions[2] = {m_ptDivisions.x, m_ptDivisions.y};
    records.push_back(Record(kTagDivisions, divisions));
    records.push_back(Record(kTagActiveVP, m_nActiveVP));
    records.push_back(Record(kTagActiveWall, m_nActiveWall));
    records.push_back(Record(kTagToolMode, m_nToolMode));
    records.push_back(Record(kTagSketchSnap, m_fSketchSnap));
    records.push_back(Record(kTagHorizon, LineOf(m_aHorizon[0], m_aHorizon[1])));
    for (const CVanishingPoint& point : m_aPoints) {
        SRecord record{kTagPoint, {}};
        PutRecord(record.aPayload, kTagLocation, point.ptLocation);
        for (const CPerspWall& wall : point.aWalls)
            PutGroup(record.aPayload, kTagWall, WallPayload(wall));
        records.push_back(std::move(record));
    }
    set.SetRecords(std::move(records));
}

void CPerspectiveSet::ValidateActive()
{
    // The pair stands or falls together: with three walls on point 1, the pair (1, 5) becomes (-1,
    // -1), while (1, -1) stays.
    if (!ValidPoint(m_nActiveVP) || (m_nActiveWall != -1 && !ValidWall(m_nActiveVP, m_nActiveWall)))
        m_nActiveVP = m_nActiveWall = -1;
}

bool CPerspectiveSet::AdvanceActiveWall(bool backwards)
{
    const auto points = int32_t(m_aPoints.size());
    if (points == 0)
        return false;
    const auto walls = [this](int32_t vp) { return int32_t(m_aPoints[size_t(vp)].aWalls.size()); };
    if (!ValidPoint(m_nActiveVP)) {
        m_nActiveVP = 0;
        m_nActiveWall = walls(0) ? 0 : -1;
        return true;
    }
    // With 2, 0 and 1 walls on three points, going forward from (0, 1) gives (1, -1), (2, 0), then
    // (0, 0). A wall of -1 needs no case of its own, as adding one gives the first wall.
    if (!backwards && m_nActiveWall + 1 < walls(m_nActiveVP)) {
        ++m_nActiveWall;
    } else if (!backwards) {
        m_nActiveVP = (m_nActiveVP + 1) % points;
        m_nActiveWall = walls(m_nActiveVP) ? 0 : -1;
    } else if (m_nActiveWall > 0) {
        --m_nActiveWall;
    } else {
        // The count is added before the remainder because -1 % points would be -1, not the last
        // point.
        m_nActiveVP = (m_nActiveVP + points - 1) % points;
        // On a point without walls this gives -1, the value for a point that is active as itself.
        m_nActiveWall = walls(m_nActiveVP) - 1;
    }
    return true;
}

CPerspectiveSet::CPerspWall* CPerspectiveSet::ActiveWall()
{
    // Points into the vectors, so adding or removing points or walls can leave the pointer
    // dangling.
    return ValidWall(m_nActiveVP, m_nActiveWall) ? &m_aPoints[size_t(m_nActiveVP)].aWalls[size_t(m_nActiveWall)]
                                                 : nullptr;
}

int32_t CPerspectiveSet::WallCount() const
{
    size_t n = 0;
    for (const CVanishingPoint& point : m_aPoints)
        n += point.aWalls.size();
    return int32_t(n);
}
