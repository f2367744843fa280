/*
 * Supports the parsing of text chunks with error texts, justification words, string-table lookups
 * and the hand-over of a text list from this code to its new owner.
 */
#include "text/TxRecord.h"

#include "framework/ErrorReport.h"
#include "framework/gCStringTable.h"
#include "text/CTextList.h"

namespace TxRecord {

namespace {

gCString Str(const char16_t* text)
{
    gCString s;
    s = text;
    return s;
}

} // namespace

int Fail(int rc, uint32_t code, const char16_t* suffix)
{
    const gCString text = Str(u"TxWidget ") + CWidgetRecord::CodeText(code) + Str(suffix);
    return CWidgetRecord::Fail(rc, text);
}

int JustifyFromWord(const gCString& word)
{
    if (word == Str(u"right"))
        return 1;
    if (word == Str(u"centre") || word == Str(u"center"))
        return 2;
    return 0;
}

gCString TableString(int id, int entry)
{
    if (!CAppBase::m_pApp)
        return gCString();
    return CAppBase::m_pApp->StringTable().GetString(uint32_t(id), entry);
}

int TakeTextList(const gCString& name, gCFile* file, const char16_t* failure, int (*take)(void*, CTextList*),
                 void* owner)
{
    CTextList* list = CTextList::CreateFromRes(name, file, nullptr, nullptr);
    if (list && take(owner, list) == kErrNone)
        return kErrNone;
    // Reached with no list, or with one that take refused. A take function that returns a failure
    // must therefore neither keep nor delete the list.
    delete list;
    ReportError(kErrCreateObject, Str(failure));
    return kErrCreateObject;
}

} // namespace TxRecord
