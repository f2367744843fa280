/*
 * Keeps two step strings for a stroke: Note fills one and Take empties it, while Follow loads the
 * other, which Skip and Expect read through m_nAt. Skip advances only on a match; Expect turns a
 * mismatch into Lose, after which Follow ignores new steps. Start comes first in each stroke, as
 * it clears both strings and the lost state.
 */
#include "tools/CStrokeTrail.h"

void CStrokeTrail::Start(bool recording)
{
    m_sNoted.clear();
    m_sPlan.clear();
    m_nAt = 0;
    m_fNoting = recording;
    m_fFollowing = false;
    m_fLost = false;
}

void CStrokeTrail::Note(char step)
{
    if (!m_fNoting)
        return;
    m_sNoted.push_back(step);
}

std::string CStrokeTrail::Take()
{
    std::string steps;
    steps.swap(m_sNoted);
    return steps;
}

void CStrokeTrail::Follow(std::string_view steps)
{
    if (m_fLost)
        return;
    // Steps of the former plan that were not yet taken are dropped.
    m_sPlan.assign(steps);
    m_nAt = 0;
    m_fFollowing = true;
}

void CStrokeTrail::Lose()
{
    m_fLost = m_fFollowing;
    m_fFollowing = false;
}

bool CStrokeTrail::WantsPoints() const
{
    return m_nAt < m_sPlan.size() && m_sPlan[m_nAt] != kNoSample;
}

bool CStrokeTrail::Skip(char step)
{
    if (!m_fFollowing || m_nAt >= m_sPlan.size() || m_sPlan[m_nAt] != step)
        return false;
    ++m_nAt;
    return true;
}

void CStrokeTrail::Expect(char step)
{
    if (m_fFollowing && !Skip(step))
        Lose();
}

bool CStrokeTrail::Valid(std::u16string_view steps)
{
    for (const char16_t unit : steps)
        if (std::u16string_view(u"psn.gq|").find(unit) == std::u16string_view::npos)
            return false;
    return true;
}
