/*
 * Reads texts from the application object's string table and helps to test, trim and show them.
 * Without that object, lookups give the error marker and ShowAppError does nothing.
 */
#include "app/AppStrings.h"
#include "framework/CAppBase.h"

gCString AppString(uint32_t id, int part) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->StringTable().GetString(id, part) : gCStringTable::ErrorMarker();
}

gCString AppEntry(uint32_t id) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->StringTable().GetEntry(id) : gCStringTable::ErrorMarker();
}

bool IsMissingText(const gCString& text) {
    // The length is tested first, so shorter texts are never indexed.
    return text.Length() >= 2 && text.Units()[0] == u'%' && text.Units()[1] == u'%';
}

void TrimBlanks(gCString& text) {
    gCString blanks;
    blanks = u"\t \n\r";
    text.Trim(blanks);
}

gCString TextOf(const char16_t* text)
{
    gCString s;
    s = text;
    return s;
}

void ShowAppError(int code, uint32_t text)
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(code, AppString(text));
}
