#pragma once
#include "base/gCString.h"
#include <cstdint>

// Texts of the application's string table, as the application core reads them.

// The part-th "|" variant of the id's text; the table's missing-text marker
// when there is no application object or no such text.
gCString AppString(uint32_t id, int part = 0);
// The whole text, "|" and all.
gCString AppEntry(uint32_t id);
// A text the string table does not have begins with "%%".
bool IsMissingText(const gCString& text);
// Removes tabs, spaces, line feeds and carriage returns at both ends.
void TrimBlanks(gCString& text);
// A string holding the literal text.
gCString TextOf(const char16_t* text);
// The application's error box with the code and the id's text as its detail.
void ShowAppError(int code, uint32_t text);
