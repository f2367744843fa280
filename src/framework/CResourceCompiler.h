#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/gCMemFile.h"
#include "base/gCString.h"

class gCStream;

// The resource compiler: turns a resource source, UTF-8 text that a person
// edits and reviews, into a resource file (".trf").
//
// One statement per line; blank lines and lines whose first non-blank
// character is "#" are skipped; words are separated by blanks; a word in
// double quotes may hold blanks, \" and \\.
//
//   vers 2                                      the file's format version (at most once)
//   imag 1000 "name" file=images/button.png     a PNG image
//   audi 2000 "click" file=sounds/click.wav     a PCM WAV sound (8 or 16 bits, 1 or 2 channels)
//   raw wdgt 3000 "main" file=layouts/main.bin  any four-character type, the file's bytes as they are
//   list iml8 4000 "frames" "off" "on"          a shared image list ('imlt' or 'iml8') of named images
//   face 5000 "DejaVu Sans"                     a font record naming a face of the desktop (no font bytes)
//
// A record of chunks (widget, backdrop and effect records) is written out
// line by line between "record" and "end":
//
//   record wdgt 3001 "Panel"
//     xsiz real 200                 a chunk: its code, then typed values
//     usrd text "0|int|7"
//     shad int 0 int 0xFF000000 real 4.5 int 2 int 2 int 200 int 0 int 0
//     child "Close button" imwg     one child of the 'hier' list
//   end
//
// A text list ('txlt', for files of version 2) is written out the same way,
// one entry a line, each with its id (signed or unsigned 32-bit) and its text:
//
//   list 3002 "Sizes"
//     item 12 "Small"
//   end
//
// Value forms: int (decimal, or 0x and up to eight hex digits), real (a
// decimal number, read the same in every locale) and text (written as
// UTF-16 units, one extra final unit that readers drop, and a 0 unit). The
// record's data is the byte count of its chunks, then the chunks in source
// order, the 'hier' chunk (a count, then each child's text name and type)
// last when there are child lines.
//
// Ids are decimal signed 32-bit numbers, unique per type; names are quoted
// (may be empty, no line ends). Relative file paths are taken from the
// folder of the source. Image and sound data are stored as a 32-bit byte
// count followed by the file's bytes, which is what their loaders read.
class CResourceCompiler {
public:
    CResourceCompiler() = default;

    // Compiles a source text; 0, or an error code with Error() telling why
    // and where. baseFolder ("" for the current folder) resolves file paths.
    int Compile(std::string_view source, const std::string& baseFolder);
    // Compiles the source file and writes the resource file. Nothing is
    // written when compiling fails; the target is replaced only by a
    // complete file.
    int CompileFile(const std::string& sourcePath, const std::string& outputPath);

    const gCMemFile& Output() const { return m_out; }
    const std::string& Error() const { return m_strError; }

    // --- The record frame ---
    // type, length, id, name + CR LF, data: kErrNone, kErrBadParam (a name with a line end or
    // a record too long for its 32-bit length) or the stream's write error.
    static int WriteRecord(gCStream& out, uint32_t nType, int32_t nID, const gCString& name,
                           const unsigned char* pData, long long nBytes);
    // 'vers', length 4, the version.
    static int WriteVersion(gCStream& out, int32_t nVersion);

    // kErrNone when the bytes are a PNG file; kErrInvalidFile otherwise.
    static int CheckPng(const std::vector<unsigned char>& bytes);
    // kErrNone when the sound loader reads the bytes as a WAV file (PCM samples
    // of 8 or 16 bits, mono or stereo, its format chunk first and a data chunk
    // inside the file); kErrInvalidFile otherwise.
    static int CheckWav(const std::vector<unsigned char>& bytes);

private:
    struct SRecordKey {
        uint32_t nType;
        int32_t nID;
    };

    // A record of chunks, or a text list, being written: open between
    // "record" (or "list") and "end".
    struct SChunkedRecord {
        bool fOpen = false;
        bool fList = false;
        int32_t nItems = 0;
        int nLine = 0;
        uint32_t nType = 0;
        int32_t nID = 0;
        gCString name;
        std::vector<unsigned char> chunks;
        std::vector<unsigned char> children;
        int32_t nChildren = 0;
    };

    int CompileLine(std::string_view line);
    int BeginRecord(const std::vector<std::string>& words);
    int BeginList(const std::vector<std::string>& words);
    // The record's key is new: it becomes the open record.
    int OpenRecord(SChunkedRecord& record, const std::string& idText, const std::string& nameText);
    int CompileRecordLine(const std::vector<std::string>& words);
    int CompileListItem(const std::vector<std::string>& words);
    int CompileChunk(const std::vector<std::string>& words, std::vector<unsigned char>& chunk);
    int EndRecord();
    // Writes the open record with its payload and closes it.
    int WriteFinishedRecord(const std::vector<unsigned char>& payload);
    // The (type, id) key is new, and the name one line of valid text.
    int CheckKey(uint32_t nType, int32_t nID, const std::string& idText, const std::string& nameText,
                 gCString& name);
    int CompileObject(uint32_t nType, int fRaw, const std::vector<std::string>& words, size_t nFirst);
    int CompileImageList(const std::vector<std::string>& words);
    int CompileFace(const std::vector<std::string>& words);
    int ReadPayload(uint32_t nType, int fRaw, const std::string& path, std::vector<unsigned char>& payload);
    int Fail(int nCode, const std::string& message);

    gCMemFile m_out;
    std::string m_strBase;
    std::string m_strError;
    int m_nLine = 0;
    bool m_fVersion = false;
    int32_t m_nVersion = 0;
    std::vector<SRecordKey> m_keys;
    std::vector<bool> m_quoted; // of the words of the current line
    SChunkedRecord m_record;
};
