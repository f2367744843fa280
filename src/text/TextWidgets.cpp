/*
 * Registers four text widget classes with the widget factory in turn and stops at the first
 * non-zero code; nothing here undoes the registrations made before it, and the later classes are
 * not tried.
 */
#include "text/TextWidgets.h"

#include "base/gFourCC.h"
#include "text/CRichTextWidget.h"
#include "text/CTxEdWidget.h"
#include "text/CTxImWidget.h"
#include "text/CTxWidget.h"
#include "widgets/CWidgetConstructor.h"

int RegisterTextWidgets()
{
    if (const int rc = CWidgetConstructor::RegisterClassOf<CTxWidget>(gFourCC("txwg")))
        return rc;
    if (const int rc = CWidgetConstructor::RegisterClassOf<CTxImWidget>(gFourCC("tiwg")))
        return rc;
    if (const int rc = CWidgetConstructor::RegisterClassOf<CTxEdWidget>(gFourCC("tewg")))
        return rc;
    return CWidgetConstructor::RegisterClassOf<CRichTextWidget>(gFourCC("riwg"));
}
