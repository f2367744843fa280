/*
 * Settles which file and index a text record is read from, and wraps a literal error detail in a
 * string for the error report.
 */
#include "text/TextResources.h"

#include "base/gCString.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"

void ChooseTextResourceFile(gCFile*& pFile, gCResourceIndex*& pIndex)
{
    CAppBase* app = CAppBase::m_pApp;
    // Any other file leaves both arguments as passed.
    if (app && (!pFile || pFile == &app->MainResourceFile())) {
        pFile = &app->MainResourceFile();
        pIndex = app->MainResourceIndex().GetCount() > 0 ? &app->MainResourceIndex() : nullptr;
    }
}

void ReportTextResourceError(int code, const char16_t* detail)
{
    gCString text;
    text = detail;
    ReportError(code, text);
}
