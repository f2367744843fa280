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

template <class T> void Assign(T& to, const T& from) { to = from; }
template <class T, size_t N> void Assign(T (&to)[N], const T (&from)[N]) { std::copy(from, from + N, to); }

// Hands each field of a stroke's continuing state to f, the tool's own first
// and the header's second, so that one list serves copying either way.
template <class Tool, class Header, class F> void PairStrokeState(Tool& t, Header& h, F f)
{
    f(t.m_aQueue, h.aQueue);
    f(t.m_ptCurrent, h.ptCurrent);
    f(t.m_ptPrevious, h.ptPrevious);
    f(t.m_ptSegStart, h.ptSegStart);
    f(t.m_aStartEdge, h.aStartEdge);
    f(t.m_ptStartDir, h.ptStartDir);
    f(t.m_ptStartPerp, h.ptStartPerp);
    f(t.m_aStartHead, h.aStartHead);
    f(t.m_aPrevPaperRange, h.aPrevPaperRange);
    f(t.m_ptSegEnd, h.ptSegEnd);
    f(t.m_aEndEdge, h.aEndEdge);
    f(t.m_ptEndDir, h.ptEndDir);
    f(t.m_ptEndPerp, h.ptEndPerp);
    f(t.m_aEndHead, h.aEndHead);
    f(t.m_aPaperRange, h.aPaperRange);
}

} // namespace

void CToolBase::SaveStrokeState(CStrokeHeaderInfo& h) const
{
    PairStrokeState(*this, h, [](const auto& own, auto& kept) { Assign(kept, own); });
}

void CToolBase::RestoreStrokeState(const CStrokeHeaderInfo& h)
{
    PairStrokeState(*this, h, [](auto& own, const auto& kept) { Assign(own, kept); });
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
