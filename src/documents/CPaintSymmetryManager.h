#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class gCStream;

// A document's paint symmetry settings, in the least form the document and
// its undo need until the symmetry subsystem keeps them: on or off, the
// kind, the number of segments and the centre as fractions of the canvas.
class CPaintSymmetryManager {
public:
    // The saved form: int32 on, int32 kind, int32 segments, two reals of centre.
    static constexpr int64_t kDataBytes = 20;

    // The settings as SaveData (stream, 1) writes them: 0 or the stream's code.
    int SaveData(gCStream& stream, int nMode) const;
    // Reads settings of the length from the stream: 0, or 16 when they are
    // too short or cannot be read, which leaves them as they were.
    int LoadData(gCStream& stream, int64_t nLength);
    // The centre, limited to the canvas.
    void SetSymmetryCentre(const gCRPoint& centre);

    int32_t On() const { return m_fOn; }
    int32_t Kind() const { return m_nKind; }
    int32_t Segments() const { return m_nSegments; }
    const gCRPoint& Centre() const { return m_ptCentre; }
    void SetOn(int32_t fOn) { m_fOn = fOn != 0; }
    void SetSegments(int32_t nSegments) { m_nSegments = nSegments < 1 ? 1 : nSegments; }

private:
    int32_t m_fOn = 0;
    int32_t m_nKind = 0;
    int32_t m_nSegments = 2;
    gCRPoint m_ptCentre{0.5f, 0.5f};
};
