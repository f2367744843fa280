#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "widgets/CWidgetRecord.h"

// The text chunks shared by the records of labels and of the widgets that
// carry one ("fbld", "fita", "fudl", "font", "fpsz", "fsiz", "text",
// "tex+", "txls", "txlx", "txsz"); the caller reads "fjst" and its own.
class CTextList;
class gCFile;

namespace TxRecord {

// Returned for a chunk that is not one of the shared text chunks.
constexpr int kOtherChunk = -1;

// Reports "TxWidget <code>." (or the text's suffix) with 23 and returns rc.
int Fail(int rc, uint32_t code, const char16_t* suffix = u".");

// "left" 0, "right" 1, "centre" or "center" 2, compared exactly; else 0.
int JustifyFromWord(const gCString& word);

// The application's string-table entry, empty without an application.
gCString TableString(int id, int entry);

// Reads the named text list from the record's file and hands it to take
// (which owns it from then on); a list that cannot be read or taken is
// reported with the failure text and gives 24.
int TakeTextList(const gCString& name, gCFile* file, const char16_t* failure, int (*take)(void*, CTextList*),
                 void* owner);

// Reads one shared chunk into target (the label or its owner), the list's
// name and index into the holder's fields.
template <class TTarget>
int Parse(int code, gCMemFile* stream, TTarget& target, gCString& listName, int32_t& listIndex)
{
    const uint32_t c = uint32_t(code);
    int32_t value = 0;
    int rc = kErrNone;
    if (c == gFourCC("fbld") || c == gFourCC("fita") || c == gFourCC("fudl") || c == gFourCC("txsz")
        || c == gFourCC("txlx")) {
        if ((rc = stream->ReadInt32(value)) != kErrNone)
            return Fail(rc, c);
        if (c == gFourCC("fbld"))
            rc = target.SetTextBold(value == 1, 0, 0);
        else if (c == gFourCC("fita"))
            rc = target.SetTextItalic(value == 1, 0, 0);
        else if (c == gFourCC("fudl"))
            rc = target.SetTextUnderline(value == 1, 0, 0);
        else if (c == gFourCC("txsz"))
            target.SetAutoSizeImage(value == 1);
        else
            listIndex = value;
        return rc ? Fail(rc, c) : kErrNone;
    }
    if (c == gFourCC("fpsz") || c == gFourCC("fsiz")) {
        float real = 0;
        stream->ReadReal(real);
        rc = c == gFourCC("fpsz") ? target.SetFontPointHeight(real, 0, 0)
                                  : target.SetFontPixelHeight(RoundHalfAway(real), 0, 0);
        return rc ? Fail(rc, c) : kErrNone;
    }
    if (c == gFourCC("font") || c == gFourCC("text") || c == gFourCC("txls")) {
        gCString text;
        if ((rc = CWidgetRecord::ReadString(stream, text)) != kErrNone)
            return Fail(rc, c);
        if (c == gFourCC("font"))
            rc = target.SetFontName(text, 0, 0);
        else if (c == gFourCC("text"))
            rc = target.SetText(text, 0, 0);
        else
            listName = text;
        return rc ? Fail(rc, c) : kErrNone;
    }
    if (c == gFourCC("tex+")) {
        int32_t id = 0, entry = 0;
        if ((rc = stream->ReadInt32(id)) != kErrNone)
            return Fail(rc, c, u" - ID.");
        if ((rc = stream->ReadInt32(entry)) != kErrNone)
            return Fail(rc, c, u" - Entry.");
        if ((rc = target.SetText(TableString(id, entry), 0, 0)) != kErrNone)
            return Fail(rc, c, u" - Failed to set text.");
        return kErrNone;
    }
    return kOtherChunk;
}

} // namespace TxRecord
