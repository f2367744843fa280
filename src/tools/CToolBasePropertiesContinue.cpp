// The tool base: the one store, shared by all tools, that carries a stroke's
// state across a paused script playback.
#include "tools/CToolBase.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>

namespace {

constexpr int64_t kScriptPlaying = 3;
constexpr int64_t kScriptPaused = 4;

struct SContinuation {
    CStrokeHeaderInfo state;
    bool fValid = false;
};

SContinuation& Store()
{
    static SContinuation store;
    return store;
}

} // namespace

void CToolBase::SaveStrokeState(CStrokeHeaderInfo& h) const
{
    std::copy(m_aQueue, m_aQueue + 3, h.aQueue);
    h.ptCurrent = m_ptCurrent;
    h.ptPrevious = m_ptPrevious;
    h.ptSegStart = m_ptSegStart;
    std::copy(m_aStartEdge, m_aStartEdge + 2, h.aStartEdge);
    h.ptStartDir = m_ptStartDir;
    h.ptStartPerp = m_ptStartPerp;
    std::copy(m_aStartHead, m_aStartHead + kHeadCells, h.aStartHead);
    std::copy(m_aPrevPaperRange, m_aPrevPaperRange + 2, h.aPrevPaperRange);
    h.ptSegEnd = m_ptSegEnd;
    std::copy(m_aEndEdge, m_aEndEdge + 2, h.aEndEdge);
    h.ptEndDir = m_ptEndDir;
    h.ptEndPerp = m_ptEndPerp;
    std::copy(m_aEndHead, m_aEndHead + kHeadCells, h.aEndHead);
    std::copy(m_aPaperRange, m_aPaperRange + 2, h.aPaperRange);
}

void CToolBase::RestoreStrokeState(const CStrokeHeaderInfo& h)
{
    std::copy(h.aQueue, h.aQueue + 3, m_aQueue);
    m_ptCurrent = h.ptCurrent;
    m_ptPrevious = h.ptPrevious;
    m_ptSegStart = h.ptSegStart;
    std::copy(h.aStartEdge, h.aStartEdge + 2, m_aStartEdge);
    m_ptStartDir = h.ptStartDir;
    m_ptStartPerp = h.ptStartPerp;
    std::copy(h.aStartHead, h.aStartHead + kHeadCells, m_aStartHead);
    std::copy(h.aPrevPaperRange, h.aPrevPaperRange + 2, m_aPrevPaperRange);
    m_ptSegEnd = h.ptSegEnd;
    std::copy(h.aEndEdge, h.aEndEdge + 2, m_aEndEdge);
    m_ptEndDir = h.ptEndDir;
    m_ptEndPerp = h.ptEndPerp;
    std::copy(h.aEndHead, h.aEndHead + kHeadCells, m_aEndHead);
    std::copy(h.aPaperRange, h.aPaperRange + 2, m_aPaperRange);
}

// A pause keeps the receiving tool's stroke; playing on restores it once;
// any other script state forgets it.
void CToolBase::ScriptStateChanged(int64_t state)
{
    SContinuation& store = Store();
    if (state == kScriptPaused) {
        SaveStrokeState(store.state);
        store.fValid = true;
        return;
    }
    if (state == kScriptPlaying && store.fValid)
        RestoreStrokeState(store.state);
    store.fValid = false;
}
