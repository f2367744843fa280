/*
 * Builds a fixed message about a missing key callback and shows it through the installed services,
 * if there are any.
 */
#include "base/gCDictionary.h"

#include "base/gCAppServices.h"

void gReportMissingDictionaryCallback()
{
    gCString message;
    gCString title;
    message.CopyString("gCDictionary::AddKey() called without a valid key return function set");
    title.CopyString("Message");
    if (gCAppServices* pServices = gCAppServices::Installed())
        pServices->ShowMessageBox(message, title);
}
