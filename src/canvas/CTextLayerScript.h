#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class gCStream;

// What text layers need of the active painting's script recording. A text
// edit raises a pending mark; the recording writes the marked layer's text
// as one event before its next event of any kind (it asks the active text
// layer for it on the backbone), so that typing a word records once, not
// once per key. The script layer implements it and installs it; without
// one nothing is recorded.
class CTextLayerScript {
public:
    virtual ~CTextLayerScript() = default;
    // True while the active painting's script records (not while paused).
    virtual bool Recording() const = 0;
    // The pending mark: pending 1 with the layer index whose text changed,
    // or 0 with -1 to clear it.
    virtual void SetPendingTextLayer(int32_t pending, int32_t index) = 0;
    // Records the layer's text event: its index, its offset and rotation,
    // and its RTF as 16-bit units ending in a 0 unit. 0 or a write code.
    virtual int ScriptTextLayer(int32_t index, const gCRPoint& offset, float rotation, gCStream& rtf) = 0;
    // The text tool added a text layer at the index (the active one).
    virtual int ScriptTextLayerAutoAdd(int32_t index) = 0;

    static CTextLayerScript* Current() { return m_pCurrent; }
    // The installed one while it records, else null.
    static CTextLayerScript* WhileRecording() { return m_pCurrent && m_pCurrent->Recording() ? m_pCurrent : nullptr; }
    static void Install(CTextLayerScript* script) { m_pCurrent = script; }

private:
    static inline CTextLayerScript* m_pCurrent = nullptr;
};
