/*
 * Gives the editable text widgets small helpers that keep no state: inverting an area, turning
 * keys into row steps, finding boundaries and words, reaching the clipboard and testing the focus.
 * The header's cut and copy template relies on CopyTextOrReport here.
 */
#include "text/TextEditing.h"

#include <algorithm>

#include "framework/CAppMac.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include "widgets/WidgetRects.h"

int InvertArea(CImage* image, const gCRect& area)
{
    if (IsEmptyArea(area))
        return kErrNone;
    CImNav nav(image, &area);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // Inverting twice restores the pixel: 0xFF102030 becomes 0xFFEFDFCF and back.
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x].m_nValue ^= 0xFFFFFF;
    return kErrNone;
}

int VerticalKeyRows(uint32_t key, int page)
{
    switch (key) {
    case 0xFFFFFF02: return -1;
    case 0xFFFFFF03: return 1;
    case 0xFFFFFF06: return -page;
    case 0xFFFFFF07: return page;
    default: return 0;
    }
}

int NearestBoundary(const gCArray<int32_t>& positions, int x)
{
    // Positions must ascend. With 0, 10, 20 an x of 5 gives 1, and 25 gives 2; an empty array
    // gives -1.
    const int last = positions.GetSize() - 1;
    for (int i = 0; i < last; ++i)
        if (x < positions[i + 1])
            return x - positions[i] < positions[i + 1] - x ? i : i + 1;
    return last;
}

void WordAround(const uint16_t* row, int n, int x, int& start, int& end)
{
    // A column at the row's end starts from the last unit: for "ab cd" and x 5 the word is 3 to 5.
    int s = std::min(x, n - 1);
    while (s >= 0 && row[s] >= 33)
        --s;
    int e = x;
    while (e < n && row[e] >= 33)
        ++e;
    start = s + 1;
    end = e;
}

namespace {

CAppMac* App()
{
    return dynamic_cast<CAppMac*>(CAppBase::m_pApp);
}

int Report(int rc, const char16_t* failure)
{
    gCString detail;
    detail = failure;
    ReportError(rc, detail);
    return rc;
}

} // namespace

int CopyTextOrReport(const gCString& text, const char16_t* failure)
{
    CAppMac* app = App();
    const int rc = app ? app->OSCopy(text) : kErrBadParam;
    return rc == kErrNone ? rc : Report(rc, failure);
}

int PasteTextOrReport(gCString& text)
{
    CAppMac* app = App();
    // Without the application a paste counts as nothing to paste and goes unreported, whereas a
    // copy reports kErrBadParam.
    const int rc = app ? app->OSPaste(text) : kErrHandled;
    return rc == kErrNone || rc == kErrHandled ? rc : Report(rc, u"Failed to paste clipboard text.");
}

bool HoldsKeyFocus(CWidget& widget)
{
    // A widget without a parent is not asked for its backdrop and holds no focus.
    CBackdrop* backdrop = widget.Parent() ? widget.Backdrop() : nullptr;
    return backdrop && backdrop->FocusWidget() == &widget;
}
