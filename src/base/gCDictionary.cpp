#include "base/gCDictionary.h"

#include "framework/ErrorReport.h"

void gReportMissingDictionaryCallback()
{
    gCString message;
    gCString title;
    message.CopyString("gCDictionary::AddKey() called without a valid key return function set");
    title.CopyString("Message");
    gMessageBox(message, title);
}
