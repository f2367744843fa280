/*
 * Reads the desktop's font families as strings and builds from them one text widget per font, each
 * a copy of a template widget. The widget builder lists the names first, then clones the template
 * and sets the font for each name, so a failed listing adds no widgets. The functions keep no
 * state between calls; results go into the caller's arrays or are returned.
 */
#include "text/CFontServices.h"

#include <new>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "platform/PlatformFonts.h"
#include "text/CTxWidget.h"

int CFontServices::EnumFonts(gCArray<gCString>& names)
{
    std::vector<std::string> families;
    if (!platform::ListFontFamilies(families))
        return kErrCreateObject;
    for (const std::string& family : families) {
        gCString name;
        if (name.CopyStringUtf8(family) != kErrNone)
            continue; // a name that cannot be read is skipped
        if (names.Add(name) != kErrNone)
            return kErrOutOfMemory;
    }
    return kErrNone;
}

gCString CFontServices::ResolveFamily(const gCString& name)
{
    std::string family;
    gCString resolved;
    // The tests run left to right: the family must be found before it is converted, and converted
    // before it is tested for emptiness. If one fails, the caller gets its own name back.
    if (!platform::ResolveFontFamily(name.Utf8(), family) || resolved.CopyStringUtf8(family) != kErrNone ||
        resolved.IsEmpty())
        return name;
    return resolved;
}

int CFontServices::MakeFontDisplayWidgets(CTxWidget& tmpl, gCArray<CTxWidget*>& widgets)
{
    gCArray<gCString> names;
    if (const int rc = EnumFonts(names))
        return rc;
    for (int i = 0; i < names.GetSize(); ++i) {
        CTxWidget* pClone = CloneTxWidget(tmpl);
        if (!pClone)
            return kErrOutOfMemory;
        // A family the font layer cannot draw still gets its widget, blank.
        pClone->SetFontName(names[i], 1, 1);
        if (const int rc = widgets.Add(pClone)) {
            delete pClone; // never handed to the caller
            return rc;
        }
    }
    return kErrNone;
}

CTxWidget* CFontServices::CloneTxWidget(CTxWidget& tmpl)
{
    auto* pClone = new (std::nothrow) CTxWidget;
    if (!pClone)
        return nullptr;
    if (tmpl.Text())
        pClone->SetText(tmpl.String(), 0, 0);
    pClone->SetAutoSizeImage(tmpl.AutoSizeImage());
    pClone->SetClientColour(tmpl.GetClientColour(), 0);
    // A zero height is not passed on, so the clone keeps its own default for that unit.
    if (tmpl.FontPixelHeight() != 0)
        pClone->SetFontPixelHeight(tmpl.FontPixelHeight(), 1, 1);
    if (tmpl.FontPointHeight() != 0)
        pClone->SetFontPointHeight(tmpl.FontPointHeight(), 1, 1);
    pClone->SetJustify(tmpl.Justify(), 0, 0);
    pClone->SetTextFace(tmpl.Bold(), tmpl.Italic(), tmpl.Underline(), 0, 0);
    pClone->SetWordWrap(tmpl.WordWrap(), 0, 0);
    pClone->SetOrientation(tmpl.Orientation(), 0, 0);
    pClone->SetKerningScale(tmpl.KerningScale(), 0, 0);
    pClone->SetLineSpaceScale(tmpl.LineSpaceScale(), 0, 0);
    pClone->SetAspect(tmpl.Aspect(), 0, 0);
    pClone->SetVisibility(tmpl.Visible(), 0);
    pClone->SetActive(tmpl.Active());
    pClone->SetOpacity(tmpl.Opacity(), 0);
    pClone->SetStayInParent(tmpl.StayInParent());
    pClone->SetOpaqueThreshold(tmpl.OpaqueThreshold());
    pClone->SetOpaqueBlit(tmpl.OpaqueBlit());
    pClone->SetCanGetFocus(tmpl.CanGetFocus());
    pClone->Positioner() = tmpl.Positioner();
    return pClone;
}

int CFontServices::CompareStrings(const gCString& a, const gCString& b, void*)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty() ? 0 : (a.IsEmpty() ? 1 : -1);
    const uint16_t* pA = a.Units();
    const uint16_t* pB = b.Units();
    int64_t i = 0;
    // Equal texts stop at their shared end and give 0. Taking b minus a puts higher units first in
    // a usual sort: "Arial" against "Bold" gives 66 - 65 = 1, so "Bold" comes first, and "Arial
    // Black" comes before "Arial" (32 - 0).
    while (pA[i] == pB[i] && pA[i] != 0)
        ++i;
    return int(pB[i]) - int(pA[i]);
}
