// A recorded session's bytes played headless: its event lines split and
// dispatched, its binary and stroke blocks read, with every data event sent
// to a backbone that takes it and answers no canvas and no tool, over a few
// heartbeats of small line budgets so that every input ends in bounded time.
#include "FuzzSupport.h"
#include "framework/gCCmdTarget.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

namespace {

void Drop(const gCString&, const gCString&) {}
void DropError(int, const gCString&) {}
constexpr CScriptMessages::Sink kSilent{&Drop, &DropError};

class CQuietBus : public gCCmdTarget {
public:
    int ProcessData(int, const void*, int64_t, int) override { return 0; }
};

constexpr int kHeartbeats = 8;
constexpr int64_t kLinesPerStep = 2000, kLinesPerValueFunction = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietBus ui, backbone;
    gCCmdTarget::SetUIModule(&ui);
    gCCmdTarget::SetBackboneModule(&backbone);
    CScriptMessages::SetSink(&kSilent);
    CScriptManager manager;
    manager.SetLineBudgets(kLinesPerStep, kLinesPerValueFunction);
    if (manager.LoadScriptBytes(data, size, ScriptString(u"events.pvscript")) == 0 && manager.Play(0) == 0)
        for (int beat = 0; beat < kHeartbeats && manager.State() == CScriptManager::eScriptPlaying; ++beat)
            manager.Heartbeat();
    manager.Reset();
    CScriptMessages::SetSink(nullptr);
    gCCmdTarget::SetBackboneModule(nullptr);
    gCCmdTarget::SetUIModule(nullptr);
    return 0;
}
