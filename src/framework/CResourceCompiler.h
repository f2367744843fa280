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
    // type, length, id, name + CR LF, data: 0, 6 (a name with a line end or
    // a record too long for its 32-bit length) or the stream's write error.
    static int WriteRecord(gCStream& out, uint32_t nType, int32_t nID, const gCString& name,
                           const unsigned char* pData, long long nBytes);
    // 'vers', length 4, the version.
    static int WriteVersion(gCStream& out, int32_t nVersion);

    // 0 when the bytes are a PNG file; 17 otherwise.
    static int CheckPng(const std::vector<unsigned char>& bytes);
    // 0 when the sound loader reads the bytes as a WAV file (PCM samples of 8
    // or 16 bits, mono or stereo, its format chunk first and a data chunk
    // inside the file); 17 otherwise.
    static int CheckWav(const std::vector<unsigned char>& bytes);

private:
    struct SRecordKey {
        uint32_t nType;
        int32_t nID;
    };

    int CompileLine(std::string_view line);
    int CompileObject(uint32_t nType, int fRaw, const std::vector<std::string>& words, size_t nFirst);
    int ReadPayload(uint32_t nType, int fRaw, const std::string& path, std::vector<unsigned char>& payload);
    int Fail(int nCode, const std::string& message);

    gCMemFile m_out;
    std::string m_strBase;
    std::string m_strError;
    int m_nLine = 0;
    bool m_fVersion = false;
    std::vector<SRecordKey> m_keys;
    std::vector<bool> m_quoted; // of the words of the current line
};
