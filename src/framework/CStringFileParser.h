#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCString.h"

class gCFile;
class gCStringTable;

// The string file compiler: turns a string script into a string file (".tsf")
// and, on request, a C header with one enumeration constant per string.
//
// A script is UTF-16 text (with a byte-order mark) of lines. The settings
// section runs up to a line that is exactly "+strings"; in it KEYWORD=value
// lines set OUTPUT (the string file to write), HEADER (the header to write)
// and OFFSET (added to the counter). After "+strings" every name=text line is
// one string. Empty lines and lines beginning with "//" are skipped.
//
// A string takes the id that the resource-id list gives its name, else the
// next value of a counter that starts at 3000000000.
class CStringFileParser {
public:
    CStringFileParser();
    ~CStringFileParser();

    CStringFileParser(const CStringFileParser&) = delete;
    CStringFileParser& operator=(const CStringFileParser&) = delete;

    // Compiles the open script; the list may be null or closed. kErrBadParam without a
    // script, kErrCreateObject when no output is open at "+strings", kErrFileReadWrite for a script that
    // ends before "+strings", else the first error of reading or writing.
    int ParseFile(gCFile* pScript, gCFile* pResourceList);
    // Reads the resource-id list from the file's position to its end and
    // puts the position back. Entries are "+" marker lines ("+resources" and
    // "+header" excepted), each followed by a line "id-name".
    int ParseResFile(gCFile* pList);
    // Opens a new string file for writing (mode 2): kErrNone, its error, or kErrCreateObject.
    int ParseOutput(gCString path);
    // Opens a new header for writing and writes its head; a header that
    // cannot be made is dropped. Always 0.
    int ParseHeader(gCString path);
    // Writes one string; an empty text writes nothing and uses no id.
    int ParseEntry(const gCString& name, const gCString& text);
    // Writes every entry of the table, with its own id, into the open file,
    // which the parser takes over. kErrBadParam without a table or an open file.
    int ParseFile(gCStringTable* pTable, gCFile* pOutput);

    // Copies a text file as a script: UTF-16 with a byte-order mark stays as
    // it is; anything else is read as UTF-8 (an optional UTF-8 mark dropped)
    // and written as UTF-16LE with a mark. kErrBadParam for invalid UTF-8.
    static int ScriptFromUtf8(gCFile& source, gCFile& script);

    uint32_t Counter() const { return m_nCounter; }
    const gCString& OutputPath() const { return m_strOutputPath; }

private:
    int ParseSetting(const gCString& line);
    int ParseStrings();
    int WriteEntry(uint32_t nID, const gCString& name, const gCString& text);
    int WriteHeaderTail();
    int CloseFiles();
    void SetOutput(gCFile* pFile);
    void DropHeader();

    gCFile* m_pScript = nullptr;
    gCFile* m_pOutput = nullptr;
    gCFile* m_pHeader = nullptr;
    gCString m_strOutputPath;
    gCArray<gCString> m_listNames;
    gCArray<int32_t> m_listIDs;
    uint32_t m_nCounter;
    gCArray<gCString> m_headerLines;
};
