#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"

class gCFile;

// The frame of widget, backdrop and effect records in resource files: an
// int32 byte count, then chunks back to back, each a four-character code (a
// little-endian int32, first character in the high byte) and a payload whose
// form the code fixes. Every failure is reported with ReportError where it
// happens, with the texts of the reader that met it.
class CWidgetRecord {
public:
    // What a reader reports at each step; its chunk parser reports its own.
    struct STexts {
        const char16_t* m_pszSize;      // the byte count cannot be read
        const char16_t* m_pszGrow;      // no memory for the block
        const char16_t* m_pszBlock;     // the block cannot be read
        const char16_t* m_pszEmpty;     // the block is empty
        const char16_t* m_pszChunkType; // a chunk code cannot be read
        const char16_t* m_pszChunk;     // a chunk's parser failed
    };

    // What every widget record's reader reports.
    static const STexts kWidgetTexts;

    // Reads the record's block at the file's position and hands every chunk
    // to parse(code, stream), which reads the payload; the first failure is
    // returned. A count that is negative or more than the file holds is
    // refused before anything is allocated.
    template <class Parse>
    static int ReadChunks(gCFile* file, const STexts& texts, Parse parse)
    {
        CMemBlock block;
        if (const int rc = ReadBlock(file, texts, block))
            return rc;
        gCMemFile stream(&block);
        while (stream.GetFilePos() < stream.Length()) {
            int code = 0;
            if (const int rc = stream.ReadInt32(code))
                return Fail(rc, texts.m_pszChunkType);
            if (const int rc = parse(code, &stream))
                return Fail(rc, texts.m_pszChunk);
        }
        return 0;
    }

    // A record string: the units up to a 0 unit or a line end, less the one
    // extra final unit that every stored string carries (an empty text stays
    // empty). 0 or the read's code.
    static int ReadString(gCMemFile* stream, gCString& text);
    // The code's four characters, first character first.
    static gCString CodeText(uint32_t code);
    // ReportError(23, text); returns rc.
    static int Fail(int rc, const char16_t* text);
    static int Fail(int rc, const gCString& text);

private:
    static int ReadBlock(gCFile* file, const STexts& texts, CMemBlock& block);
};
