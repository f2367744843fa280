// A script file's bytes played headless on a bus that nobody listens to:
// the header read, then a few heartbeats of small line budgets, so that
// every input ends in bounded time whatever loops, calls or nesting it holds.
#include "FuzzSupport.h"
#include "framework/gCCmdTarget.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

namespace {

// The interpreter's messages are dropped rather than shown.
void Drop(const gCString&, const gCString&) {}
void DropError(int, const gCString&) {}
constexpr CScriptMessages::Sink kSilent{&Drop, &DropError};

// Takes the data sent on the user-interface bus.
class CQuietBus : public gCCmdTarget {
public:
    int ProcessData(int, const void*, int64_t, int) override { return 0; }
};

constexpr int kHeartbeats = 4;
constexpr int64_t kLinesPerStep = 2000, kLinesPerValueFunction = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietBus bus;
    gCCmdTarget::SetUIModule(&bus);
    CScriptMessages::SetSink(&kSilent);
    CScriptManager manager;
    manager.SetLineBudgets(kLinesPerStep, kLinesPerValueFunction);
    if (manager.LoadScriptBytes(data, size, ScriptString(u"fuzz.pvscript")) == 0 && manager.Play(0) == 0)
        for (int beat = 0; beat < kHeartbeats && manager.State() == CScriptManager::eScriptPlaying; ++beat)
            manager.Heartbeat();
    manager.Reset();
    CScriptMessages::SetSink(nullptr);
    gCCmdTarget::SetUIModule(nullptr);
    return 0;
}
