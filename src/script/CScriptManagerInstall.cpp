// The script layer's place in the program: each document's script manager,
// and the playing of script files that the user interface asks for.
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "script/CPV3ScriptPlayer.h"
#include "script/CPV3ScriptRecorder.h"
#include "script/CPV6ActionRecorderPane.h"
#include "script/CPV6ActionsPane.h"
#include "script/CScriptClickHook.h"
#include "script/CScriptManager.h"
#include "script/CScriptPanesFactory.h"
#include "script/CScriptTextLayerHost.h"
#include "ui/CUIScriptHost.h"
#include "ui/ZER3AVAzoride.h"

namespace {

class CScriptUIHost : public CUIScriptHost {
public:
    int PlayScript(const gCString& path) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        if (!document)
            return kErrInvalidObject;
        // A fresh manager reads the script's header first.
        auto manager = std::make_unique<CScriptManager>();
        if (const int rc = manager->LoadScript(0, 0, &path))
            return rc;
        const uint32_t flags = manager->Header().nFeatureFlags;
        if (flags > 1)
            return ShowPlayer(std::move(manager));
        // An action plays at once in the painting as it is.
        if (flags == 1)
            manager->SetScaleToPainting(1);
        CScriptManager* loaded = manager.get();
        document->SetScriptManager(std::move(manager));
        return loaded->Play(1);
    }

    int ToggleRecording() override
    {
        CScriptManager* manager = CScriptManager::Active();
        if (!manager)
            return kErrInvalidObject;
        if (IsRecording()) {
            const int rc = manager->Stop();
            // A cancelled choice of file keeps the recording, paused.
            return rc == kErrHandled || rc == kErrCancelled ? int(kErrNone) : rc;
        }
        // The start-recording pane explains the recording and starts it.
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        return ui ? ui->ShowPanel(CPV3ScriptRecorder::kPanelID, 0, nullptr, 0, 1, nullptr) : int(kErrNotImplemented);
    }

    bool CanRecordAction() const override
    {
        const CScriptManager* manager = CScriptManager::Active();
        return manager && CPV6ActionsPane::ActiveInState(int32_t(manager->State()));
    }

    int RecordNewAction() override
    {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui || !CanRecordAction())
            return kErrNone;
        return ui->ShowPanel(CPV6ActionRecorderPane::kPanelID, 0, nullptr, 0, 1, nullptr);
    }

private:
    // The script player shows the script and plays it in a new painting when the user says so.
    static int ShowPlayer(std::unique_ptr<CScriptManager> manager)
    {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui)
            return kErrNotImplemented;
        CScriptPanesFactory::HandOverPlayerScript(std::move(manager));
        const int rc = ui->ShowPanel(CPV3ScriptPlayer::kPanelID, 0, nullptr, 0, 1, nullptr);
        CScriptPanesFactory::HandOverPlayerScript(nullptr);
        return rc;
    }

public:
    bool IsRecording() const override
    {
        const CScriptManager* manager = CScriptManager::Active();
        return manager && (manager->State() == CScriptManager::eScriptRecording ||
                           manager->State() == CScriptManager::eScriptRecordPaused);
    }
};

} // namespace

CScriptManager* CScriptManager::Active()
{
    CDocument* document = CDocumentManager::RegisteredActive();
    return document ? dynamic_cast<CScriptManager*>(document->ScriptManager()) : nullptr;
}

void CScriptManager::InstallLayer()
{
    static CScriptPanesFactory panes(ZER3AVAzoride::PanelFactory());
    ZER3AVAzoride::SetPanelFactory(&panes);
    CDocument::SetScriptMaker([]() -> std::unique_ptr<CDocumentScript> { return std::make_unique<CScriptManager>(); });
    static CScriptUIHost host;
    CUIScriptHost::Install(&host);
    static CScriptTextLayerHost textLayers(&CScriptManager::Active);
    CTextLayerScript::Install(&textLayers);
    static CScriptClickHook clicks;
    CCanvasPressHook::Install(&clicks);
}
