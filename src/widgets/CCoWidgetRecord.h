#pragma once
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidgetRecord.h"

// The widget record frame with a class's own chunk reader: the same texts
// and codes as the base widget's, then the children.
template <class TParse>
int CCoWidget::ReadRecord(gCFile* file, TParse parse)
{
    static const CWidgetRecord::STexts kTexts = {
        u"Error reading widget data block size.", u"Error setting widget memfile size",
        u"Error reading widget data block.",      u"Error rewinding widget data block.",
        u"Error reading widget data chunk type.", u"Error parsing widget data chunk type."};
    CWidgetDataHolder holder;
    const int rc = CWidgetRecord::ReadChunks(
        file, kTexts, [&parse, &holder](int code, gCMemFile* stream) { return parse(code, stream, &holder); });
    if (rc)
        return rc;
    if (const int built = ConstructHierarchy(&holder, file)) {
        gCString text;
        text = u"Error constructing widget hierarchy.";
        ReportError(kErrCreateObject, text);
        return built;
    }
    return kErrNone;
}
