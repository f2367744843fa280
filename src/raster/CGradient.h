#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCString.h"
#include "base/gFourCC.h"
#include "framework/gCResourceObject.h"
#include "base/CPixel.h"

class CImage;
class CImNav;
class gCFile;
class gCResourceIndex;
class gCStream;

// One colour stop of a gradient.
struct CGradientPoint {
    CPixel m_pxColour;        // colour with alpha
    float m_rPosition = 0.0f; // 0 at the start of the ramp, 1 at its end

    void SetPoint(CPixel pxColour, float rPosition)
    {
        m_pxColour = pxColour;
        m_rPosition = rPosition;
    }
    // Add the amount to one channel; the sum is kept within 0..255.
    void AdjustR(int nAmount) { Adjust(16, nAmount); }
    void AdjustG(int nAmount) { Adjust(8, nAmount); }
    void AdjustB(int nAmount) { Adjust(0, nAmount); }
    void AdjustA(int nAmount) { Adjust(24, nAmount); }

private:
    void Adjust(int nShift, int nAmount);
};

// A colour ramp: points at positions from 0 to 1, from which a 4097-entry
// colour table is built (entry i is the colour at i / 4095; entry 4096 stays
// 0 and is only ever read with weight 0). A grey gradient's entries hold a
// 16-bit grey value in bits 0..15 and the alpha in bits 24..31.
//
// Every change of the points, the grey flag or the interpolation marks the
// table dirty, and every lookup rebuilds it first; so a gradient is used
// from one thread at a time.
//
// Positions outside 0..1 (a last point at 1.5, positions read from a stream)
// are kept as they are, but cover the table entry of the nearest end: no
// position ever reaches past the table.
class CGradient : public gCResourceObject {
public:
    static constexpr uint32_t kType = gFourCC("grad");
    static constexpr int kTableSteps = 4095;   // entries 0..4095 carry the ramp
    static constexpr int kTableEntries = 4097;
    static constexpr uint32_t kStreamVersion = 1;
    enum EInterpolation : int32_t { kSmooth = -1, kLinear = 0, kSpline = 1 };

    // Points (start, 0.0) and (end, 1.0); linear, colour, dirty.
    CGradient(CPixel pxStart, CPixel pxEnd);
    ~CGradient() override = default;
    CGradient(const CGradient&) = delete;
    // Copies the points, the grey flag and the interpolation (not the table)
    // and marks the table dirty; when memory runs out the points stay as they were.
    CGradient& operator=(const CGradient& other);

    // --- Resources and streams ---
    // Loads the 'grad' record of that id or name from the file (null, or the
    // application's resource file: that file with its index), adding its
    // points to the present ones. kErrNone; kErrInvalidFile or kErrResourceNotFound from the record search; else
    // the codes of SetFromResData.
    virtual int GetFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
    virtual int GetFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
    // The stream form: 'grad', version 1, grey flag, interpolation, point
    // count, then (position, colour) pairs. kErrBadParam for another type or version
    // and for a count that is negative or more than the remaining bytes
    // hold; else the stream's code of a failed read. What was read so far stays.
    virtual int Read(gCStream* pStream);
    virtual int Write(gCStream* pStream);
    // Reads a record's data at the file's position: a count, then (colour,
    // position) pairs, each added with AddPoint. Failures are reported with
    // error kErrResourceRead: the read's code, or kErrResourceRead for a count the file cannot hold or
    // a point that cannot be added. Points added before a failure stay.
    virtual int SetFromResData(gCFile* pFile);

    // A new gradient (opaque black to opaque white) loaded by GetFromRes, or null.
    static CGradient* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
    static CGradient* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);

    // --- The table and lookups (each rebuilds a dirty table first) ---
    void Rebuild();
    // The colour of step i of n: the table entry i * 4096 / n for n up to
    // 2047, else interpolated between entries. Steps outside 0..n give the
    // colour of the nearest end; n below 1 gives entry 0.
    CPixel GetColourAtPoint(int i, int n);
    // The colour at a position, limited to 0..1 (NaN counts as 0).
    CPixel GetColourAtPoint(float rPosition);
    // The colour at a position in 1/256 table steps, limited to the last entry.
    CPixel GetInterpColour(uint32_t nPosition);
    // The 4097 entries, rebuilt first when dirty.
    const CPixel* Table();

    // Fills with the ramp, one colour per row (vertical) or per column; grey
    // gradients as opaque grey; with fChecker composited over a 4 x 4
    // checkerboard of white and 0xFFCCCCCC. kErrNone; kErrBadParam for an unlocked navigator;
    // the image form kErrOutOfMemory when the image cannot be locked.
    int FillGradientImage(CImNav& nav, int fVertical, int fChecker);
    int FillGradientImage(CImage* pImage, int fVertical, int fChecker);

    // --- Points ---
    // Position 0 replaces the first point's colour; 1 <= x < 2 makes the
    // last point (colour, x); otherwise the point at x takes the colour or
    // a new one is inserted before the first point past x. The index, or
    // -1 when nothing follows x (or there are no points).
    int AddPoint(CPixel pxColour, float rPosition);
    int AddPoint(CPixel pxColour, int i, int n) { return AddPoint(pxColour, StepPosition(i, n)); }
    // A point of the ramp's present colour with the given alpha (bits 0..7 of nAlpha).
    int AddAlphaPoint(int nAlpha, float rPosition);
    int AddAlphaPoint(int nAlpha, int i, int n) { return AddAlphaPoint(nAlpha, StepPosition(i, n)); }
    // A point of the given red, green and blue with the ramp's present alpha.
    int AddColourPoint(CPixel pxColour, float rPosition);
    int AddColourPoint(CPixel pxColour, int i, int n) { return AddColourPoint(pxColour, StepPosition(i, n)); }
    // A point of the ramp's present colour: the ramp looks the same.
    int AddNullPoint(float rPosition);
    int AddNullPoint(int i, int n) { return AddNullPoint(StepPosition(i, n)); }
    // The first point exactly at the position, or -1.
    int IsPointAtPos(float rPosition) const;
    int IsPointAtPos(int i, int n) const { return IsPointAtPos(StepPosition(i, n)); }
    int GetLastIndex() const { return m_aPoints.GetSize() - 1; }
    // The colour of the point at the index (limited to the list). kErrNone, or kErrBadParam
    // when there are no points.
    int SetColourAtIndex(int nIndex, CPixel pxColour);
    // Removes the point when the index lies in the list.
    void RemovePoint(int nIndex);
    // Removes the |last - first - 1| points after first. kErrNone, or kErrBadParam when first
    // is negative or they do not all lie in the list.
    int ClearPointsBetweenIndices(int nFirst, int nLast);

    int GetPointCount() const { return m_aPoints.GetSize(); }
    // The point at the index, limited to the list; there must be points.
    const CGradientPoint& GetPoint(int nIndex) const { return m_aPoints[nIndex]; }

    // --- Settings ---
    int IsGrey() const { return m_fGrey; }
    void SetGrey(int fGrey);
    int Interpolation() const { return m_nInterpolation; }
    void SetInterpolation(int nInterpolation);
    int IsDirty() const { return m_fDirty; }
    void SetDirty() { m_fDirty = 1; }

private:
    static float StepPosition(int i, int n) { return float(i) / float(n); }
    // The table entry a position covers, 0..4095.
    static int TableIndex(float rPosition);
    void RebuildIfDirty();
    // Entries d .. d + n - 1 from E toward l (F the colour after l).
    void FillSegment(int d, int n, CPixel pxE, CPixel pxL, CPixel pxF);
    CPixel Interpolate(CPixel pxE, CPixel pxL, CPixel pxF, int j, int n) const;
    // A point colour as the table holds it (the grey form in a grey gradient).
    CPixel TableForm(CPixel px) const;
    int Load(int nID, const gCString* pName, gCFile* pFile, gCResourceIndex* pIndex);
    int ReadStreamPoints(gCStream& stream);

    CPixel m_aTable[kTableEntries] = {};
    gCArray<CGradientPoint> m_aPoints;
    int32_t m_fDirty = 1;
    int32_t m_fGrey = 0;
    int32_t m_nInterpolation = kLinear;
};
