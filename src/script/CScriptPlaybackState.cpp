// What playback shows and keeps beside the running script: the saved
// playback transforms, the script's colour made the program's, the progress
// through the file and the time left before the next event.
#include "base/ErrorCodes.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptSource.h"
#include <algorithm>

namespace {

constexpr int kDataPrimaryPoint = int(0xFF001192);
constexpr int kDataPrimaryRGB = int(0xFF001193);
constexpr int kDataMetallic = int(0xFF001081);
// The progress stays below this until the file's last units.
constexpr double kMostBeforeEnd = 0.99;
constexpr int64_t kEndUnits = 10;

} // namespace

SScriptTransform& CScriptManager::TransformState()
{
    return m_pEvents->transform;
}

std::vector<SScriptTransform>& CScriptManager::TransformStack()
{
    return m_pEvents->aTransformStack;
}

void CScriptManager::PushTransformState()
{
    // Stores a copy; the current state stays in force until something changes it.
    m_pEvents->aTransformStack.push_back(m_pEvents->transform);
}

int CScriptManager::PopTransformState()
{
    std::vector<SScriptTransform>& stack = m_pEvents->aTransformStack;
    // A pop without a push is an error and leaves the current transform as it was.
    if (stack.empty())
        return kErrBadParam;
    m_pEvents->transform = stack.back();
    stack.pop_back();
    // The restored state brings its own colour, so the program's colour has to follow it.
    return SetPictovaColours(0);
}

// Sends the state's colour and metallic value unless both already match exactly; force sends them
// regardless. When either value cannot be read, known is false and they are sent too.
int CScriptManager::SetPictovaColours(int force)
{
    const SScriptTransform& state = m_pEvents->transform;
    float rgb[3] = {};
    float metallic = 0;
    const bool known = GetBackboneData(kDataPrimaryRGB, rgb, sizeof rgb) == 0 &&
                       GetBackboneData(kDataMetallic, &metallic, sizeof metallic) == 0;
    const CColourHi::CColourPoint& colour = state.cColour;
    if (!force && known && rgb[0] == colour.r && rgb[1] == colour.g && rgb[2] == colour.b && metallic == state.rMetallic)
        return kErrNone;
    CColourHi::CColourPoint sent = colour;
    float sentMetallic = state.rMetallic;
    m_fReplaySending = 1;
    (void)SetBackboneData(kDataPrimaryPoint, &sent, sizeof sent);
    (void)SetBackboneData(kDataMetallic, &sentMetallic, sizeof sentMetallic);
    m_fReplaySending = 0;
    return kErrNone;
}

float CScriptManager::PlaybackPosition() const
{
    const CScriptSource* file = m_FileState.pFile.get();
    if (!file || m_eState < eScriptPlaying)
        return 0;
    const int64_t length = file->Length(), position = m_FileState.nReadPos;
    // Also keeps the divisor below above zero.
    if (length <= m_nPlayStartPos)
        return 1;
    // Counted from where playing started, not from the file's beginning. With start 100 and length
    // 2100, position 2085 gives 0.9925, held at 0.99 as 15 units are left; position 2095 gives
    // 0.9975 unchanged.
    const double f = double(position - m_nPlayStartPos) / double(length - m_nPlayStartPos);
    return float(length - position < kEndUnits ? f : std::min(f, kMostBeforeEnd));
}

float CScriptManager::SecondsToNextEvent() const
{
    if (m_eState != eScriptPlaying || !m_fHonourWaits)
        return 0;
    // A pending wait of 2000 ms with a factor of 0.5 is 1000 ms; at 250 ms elapsed, 0.75 seconds
    // remain. Once elapsed reaches ScaledWait the answer is 0, not a negative time.
    const float wait = float(m_nPendingWaitMs) * m_rDelayFactor;
    const uint32_t elapsed = m_StepClock.ElapsedMilliSeconds();
    return elapsed < ScaledWait(m_nPendingWaitMs) ? (wait - float(elapsed)) / 1000.0f : 0.0f;
}
