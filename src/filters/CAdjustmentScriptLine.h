#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <string>
#include <string_view>

class CStrokeRecorder;

// The "LayerAdjustment" event line of an applied adjustment: written while
// a script records, and read back, key by key, when the script plays. Keys
// are given without their tab and colon ("Blur Radius").
class CAdjustmentScriptLine {
public:
    // A line to write: the command, the adjustment type and the layer.
    CAdjustmentScriptLine(int32_t type, int32_t layerIndex);
    // A played line to read through the script's own field reader.
    CAdjustmentScriptLine(const gCString& line, CStrokeRecorder* reader);

    // Reals in the shortest text that reads back as the same float, so a
    // replay adjusts with the very values that were applied.
    void AddReal(std::u16string_view key, float value);
    void AddFlag(std::u16string_view key, int32_t on);
    // Colours and other 32-bit words as "0x0" and eight hexadecimal digits.
    void AddHex(std::u16string_view key, uint32_t value);
    const std::u16string& Text() const { return m_sText; }
    // Hands the line to the recorder while a script records this painting.
    int Record() const;

    // The value after a key: 0 with out untouched when the line lacks the
    // key, else 0 or the reader's code for a damaged value.
    int ReadReal(std::u16string_view key, float& out) const;
    int ReadFlag(std::u16string_view key, int32_t& out) const;
    int ReadHex(std::u16string_view key, uint32_t& out) const;

private:
    void AddKey(std::u16string_view key);
    std::u16string ReadKey(std::u16string_view key) const;

    std::u16string m_sText;
    CStrokeRecorder* m_pReader = nullptr;
};
