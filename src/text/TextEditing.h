#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCString.h"
#include "base/gCGeometry.h"
#include "framework/CAppBase.h"
#include "widgets/CWidget.h"

class CImage;

// What the editable text widgets share in drawing and mouse tracking.

// The rows the up (0xFFFFFF02), down (0xFFFFFF03), page-up (0xFFFFFF06) and
// page-down (0xFFFFFF07) keys move, a page being page rows; 0 for any other key.
int VerticalKeyRows(uint32_t key, int page);

// The boundary of the positions nearest to x (a tie goes to the later one).
int NearestBoundary(const gCArray<int32_t>& positions, int x);

// The word around column x of a row of n units: from just after the blank
// before it to the next blank or the row's end (blanks are units below 33).
void WordAround(const uint16_t* row, int n, int x, int& start, int& end);

// Where a word move takes the caret (column, row) in rows of wrapped text:
// right to just after the next space of its row, else to the next row's
// start (the row's end in the last row); left to just after the space
// before the previous word, from the row's first two columns via the end
// of the row before. first(row) is the row's first unit in text, count(row)
// its units.
template <class TFirst, class TCount>
gCPoint RowWordMove(const uint16_t* text, gCPoint caret, int rows, bool right, TFirst first, TCount count)
{
    constexpr uint16_t kSpace = 0x20;
    if (right) {
        const int n = count(caret.y);
        const bool lastRow = caret.y + 1 >= rows;
        if (caret.x < n) {
            int s = caret.x + 1;
            while (s < n && text[first(caret.y) + s] != kSpace)
                ++s;
            if (s < n)
                return gCPoint{s + 1, caret.y};
            return lastRow ? gCPoint{n, caret.y} : gCPoint{0, caret.y + 1};
        }
        return lastRow ? caret : gCPoint{0, caret.y + 1};
    }
    if (caret.x <= 1) {
        if (caret.y == 0)
            return caret;
        --caret.y;
        caret.x = count(caret.y);
    }
    int s = caret.x - 2;
    while (s >= 0 && text[first(caret.y) + s] != kSpace)
        --s;
    return gCPoint{s + 1, caret.y};
}

// Puts the text on the system clipboard; a failure is reported with the
// detail text and its code returned.
int CopyTextOrReport(const gCString& text, const char16_t* failure);
// Takes the clipboard's text: 0 with the text, 2 when there is none, or
// the failure's code after reporting "Failed to paste clipboard text.".
int PasteTextOrReport(gCString& text);

// Copies (cut false) or cuts the selected text: nothing when it is empty;
// after a cut remove() deletes the selection.
template <class TRemove>
int CopyOrCutSelection(bool cut, const gCString& selection, TRemove remove)
{
    if (selection.IsEmpty())
        return kErrNone;
    if (const int rc = CopyTextOrReport(selection, cut ? u"Failed to cut the requested text." : u"Failed to copy the requested text."))
        return rc;
    return cut ? remove() : kErrNone;
}

// The framework's cut (0xF000000A), copy (0xF000000B) and paste
// (0xF000000C) requests to an editor; any other id answers 0.
template <class TEditor>
int ClipboardRequest(TEditor& editor, int id)
{
    switch (uint32_t(id)) {
    case 0xF000000A: return editor.DoCut();
    case 0xF000000B: return editor.DoCopy();
    case 0xF000000C: return editor.DoPaste();
    default: return kErrNone;
    }
}

// Whether the widget is its backdrop's keyboard focus widget.
bool HoldsKeyFocus(CWidget& widget);

// Inverts the colour (not the alpha) of every pixel of the area; 5 when the
// image cannot be locked.
int InvertArea(CImage* image, const gCRect& area);

// While the left button is held, calls moved with the pointer in the
// widget's coordinates each time it moves, keeping the application alive.
template <class TMoved>
int TrackLeftDrag(CWidget& widget, TMoved moved)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrNone;
    gCPoint last = app->CursorLoc();
    while (app->LButtonStillDown()) {
        if (const int rc = app->LoopHeart(1))
            return rc;
        if (!app->LButtonStillDown())
            break;
        gCPoint now = app->CursorLoc();
        if (now.x == last.x && now.y == last.y)
            continue;
        last = now;
        widget.DesktopToLocal(now);
        if (const int rc = moved(now))
            return rc;
    }
    return kErrNone;
}
