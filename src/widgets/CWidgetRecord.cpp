/*
 * Loads a record's block into memory and supplies the string, code and failure helpers that chunk
 * parsers use. ReadBlock reads the count and then the bytes, so that ReadChunks can walk a memory
 * stream. Failures go through Fail, which reports a text and hands the code back unchanged, so a
 * caller can report and return in one statement.
 */
#include "widgets/CWidgetRecord.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/ErrorReport.h"

const CWidgetRecord::STexts CWidgetRecord::kWidgetTexts = {
    u"Error reading widget data block size.", u"Error setting widget memfile size",
    u"Error reading widget data block.",      u"Error rewinding widget data block.",
    u"Error reading widget data chunk type.", u"Error parsing widget data chunk type."};

int CWidgetRecord::Fail(int rc, const char16_t* text)
{
    gCString detail;
    detail = text;
    return Fail(rc, detail);
}

int CWidgetRecord::Fail(int rc, const gCString& text)
{
    ReportError(kErrResourceRead, text);
    return rc;
}

int CWidgetRecord::ReadBlock(gCFile* file, const STexts& texts, CMemBlock& block)
{
    int32_t count = 0;
    if (!file)
        return Fail(kErrInvalidFile, texts.m_pszSize);
    if (const int rc = file->ReadInt32(count))
        return Fail(rc, texts.m_pszSize);
    if (count < 0)
        return Fail(kErrBadParam, texts.m_pszGrow);
    // The position is already past the count: in a 100-byte file read from 0, a count of 96 passes
    // and 97 fails.
    if (count > file->GetFileLength() - file->GetFilePos())
        return Fail(kErrFileReadWrite, texts.m_pszBlock);
    if (count == 0)
        return Fail(kErrInvalidFile, texts.m_pszEmpty);
    if (!block.Resize(uint64_t(count), 0))
        return Fail(kErrOutOfMemory, texts.m_pszGrow);
    if (const int rc = file->ReadBlock(block.m_pData, count))
        return Fail(rc, texts.m_pszBlock);
    return kErrNone;
}

int CWidgetRecord::ReadString(gCMemFile* stream, gCString& text)
{
    if (const int rc = stream->ReadString(text))
        return rc;
    // The last unit goes whatever its value; the length test avoids an index of -1.
    if (text.Length() > 0)
        text.RemoveChar(text.Length() - 1, 1);
    return kErrNone;
}

gCString CWidgetRecord::CodeText(uint32_t code)
{
    // 0x6F706163 gives "opac"; the fifth unit ends the string.
    const char16_t units[5] = {char16_t((code >> 24) & 0xFF), char16_t((code >> 16) & 0xFF),
                               char16_t((code >> 8) & 0xFF), char16_t(code & 0xFF), 0};
    gCString text;
    text = units;
    return text;
}
