// A script file's bytes played headless on a bus that nobody listens to:
// the header read, then a few heartbeats of small line budgets, so that
// every input ends in bounded time whatever loops, calls or nesting it holds.
// The built-ins run too: files in a sandbox of the scratch folder (the
// user's folders point there as well), input boxes answered at once with
// OK and questions with yes; note boxes are passed over.
#include "FuzzSupport.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformFileOps.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include "script/CScriptUI.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The interpreter's messages are dropped rather than shown.
void Drop(const gCString&, const gCString&) {}
void DropError(int, const gCString&) {}
int Yes(const gCString&, const gCString&) { return 1; }
constexpr CScriptMessages::Sink kSilent{&Drop, &DropError, &Yes};

// Takes the data sent on the user-interface bus.
class CQuietBus : public gCCmdTarget {
public:
    int ProcessData(int, const void*, int64_t, int) override { return 0; }
};

// Every input box is closed with OK at once, its variables as they were;
// note boxes are not shown, so none holds its script.
class CAnswerAtOnce : public CScriptUI {
public:
    int InputBox(CScriptManager& manager, const gCString&, const std::vector<CScriptVarDef::CVariable*>&) override
    {
        return manager.ReturnFromInput(1);
    }
    void NoteBox(CScriptManager&, const CPV3BubbleAnnotationData&) override {}
    void DismissNoteBox(int32_t) override {}
    void Tooltip(const gCString&) override {}
    void CanvasHighlight(gCRPoint, float, CPixel) override {}
    void DismissCanvasHighlight() override {}
};

constexpr int kHeartbeats = 4;
constexpr int64_t kLinesPerStep = 2000, kLinesPerValueFunction = 20000;

// The sandbox the file built-ins reach, emptied before each input; the
// user's data and configuration folders point into the scratch folder.
const std::string& Sandbox()
{
    static const std::string folder = [] {
        const std::string root = fuzz::ScratchFolder();
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        platform::ReloadUserFolders();
        return root + "/script-sandbox";
    }();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietBus bus;
    static CAnswerAtOnce answers;
    gCCmdTarget::SetUIModule(&bus);
    CScriptMessages::SetSink(&kSilent);
    CScriptUI::Install(&answers);
    CScriptPaths::SetRoot(Sandbox());
    {
        CScriptManager manager;
        manager.SetLineBudgets(kLinesPerStep, kLinesPerValueFunction);
        if (manager.LoadScriptBytes(data, size, ScriptString(u"fuzz.pvscript")) == 0 && manager.Play(0) == 0)
            for (int beat = 0; beat < kHeartbeats && manager.State() == CScriptManager::eScriptPlaying; ++beat)
                manager.Heartbeat();
        manager.Reset();
    }
    CScriptPaths::SetRoot({});
    CScriptUI::Install(nullptr);
    CScriptMessages::SetSink(nullptr);
    gCCmdTarget::SetUIModule(nullptr);
    return 0;
}
