#pragma once
#include "base/gCArray.h"
#include "base/gCString.h"

class CTxWidget;

// The installed fonts, and text widgets for a font menu: one per font,
// showing its own name in its own face. Main thread only.
class CFontServices {
public:
    // Appends the family name of every installed font: kErrNone, kErrCreateObject when the
    // desktop's font set cannot be read, kErrOutOfMemory when an append fails.
    static int EnumFonts(gCArray<gCString>& names);
    // The installed family the desktop gives for a family name (its aliases
    // followed): the name itself when nothing matches.
    static gCString ResolveFamily(const gCString& name);
    // Appends, for each font in order, a clone of the template set to that
    // font; stops at the first error and returns it (the clones made so far
    // stay in the array). The caller owns the clones.
    static int MakeFontDisplayWidgets(CTxWidget& tmpl, gCArray<CTxWidget*>& widgets);
    // A new text widget with the template's settings but not its font name;
    // null when memory runs out.
    static CTxWidget* CloneTxWidget(CTxWidget& tmpl);
    // An order for font names: 0 when both are empty, 1 when only a is, -1
    // when only b is, else b's unit minus a's at the first difference (an
    // ended text counts as a 0 unit).
    static int CompareStrings(const gCString& a, const gCString& b, void* pContext);
};
