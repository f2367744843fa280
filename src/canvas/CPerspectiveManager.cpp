/*
 * Keeps the active wall either kNoWall or a valid index into a list that only grows here, which
 * lets the projection be read and written without a further range check.
 */
#include "canvas/CPerspectiveManager.h"
#include <algorithm>

void CPerspectiveManager::SetEditMode(int32_t mode)
{
    m_nEditMode = std::clamp(mode, int32_t(0), kEditModeLast);
}

int32_t CPerspectiveManager::AddWall(float projection)
{
    m_aWalls.push_back(projection);
    return WallCount() - 1;
}

void CPerspectiveManager::SetActiveWall(int32_t wall)
{
    m_nActiveWall = wall >= 0 && wall < WallCount() ? wall : kNoWall;
}

float CPerspectiveManager::Projection() const
{
    return m_nActiveWall == kNoWall ? 0.0f : m_aWalls[size_t(m_nActiveWall)];
}

void CPerspectiveManager::SetProjection(float projection, int fRebuild)
{
    if (m_nActiveWall != kNoWall)
        m_aWalls[size_t(m_nActiveWall)] = projection;
    // The rebuild runs even when no active wall took the value.
    if (fRebuild)
        RebuildOverlay(0);
}
