#pragma once
#include "raster/CRandom.h"
#include "script/CScriptVarDef.h"
#include <array>
#include <cstdint>
#include <string_view>

// The built-in functions of the script language: nine name tables searched
// whole and case-sensitively, the value functions an expression calls and
// the statements a line may begin with. A built-in name always wins over a
// variable or user function of the same name.
class CScriptSysFunc {
public:
    using Names16 = std::u16string_view;
    static const std::array<Names16, 16> m_csMathFuncNames;
    static const std::array<Names16, 11> m_csStringFuncNames;
    static const std::array<Names16, 7> m_csArrayFuncNames;
    static const std::array<Names16, 26> m_csFileFuncNames;
    static const std::array<Names16, 38> m_csSysGetFuncNames;
    static const std::array<Names16, 5> m_csSysFileFuncNames;
    static const std::array<Names16, 10> m_csLayerFuncNames;
    static const std::array<Names16, 11> m_csSysSetFuncNames;
    static const std::array<Names16, 17> m_csSysVoidFuncNames;

    enum ERandomType : int32_t { kRandomUniform = 0, kRandomNoise = 1, kRandomClouds = 2 };

    // Expression side: 0 when the name is no value function, 2 with the new
    // value in result, else the failure code.
    static int EvaluateSystemValueFunction(CScriptManager& manager, CScriptVarDef::VarPtr& result,
                                           std::u16string_view name, ScriptText& text);
    // Statement side (set, void and file functions; a file function's value
    // is dropped): 0 when the name is none of them, 2 when it ran, else the
    // failure code. text is what follows the name.
    static int EvaluateSystemVoidFunction(CScriptManager& manager, std::u16string_view name, ScriptText& text);
    // True for a name a statement may begin with (set, void and file functions).
    static bool IsStatementName(std::u16string_view name);

    // The position of the name in the table, or -1.
    template <size_t N>
    static int IndexOf(const std::array<Names16, N>& table, std::u16string_view name)
    {
        for (size_t i = 0; i < N; ++i)
            if (table[i] == name)
                return int(i);
        return -1;
    }

    // A member call after a variable's ".": the member's name (one of the
    // table) and "(", run(index), then ")". 0 without a result for a name
    // the table lacks (the caller fails it), 6 for a missing "(" or ")".
    template <size_t N, class Run>
    static int CallMember(const std::array<Names16, N>& table, CScriptVarDef::VarPtr& result, ScriptText& text, Run run)
    {
        result.reset();
        const ScriptText name = CScriptVarDef::NameAtFront(text);
        const int member = IndexOf(table, name);
        text.remove_prefix(name.size());
        CScriptVarDef::TrimLeft(text);
        if (!Open(text))
            return 6;
        if (member < 0)
            return 0;
        int rc = run(member);
        if (rc == 0 && !Close(text))
            rc = 6;
        if (rc != 0)
            result.reset();
        return rc;
    }

    // The generator of Random, shared by every script until the program ends.
    static CRandom m_rndRandom;

    // The call syntax shared by every built-in: "(" / "," / ")" at the front,
    // removed with the whitespace after it; false when it is not there.
    static bool Open(ScriptText& text);
    static bool Next(ScriptText& text);
    static bool Close(ScriptText& text);

private:
    static int GetSingleParamMath(CScriptManager& manager, int index, float& result, ScriptText& text);
    static int GetDoubleParamMath(CScriptManager& manager, int index, float& result, ScriptText& text);
    static int EvaluateLayerValueFunction(CScriptManager& manager, int index, CScriptVarDef::VarPtr& result,
                                          ScriptText& text);
    static int EvaluateSystemValue(CScriptManager& manager, int index, CScriptVarDef::VarPtr& result, ScriptText& text);
    static int EvaluateSystemFileFunction(CScriptManager& manager, int index, CScriptVarDef::VarPtr& result,
                                          ScriptText& text);
    static int EvaluatePaintingValue(int index, CScriptVarDef::VarPtr& result);
    static int GetRandom(CScriptManager& manager, float& result, ERandomType type, ScriptText& text);
    static int GetYesNoBox(CScriptManager& manager, int32_t& result, ScriptText& text);
    static int EvaluateSystemSetFunction(CScriptManager& manager, int index, ScriptText& text);
    static int EvaluateVoidByIndex(CScriptManager& manager, int index, ScriptText& text);
    static int DoInputBox(CScriptManager& manager, const std::u16string& prompt);
    static int DoPlayAction(CScriptManager& manager, const std::u16string& name);
    // The pen now, into the script's mouse sample.
    static void SampleCanvasTabletPoint(CScriptManager& manager);
    static int DoNoteBox(CScriptManager& manager, const std::u16string& text, ScriptText& rest);
    // CanvasHighlight(x, y, radius, colour) after its name.
    static int DoCanvasHighlight(CScriptManager& manager, ScriptText& text);
};
