// The script layer's place in the program: each document's script manager,
// and the playing of script files that the user interface asks for.
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "script/CScriptManager.h"
#include "ui/CUIScriptHost.h"

namespace {

CDocument* ActiveDocument()
{
    CHFMBackbone* backbone = CHFMBackbone::Registered();
    auto* documents = backbone ? dynamic_cast<CDocumentManager*>(&backbone->Documents()) : nullptr;
    return documents ? documents->ActiveDocument() : nullptr;
}

class CScriptUIHost : public CUIScriptHost {
public:
    int PlayScript(const gCString& path) override
    {
        CDocument* document = ActiveDocument();
        if (!document)
            return kErrInvalidObject;
        // A fresh manager reads the script; it replaces the painting's own
        // once the script has loaded.
        auto manager = std::make_unique<CScriptManager>();
        if (const int rc = manager->LoadScript(0, 0, &path))
            return rc;
        CScriptManager* loaded = manager.get();
        document->SetScriptManager(std::move(manager));
        return loaded->Play(1);
    }

    bool IsRecording() const override
    {
        const CDocument* document = ActiveDocument();
        const auto* manager = document ? dynamic_cast<const CScriptManager*>(document->ScriptManager()) : nullptr;
        return manager && (manager->State() == CScriptManager::eScriptRecording ||
                           manager->State() == CScriptManager::eScriptRecordPaused);
    }
};

} // namespace

void CScriptManager::InstallLayer()
{
    CDocument::SetScriptMaker([]() -> std::unique_ptr<CDocumentScript> { return std::make_unique<CScriptManager>(); });
    static CScriptUIHost host;
    CUIScriptHost::Install(&host);
}
