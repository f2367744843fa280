#include "text/TextWidgets.h"

#include <cstdint>

#include "base/gFourCC.h"
#include "text/CTxEdWidget.h"
#include "text/CTxImWidget.h"
#include "text/CTxWidget.h"
#include "widgets/CWidgetConstructor.h"

namespace {

template <class TWidget>
CWidget* ByName(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return TWidget::CreateFromRes(name, file, index, scale);
}

template <class TWidget>
CWidget* ByID(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return TWidget::CreateFromRes(id, file, index, scale);
}

template <class TWidget>
int Register(uint32_t type)
{
    return CWidgetConstructor::RegisterClass(type, ByName<TWidget>, ByID<TWidget>);
}

} // namespace

int RegisterTextWidgets()
{
    if (const int rc = Register<CTxWidget>(gFourCC("txwg")))
        return rc;
    if (const int rc = Register<CTxImWidget>(gFourCC("tiwg")))
        return rc;
    return Register<CTxEdWidget>(gFourCC("tewg"));
}
