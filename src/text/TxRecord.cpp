#include "text/TxRecord.h"

#include "framework/gCStringTable.h"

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

} // namespace TxRecord
