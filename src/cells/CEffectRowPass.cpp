#include "cells/CEffectRowPass.h"

#include <algorithm>
#include <vector>

namespace {

// The rows of one pass; a pass opened while another runs on the thread (a
// merge compositing the background of a row) takes the next level.
struct SPassRows {
    std::vector<CPixel> m_aSource;
    std::vector<uint8_t> m_aHandled;
};

thread_local std::vector<SPassRows> t_aLevels;
thread_local size_t t_nDepth = 0;

} // namespace

CEffectRowPass::CEffectRowPass(const CLayerEffectRows& effects, const CLayerEffectRows::SRow& row)
    : m_Effects(effects), m_Row(row)
{
    if (t_aLevels.size() <= t_nDepth)
        t_aLevels.resize(t_nDepth + 1);
    SPassRows& rows = t_aLevels[t_nDepth++];
    const size_t n = size_t(std::max(row.m_nX1 - row.m_nX0 + 1, 1));
    if (rows.m_aSource.size() < n) {
        rows.m_aSource.resize(n);
        rows.m_aHandled.resize(n);
    }
    std::fill_n(rows.m_aSource.begin(), n, CPixel(0));
    m_pSource = rows.m_aSource.data();
    m_pHandled = rows.m_aHandled.data();
}

CEffectRowPass::~CEffectRowPass()
{
    --t_nDepth;
}
