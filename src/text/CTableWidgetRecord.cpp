#include "base/gFourCC.h"
#include "text/CTableWidget.h"
#include "widgets/CCoWidgetRecord.h"

CTableWidget* CTableWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index)
{
    return NewFromRes<CTableWidget>(id, file, index, 1.0f);
}

CTableWidget* CTableWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index)
{
    return NewFromRes<CTableWidget>(name, file, index, 1.0f);
}

// The client colour and the cutout, gradient and shadow effects; every other
// code is the base widget's.
int CTableWidget::SetFromResData(gCFile* file)
{
    return ReadRecord(file, [this](int code, gCMemFile* stream, CWidgetDataHolder* holder) {
        const uint32_t c = uint32_t(code);
        if (c == gFourCC("colr") || c == gFourCC("ctot") || c == gFourCC("grdf") || c == gFourCC("shad"))
            return CCoWidget::ParseResData(code, stream, holder);
        return CWidget::ParseResData(code, stream, holder);
    });
}
