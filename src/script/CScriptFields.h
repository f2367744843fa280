#pragma once
// The field readers of event lines: a key found anywhere in an event's text
// and the value after it read as a script expression.
#include "base/gCGeometry.h"
#include <cstdint>
#include <string_view>

class CScriptManager;

class CScriptFields {
public:
    explicit CScriptFields(CScriptManager& manager) : m_Manager(manager) {}

    // One value from the text at start: a word, or the expression that a
    // "(" begins. 0 or the evaluator's code; out is written only on success.
    int ExtractInt(int32_t& out, std::u16string_view text, size_t start);
    int ExtractInt(uint32_t& out, std::u16string_view text, size_t start);
    int ExtractReal(float& out, std::u16string_view text, size_t start);
    int ExtractFlag(int32_t& out, std::u16string_view text, size_t start);
    // A tuple of n reals, in parentheses or bare ("1, 2" as the command
    // writers of the user interface write points): 0, 16 for no value, 6
    // for a missing "," or ")", or the evaluator's code.
    int ExtractTuple(float* out, int n, std::u16string_view text, size_t start);
    int ExtractPoint(gCRPoint& out, std::u16string_view text, size_t start);
    int ExtractRect(gCRRect& out, std::u16string_view text, size_t start);

    // True when the key occurs in the text and the value after it was read.
    bool FoundCommandInt(std::u16string_view key, std::u16string_view text, int32_t& out);
    bool FoundCommandReal(std::u16string_view key, std::u16string_view text, float& out);
    bool FoundCommandPoint(std::u16string_view key, std::u16string_view text, gCRPoint& out);
    // "YES"/"NO" (or any flag expression).
    bool FoundCommandYesNo(std::u16string_view key, std::u16string_view text, int32_t& out);

    // The value after the key, when the key occurs: 0 with found false when
    // it does not, else 0 or the reader's code. A damaged value is then an
    // error rather than a field left out.
    int ReadReal(std::u16string_view key, std::u16string_view text, float& out, bool& found);
    int ReadPoint(std::u16string_view key, std::u16string_view text, gCRPoint& out, bool& found);
    int ReadYesNo(std::u16string_view key, std::u16string_view text, int32_t& out);
    int ReadYesNo(std::u16string_view key, std::u16string_view text, int32_t& out, bool& found);
    int ReadInt(std::u16string_view key, std::u16string_view text, int32_t& out, bool& found);
    int ReadUInt(std::u16string_view key, std::u16string_view text, uint32_t& out, bool& found);
    // A double-quoted string with its escapes undone.
    int ReadString(std::u16string_view key, std::u16string_view text, std::u16string& out, bool& found);

    // The comma between a tool setting's id and its value: after the
    // setting's name in parentheses when one follows the id, since a name
    // may hold commas of its own. npos when there is none.
    static size_t SettingComma(std::u16string_view text);
    // Whether the key occurs and, when it does, whether "{" follows it after
    // blanks: 0, or 6 when something else does.
    static int BraceAfter(std::u16string_view key, std::u16string_view text, bool& found);
    // Equal but for the letter case of A to Z.
    static bool EqualNoCase(std::u16string_view a, std::u16string_view b);

private:
    template <class T> int ExtractValue(T& out, std::u16string_view text, size_t start);
    template <class T, class F>
    int Seek(std::u16string_view key, std::u16string_view text, T& out, bool& found, F read);
    template <class T, class F> bool Found(std::u16string_view key, std::u16string_view text, T& out, F read);
    int ExtractYesNo(int32_t& out, std::u16string_view text, size_t start);
    int ExtractString(std::u16string& out, std::u16string_view text, size_t start);
    CScriptManager& m_Manager;
};
