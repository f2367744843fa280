#pragma once
#include "base/gCArray.h"
#include <cstdint>

class CMutex;
struct CLayerNavs;

// One row of a stroke's coverage kept at its largest in the transit tiles
// of the navigators' cell map, for brushes that stamp coverage themselves.
// Tiles are made only where coverage is above 0; under a mask a pixel masked
// all but a little is left, and a partly masked one first saves its layer
// tile once (under the tool mutex) for the mask merge.
class CTransitRow {
public:
    CTransitRow(CLayerNavs* pNavs, CMutex& toolMutex) : m_pNavs(pNavs), m_Mutex(toolMutex) {}

    // Clears the record of saved tiles: once per stamp. 0 or 5.
    int Begin();
    // Coverage row[0 .. right - left) at columns left.. of row y. With
    // fSpanOnly nothing is written. first and last get the columns that grew
    // (span only: that are covered); last < first when none. 0, or 5 when a
    // tile could not be had.
    int Write(uint16_t* row, int32_t left, int32_t right, int32_t y, bool fSpanOnly, int32_t& first, int32_t& last);
    // Amounts row[0 .. right - left) (0..65536) laid over row y's coverage:
    // c grows by (65535 - c) x amount / 65536, so it nears 65535 and never
    // passes it. first and last as for Write, counting only columns that
    // grew to nMark or more.
    int Add(uint32_t* row, int32_t left, int32_t right, int32_t y, int32_t& first, int32_t& last, uint32_t nMark = 0);
    // As Add, with proc(dst, src, n, first, last, pUser) laying each tile's
    // run of the row in place of that growth.
    using RowProc = void (*)(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                             const void* pUser);
    int AddWith(uint32_t* row, int32_t left, int32_t right, int32_t y, int32_t& first, int32_t& last, RowProc proc,
                const void* pUser);

private:
    bool MaskAllows(int32_t x, int32_t y);
    // The tiles under row y from left to right: lay(src, dst, n, lo, hi)
    // combines each tile's run, after the mask has zeroed what it holds back.
    template <class TValue, class TLay>
    int Lay(TValue* row, int32_t left, int32_t right, int32_t y, int32_t& first, int32_t& last, TLay lay);

    CLayerNavs* m_pNavs;
    CMutex& m_Mutex;
    gCArray<uint8_t> m_aSaved;
};
