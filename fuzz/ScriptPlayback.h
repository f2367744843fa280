#pragma once
// What the script targets share: a script's bytes played headless, its
// messages dropped and questions answered yes, on buses that take every
// datum and answer none, over a few heartbeats of small line budgets so that
// every input ends in bounded time whatever loops, calls or nesting it holds.
// The built-ins run too: files in a sandbox of the scratch folder (the
// user's folders point there as well), input boxes closed at once with OK;
// note boxes are passed over.
#include "FuzzSupport.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformFileOps.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include "script/CScriptUI.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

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

// The sandbox the file built-ins reach, emptied before each input.
inline const std::string& ScriptSandbox()
{
    static const std::string folder = [] {
        const std::string root = ScratchFolder();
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

// With a backbone given it answers in place of the quiet one (a painting
// and a tool for the strokes to reach).
inline void PlayScriptBytes(const uint8_t* data, size_t size, int heartbeats, bool withBackbone,
                            gCCmdTarget* answering = nullptr)
{
    struct SQuietBus : gCCmdTarget {
        int ProcessData(int, const void*, int64_t, int) override { return 0; }
    };
    static SQuietBus ui, backbone;
    static CAnswerAtOnce answers;
    static constexpr CScriptMessages::Sink kSilent{[](const gCString&, const gCString&) {},
                                                   [](int, const gCString&) {},
                                                   [](const gCString&, const gCString&) { return 1; }};
    constexpr int64_t kLinesPerStep = 2000, kLinesPerValueFunction = 20000;
    gCCmdTarget::SetUIModule(&ui);
    if (withBackbone)
        gCCmdTarget::SetBackboneModule(answering ? answering : &backbone);
    CScriptMessages::SetSink(&kSilent);
    CScriptUI::Install(&answers);
    CScriptPaths::SetRoot(ScriptSandbox());
    {
        CScriptManager manager;
        manager.SetLineBudgets(kLinesPerStep, kLinesPerValueFunction);
        if (manager.LoadScriptBytes(data, size, ScriptString(u"fuzz.pvscript")) == 0 && manager.Play(0) == 0)
            for (int beat = 0; beat < heartbeats && manager.State() == CScriptManager::eScriptPlaying; ++beat)
                manager.Heartbeat();
        manager.Reset();
    }
    CScriptPaths::SetRoot({});
    CScriptUI::Install(nullptr);
    CScriptMessages::SetSink(nullptr);
    if (withBackbone)
        gCCmdTarget::SetBackboneModule(nullptr);
    gCCmdTarget::SetUIModule(nullptr);
}

} // namespace fuzz
