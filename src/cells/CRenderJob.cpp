/*
 * Grows one render job's scratch rows and rotates them as the job moves on. Prepare must come
 * first: it sets the column count that PrepareGroup uses and makes the slots it indexes. Advance
 * shifts both rings by swapping vectors, copying no rows.
 */
#include "cells/CRenderJob.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/ErrorCodes.h"

namespace {

template <class T>
void Grow(std::vector<T>& v, size_t n)
{
    if (v.size() < n)
        v.resize(n);
}

} // namespace

int CRenderJob::Prepare(int32_t nWidth, int32_t nLayers)
{
    const size_t nColumns = size_t(std::max(nWidth, 0));
    const size_t nSlots = size_t(std::max(nLayers, 0));
    try {
        for (int i = 0; i < 3; ++i) {
            Grow(m_aHeight[i], nColumns);
            Grow(m_aGrain[i], nColumns);
        }
        Grow(m_aMaterial, nColumns);
        Grow(m_aColour, nColumns);
        // New slots start as empty rows; PrepareGroup gives them their pixels.
        Grow(m_aGroupRows, nSlots);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_nColumns = nColumns;
    m_aGroupParents.assign(nSlots, nullptr);
    m_aSavedMultipliers.assign(nSlots, 1.0f);
    return kErrNone;
}

int CRenderJob::PrepareGroup(int32_t nHeader)
{
    try {
        Grow(m_aGroupRows[size_t(nHeader)], m_nColumns);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

void CRenderJob::Advance()
{
    // Two swaps turn rows A, B, C into B, C, A, so a pointer taken earlier from Height(1) is now
    // Height(0).
    std::swap(m_aHeight[0], m_aHeight[1]);
    std::swap(m_aHeight[1], m_aHeight[2]);
    std::swap(m_aGrain[0], m_aGrain[1]);
    std::swap(m_aGrain[1], m_aGrain[2]);
}
