#include "framework/CStringFileParser.h"

#include <charconv>
#include <new>
#include <string>

#include "base/ErrorCodes.h"
#include "base/gCFRelative.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "framework/CStringFileRecord.h"
#include "framework/gCStringTable.h"

namespace {

constexpr uint32_t kFirstMessageID = 3000000000u;

gCString Text(const char16_t* psz)
{
    gCString s;
    s = psz;
    return s;
}

// One line of a UTF-16 text without its line end. The stream's line reader
// hands every line back with one LF in place of its line end; a last line
// that has none keeps all of its text.
int ReadLine(gCFile& file, gCString& line)
{
    const int rc = file.ReadString(line);
    if (!rc && !line.IsEmpty() && (line.Units()[line.Length() - 1] == u'\n' || line.Units()[line.Length() - 1] == u'\r'))
        line.RemoveChar(line.Length() - 1, 1);
    return rc;
}

bool IsSkipped(const gCString& line)
{
    return line.IsEmpty() || (line.Length() >= 2 && line.Units()[0] == u'/' && line.Units()[1] == u'/');
}

// Splits at the first separator; false when there is none.
bool SplitAt(const gCString& line, char16_t cSeparator, gCString& left, gCString& right)
{
    const char16_t set[2] = {cSeparator, 0};
    const long long i = line.FindOneOf(Text(set));
    if (i < 0)
        return false;
    left = line.GetLeft(i);
    right = line.GetMid(i + 1, line.Length() - i - 1);
    return true;
}

// A decimal integer with an optional sign, blanks around it allowed; 0 when
// the text does not start with one.
long long DecimalValue(const gCString& text)
{
    const std::string s = text.GetTrim(Text(u" \t")).Utf8();
    const char* pBegin = s.c_str() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
    long long n = 0;
    std::from_chars(pBegin, s.c_str() + s.size(), n);
    return n;
}

bool IsLine(const gCString& line, const char16_t* psz)
{
    return line == Text(psz);
}

} // namespace

CStringFileParser::CStringFileParser() : m_nCounter(kFirstMessageID) {}

CStringFileParser::~CStringFileParser()
{
    delete m_pOutput;
    delete m_pHeader;
}

// --- Compiling a script ---

int CStringFileParser::ParseFile(gCFile* pScript, gCFile* pResourceList)
{
    if (!pScript || !pScript->IsOpen())
        return kErrBadParam;
    m_pScript = pScript;
    if (pResourceList && pResourceList->IsOpen()) {
        const int rc = ParseResFile(pResourceList);
        if (rc)
            return rc;
    }
    for (;;) {
        gCString line;
        int rc = ReadLine(*pScript, line);
        if (rc)
            return rc;
        if (IsLine(line, u"+strings"))
            break;
        rc = ParseSetting(line);
        if (rc)
            return rc;
    }
    if (!m_pOutput || !m_pOutput->IsOpen())
        return kErrCreateObject;
    int rc = ParseStrings();
    if (!rc && m_pHeader)
        rc = WriteHeaderTail();
    const int rcClose = CloseFiles();
    return rc ? rc : rcClose;
}

int CStringFileParser::ParseSetting(const gCString& line)
{
    gCString keyword, value;
    if (IsSkipped(line) || !SplitAt(line, u'=', keyword, value) || keyword.IsEmpty())
        return kErrNone;
    keyword.ToUpper();
    if (IsLine(keyword, u"OUTPUT"))
        return ParseOutput(value);
    if (IsLine(keyword, u"HEADER"))
        return ParseHeader(value);
    if (IsLine(keyword, u"OFFSET"))
        m_nCounter += static_cast<uint32_t>(DecimalValue(value));
    return kErrNone;
}

int CStringFileParser::ParseStrings()
{
    while (!m_pScript->FileEnd()) {
        gCString line, name, text;
        int rc = ReadLine(*m_pScript, line);
        if (rc)
            return rc;
        if (IsSkipped(line) || !SplitAt(line, u'=', name, text))
            continue;
        rc = ParseEntry(name, text);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int CStringFileParser::ParseResFile(gCFile* pList)
{
    if (!pList || !pList->IsOpen())
        return kErrBadParam;
    const long long nStart = pList->GetFilePos();
    int rc = kErrNone;
    while (!rc && !pList->FileEnd()) {
        gCString line, entry, id, name;
        rc = ReadLine(*pList, line);
        if (rc || line.IsEmpty() || line.Units()[0] != u'+' || IsLine(line, u"+resources") ||
            IsLine(line, u"+header") || pList->FileEnd())
            continue;
        rc = ReadLine(*pList, entry);
        if (rc || !SplitAt(entry, u'-', id, name))
            continue;
        const char16_t dash[2] = {u'-', 0};
        const long long nEnd = name.FindOneOf(Text(dash));
        if (nEnd >= 0)
            name = name.GetLeft(nEnd);
        rc = m_listNames.Add(name);
        if (!rc)
            rc = m_listIDs.Add(static_cast<int32_t>(DecimalValue(id)));
    }
    const int rcPos = pList->SetFilePos(nStart);
    return rc ? rc : rcPos;
}

// --- Output and header ---

int CStringFileParser::ParseOutput(gCString path)
{
    gCFile* pFile = new (std::nothrow) gCFile();
    if (!pFile)
        return kErrOutOfMemory;
    SetOutput(pFile);
    m_strOutputPath = path;
    const int rc = gCFileIO::InitSaveFile(*pFile, path, kOpenWriteNew);
    if (rc)
        return rc;
    return pFile->IsOpen() ? kErrNone : kErrCreateObject;
}

int CStringFileParser::ParseHeader(gCString path)
{
    gCFRelative ref(path, 0);
    DropHeader();
    m_pHeader = new (std::nothrow) gCFile();
    if (!m_pHeader || gCFileIO::InitSaveFile(*m_pHeader, ref, kOpenWriteNew) != kErrNone || !m_pHeader->IsOpen()) {
        DropHeader();
        return kErrNone;
    }
    m_pHeader->SetReadWriteTextAsAscii(1);
    const gCString stars = Text(u"//") + gCString::GetRepeatChar(u'*', 95) + Text(u"\n");
    const gCString name = ref.FileName();
    const gCString guard = Text(u"_AHF_") + name + Text(u"_h_");
    const gCString head = stars + Text(u"// ") + name + Text(u".h: Contains string file enums.\n") +
                          Text(u"// Generated by the string file compiler; do not edit.\n") + stars +
                          Text(u"\n#ifndef ") + guard + Text(u"\n#define ") + guard + Text(u"\n\n") +
                          Text(u"enum {\n\n\t//String Entries.\n");
    if (m_pHeader->WriteAsciiString(head, 0) != kErrNone)
        DropHeader();
    return kErrNone;
}

int CStringFileParser::WriteHeaderTail()
{
    int rc = kErrNone;
    for (int i = 0; !rc && i < m_headerLines.GetSize(); ++i)
        rc = m_pHeader->WriteAsciiString(m_headerLines[i] + Text(u"UL,\n"), 0);
    return rc ? rc : m_pHeader->WriteAsciiString(Text(u"\n\n};\n\n#endif\n\n\n"), 0);
}

// --- Strings ---

int CStringFileParser::ParseEntry(const gCString& name, const gCString& text)
{
    if (text.IsEmpty())
        return kErrNone;
    for (int i = 0; i < m_listNames.GetSize(); ++i)
        if (m_listNames[i] == name)
            return WriteEntry(static_cast<uint32_t>(m_listIDs[i]), name, text);
    const int rc = WriteEntry(m_nCounter, name, text);
    if (!rc)
        ++m_nCounter;
    return rc;
}

int CStringFileParser::WriteEntry(uint32_t nID, const gCString& name, const gCString& text)
{
    if (!m_pOutput || !m_pOutput->IsOpen())
        return kErrCreateObject;
    CStringFileRecord record;
    record.nID = nID;
    int rc = gAssignElement(record.name, name);
    if (!rc)
        rc = gAssignElement(record.text, text);
    if (!rc)
        rc = record.Write(*m_pOutput);
    if (!rc && m_pHeader)
        rc = m_headerLines.Add(Text(u"\tes") + name + Text(u" = ") + gCString(static_cast<long long>(nID)));
    return rc;
}

// Every entry keeps its own id: looking ids up by name, as a script does,
// would give every entry of a table without names the first entry's id.
int CStringFileParser::ParseFile(gCStringTable* pTable, gCFile* pOutput)
{
    if (!pTable || !pOutput || !pOutput->IsOpen())
        return kErrBadParam;
    m_listNames.RemoveAll();
    m_listIDs.RemoveAll();
    SetOutput(pOutput);
    for (int i = 0; i < pTable->GetCount(); ++i) {
        const gCString text = pTable->GetStringByIndex(i);
        if (text.IsEmpty())
            continue;
        const int rc = WriteEntry(pTable->GetIDByIndex(i), pTable->GetStringNameByIndex(i), text);
        if (rc)
            return rc;
    }
    return m_pOutput->Close();
}

int CStringFileParser::CloseFiles()
{
    int rc = m_pOutput ? m_pOutput->Close() : kErrNone;
    const int rcHeader = m_pHeader ? m_pHeader->Close() : kErrNone;
    return rc ? rc : rcHeader;
}

void CStringFileParser::SetOutput(gCFile* pFile)
{
    if (pFile != m_pOutput)
        delete m_pOutput;
    m_pOutput = pFile;
}

void CStringFileParser::DropHeader()
{
    delete m_pHeader;
    m_pHeader = nullptr;
    m_headerLines.RemoveAll();
}

// --- UTF-8 sources ---

int CStringFileParser::ScriptFromUtf8(gCFile& source, gCFile& script)
{
    gCMemFile mem;
    int rc = gCFileIO::LoadMemFile(mem, &source);
    if (rc)
        return rc;
    const unsigned char* p = mem.Data();
    long long n = mem.Length();
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
        return script.WriteBlock(p, n);
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        p += 3;
        n -= 3;
    }
    const std::string_view utf8(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    if (utf8.find('\0') != std::string_view::npos)
        return kErrBadParam;
    gCString text;
    rc = text.CopyStringUtf8(utf8);
    if (!rc)
        rc = script.WriteUnicodeEndianID();
    if (!rc)
        rc = script.WriteBlock(text.Units(), 2 * text.Length());
    return rc;
}
