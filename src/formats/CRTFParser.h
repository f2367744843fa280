#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/gCBaseObject.h"
#include "formats/CRichText.h"

class gCStream;
class gCString;

// Reads RTF into a rich text and writes a range of a rich text as RTF. The
// reader is table-driven: character formatting, paragraph indents and
// alignment, the font and colour tables, Unicode and escaped characters are
// understood, everything else is skipped. One parser serves one document:
// every read uses a new parser.
class CRTFParser : public gCBaseObject {
public:
    CRTFParser();
    virtual ~CRTFParser() = default;

    // Replaces the model's content with the RTF at the stream's position (to
    // its end when length < 1, else that many bytes). 0; 13 when the input
    // ends inside a group (the model keeps what was read); 17 for damaged RTF.
    int ReadRTF(gCStream& stream, CRichText& text, int64_t length);
    // Position -1 reads as ReadRTF; any other reads into a new model and
    // merges it in at the position (the model is untouched when the read fails).
    int InsertRTF(gCStream& stream, CRichText& text, int64_t length, int position);
    // The same over a string's code units, each one character.
    int ReadRTF(const gCString& source, CRichText& text);
    int InsertRTF(const gCString& source, CRichText& text, int position);
    // Writes characters first..last; 0 or the stream's error.
    int WriteRTF(gCStream& stream, CRichText& text, int first, int last);
    // With wide output on, each byte of the RTF is written as a 16-bit
    // little-endian unit (the script files' text); the final 0 becomes a 0 unit.
    void SetWideOutput(int wide) { m_fWideOutput = wide; }

    // The keyword table's kinds.
    enum EKind : uint8_t { kChar, kDest, kProp, kSpecial, kIgnore };

private:
    enum EDest : int32_t { kDestText = 0, kDestFontTable = 1, kDestFontEntry = 2, kDestColourTable = 3, kDestSkip = 4 };
    enum EInput : int32_t { kInputNormal = 0, kInputBinary = 1, kInputHex = 2 };

    // What a group saves and its end restores.
    struct SGroupState {
        CRichText::CCharProp m_Char;
        uint8_t m_nSkipCount = 1;
        int32_t m_fCharChanged = 0;
        CRichText::CParagraphProp m_Para;
        int32_t m_fParaChanged = 0;
        CRichText::CFontTableItem m_FontEntry;
        int32_t m_nDest = kDestText;
        int32_t m_nInput = kInputNormal;
    };

    int Parse(CRichText& text);
    bool AtEnd() const { return m_nRead >= m_aInput.size(); }
    uint16_t NextChar() { return m_aInput[m_nRead++]; }
    int ParseRTFKeyword();
    int TranslateKeyword(const std::string& keyword, int64_t param, bool hasParam);
    void ParseSpecialProperty(int index, int64_t value);
    void ApplyPropChange(int index, int64_t value);
    void ParseChar(uint16_t c);
    void ParseByte(uint8_t b);
    void OutputChar(uint16_t c);
    int PushRTFState();
    int PopRTFState();
    void SkipFallbackChars();
    void FinishColour();

    CRichText* m_pText = nullptr;
    int32_t m_fWideOutput = 0;
    std::vector<uint16_t> m_aInput;
    size_t m_nRead = 0;
    int32_t m_nDepth = 0;
    int64_t m_nBinaryCount = 0;
    int32_t m_nLastParaStart = 0;
    int32_t m_fSkipUnknown = 0;
    int32_t m_nHexNibbles = 0;
    uint8_t m_nHexValue = 0;
    SGroupState m_State;
    int32_t m_nColour[4] = {0, 0, 0, 255}; // red, green, blue, alpha being read
    int32_t m_nDocCodePage = 1252;
    int32_t m_nCodePage = 1252;
    std::vector<uint8_t> m_aMultiByte;
    std::vector<uint32_t> m_aColours;
    std::vector<SGroupState> m_aSaved;
};
