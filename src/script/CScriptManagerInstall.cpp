#include "documents/CDocument.h"
#include "script/CScriptManager.h"

void CScriptManager::InstallLayer()
{
    CDocument::SetScriptMaker([]() -> std::unique_ptr<CDocumentScript> { return std::make_unique<CScriptManager>(); });
}
