// The actions collection: the short script files the actions pane shows and
// plays, by category, in the application's and the user's actions folders.
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCollection.h"
#include "script/CScriptManager.h"
#include "ui/CUIScriptHost.h"
#include <sys/stat.h>

// Builds the collection on the first request and keeps it in m_pActions, so later calls return the
// same object; a failure at any step returns null and stores nothing, and the next call tries
// again. A manager can instead take a clone of another's collection. IsObjectAction is the filter
// handed to the collection, while IsObjectValid also asks the disk whether the path is a regular
// file.
CPV3ResourceCollection* CScriptManager::Actions()
{
    if (m_pActions)
        return m_pActions.get();
    gCFolderRef app, user;
    if (CPV3FileLocationManager::GetAppFolderForID(kLocationActions, &app, 1) ||
        CPV3FileLocationManager::GetUserFolderForID(kLocationActions, &user, 1))
        return nullptr;
    auto actions = std::make_unique<CPV3ResourceCollection>();
    actions->SetValidityProc(&CScriptManager::IsObjectAction);
    if (actions->SetupCollection(0, this, &app, &user, 0, kActionsPersistencyID) != kErrNone)
        return nullptr;
    m_pActions = std::move(actions);
    return m_pActions.get();
}

// The present collection is dropped first, so a source without one, or a failed clone, leaves this
// manager empty and the next Actions() sets one up from the folders.
int CScriptManager::CloneActionCollection(CScriptManager* from)
{
    m_pActions.reset();
    if (!from || !from->m_pActions)
        return kErrNone;
    auto actions = std::make_unique<CPV3ResourceCollection>();
    if (const int rc = actions->Clone(from->m_pActions.get()))
        return rc;
    m_pActions = std::move(actions);
    return kErrNone;
}

int CScriptManager::IsObjectAction(gCFile*, gCFRef* reference)
{
    return reference && CUIScriptHost::IsScriptFile(reference->FileReference()) ? 1 : 0;
}

int CScriptManager::IsObjectValid(gCFRef* reference)
{
    if (!reference || !CUIScriptHost::IsScriptFile(reference->FileReference()))
        return 0;
    struct stat info {};
    return ::stat(reference->FileReference().Utf8().c_str(), &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}
