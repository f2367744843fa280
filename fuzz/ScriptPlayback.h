#pragma once
// What the script targets share: a script's bytes played headless, its
// messages dropped, on buses that take every datum and answer none, over a
// few heartbeats of small line budgets so that every input ends in bounded
// time whatever loops, calls or nesting it holds.
#include "framework/gCCmdTarget.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

namespace fuzz {

inline void PlayScriptBytes(const uint8_t* data, size_t size, int heartbeats, bool withBackbone)
{
    struct SQuietBus : gCCmdTarget {
        int ProcessData(int, const void*, int64_t, int) override { return 0; }
    };
    static SQuietBus ui, backbone;
    static constexpr CScriptMessages::Sink kSilent{[](const gCString&, const gCString&) {},
                                                   [](int, const gCString&) {}};
    constexpr int64_t kLinesPerStep = 2000, kLinesPerValueFunction = 20000;
    gCCmdTarget::SetUIModule(&ui);
    if (withBackbone)
        gCCmdTarget::SetBackboneModule(&backbone);
    CScriptMessages::SetSink(&kSilent);
    {
        CScriptManager manager;
        manager.SetLineBudgets(kLinesPerStep, kLinesPerValueFunction);
        if (manager.LoadScriptBytes(data, size, ScriptString(u"fuzz.pvscript")) == 0 && manager.Play(0) == 0)
            for (int beat = 0; beat < heartbeats && manager.State() == CScriptManager::eScriptPlaying; ++beat)
                manager.Heartbeat();
        manager.Reset();
    }
    CScriptMessages::SetSink(nullptr);
    if (withBackbone)
        gCCmdTarget::SetBackboneModule(nullptr);
    gCCmdTarget::SetUIModule(nullptr);
}

} // namespace fuzz
