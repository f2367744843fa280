#pragma once
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidgetRecord.h"

// The widget record frame with a class's own chunk reader and holder: the
// same texts and codes as the base widget's, then the children.
template <class THolder, class TParse>
int CCoWidget::ReadRecord(gCFile* file, THolder& holder, TParse parse)
{
    const int rc = CWidgetRecord::ReadChunks(
        file, CWidgetRecord::kWidgetTexts, [&parse, &holder](int code, gCMemFile* stream) { return parse(code, stream, &holder); });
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

template <class TParse>
int CCoWidget::ReadRecord(gCFile* file, TParse parse)
{
    CWidgetDataHolder holder;
    return ReadRecord(file, holder, parse);
}
