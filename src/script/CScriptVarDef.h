#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class CScriptManager;

// Script text is consumed from the front of a view into text that its owner
// keeps alive (a line of the script file, or a copy the caller holds).
using ScriptText = std::u16string_view;

// The values and variables of the script language, the operators between
// them and the evaluation of expressions.
namespace CScriptVarDef {

enum EType : int32_t {
    kVoid = 0,
    kReal = 1,
    kInt = 2,
    kString = 3,
    kFlag = 4,
    kStylusPoint = 5,
    kFile = 6,
    kRealArray = 7,
    kIntArray = 8,
    kStringArray = 9,
    kFlagArray = 10,
};

// Operator ids; m_aOperatorPriority gives their priorities (smaller binds tighter).
enum EOperator : int32_t {
    kOpAdd, kOpSub, kOpMul, kOpDiv, kOpMod, kOpAnd, kOpOr, kOpXor, kOpShl, kOpShr,
    kOpEq, kOpNe, kOpGt, kOpLt, kOpGe, kOpLe, kOpLogAnd, kOpLogOr,
    kOpAssign, kOpAddAssign, kOpSubAssign, kOpMulAssign, kOpDivAssign, kOpModAssign,
    kOpAndAssign, kOpOrAssign, kOpXorAssign, kOpShlAssign, kOpShrAssign,
    kOpIncrement, kOpDecrement,
    kOpCount
};
extern const int32_t m_aOperatorPriority[kOpCount];

// Whitespace, the characters that end a name, and the prefix of names that
// always live in the global list.
inline constexpr std::u16string_view kWhitespace = u"\t \n\r";
inline constexpr std::u16string_view csReservedChar = u" (<>=-/?~@#^&!.,;':\"\\[]{}+)*%\t\n\r";
inline constexpr std::u16string_view kGlobalPrefix = u"global_";

// Longest string a script may build; longer results fail with 6 so that a
// script cannot exhaust memory by doubling a string.
inline constexpr size_t kMaxStringUnits = size_t(1) << 20;

bool IsReserved(char16_t unit);
void TrimLeft(ScriptText& text);
// Removes the literal and the whitespace after it when text begins with it.
bool StartsWith_ThenTrim(ScriptText& text, std::u16string_view literal);
// The name at the front: the text up to the first reserved unit (all of it when there is none).
ScriptText NameAtFront(ScriptText text);

class CVariable;
using VarPtr = std::unique_ptr<CVariable>;

// Every script value: named variables in the lists, unnamed values in expressions.
class CVariable {
public:
    explicit CVariable(int32_t type = kVoid, std::u16string name = {}) : m_sName(std::move(name)), m_nType(type) {}
    virtual ~CVariable() = default;

    // Expressions make and drop a value for every operand and operator:
    // dropped values are kept for the next ones of their size.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory, size_t size) noexcept;

    const std::u16string& Name() const { return m_sName; }
    void SetName(std::u16string name) { m_sName = std::move(name); }
    int32_t Type() const { return m_nType; }

    // A copy of the value with the name; null when memory runs out.
    virtual VarPtr Clone() const;
    // Assignment operators change this value and answer it; the other
    // operators answer a new value through result; both null when the
    // operator is not defined for the pair. A failure that was reported
    // (division by zero) also answers null.
    virtual CVariable* Operate(int op, const CVariable& other, VarPtr& result);
    // Assigns the value of the expression in text ("= expression" or the expression).
    virtual int Set(CScriptManager& manager, ScriptText& text);
    virtual int Increment() { return 6; }
    virtual int Decrement() { return 6; }
    virtual int ApplyInverts(int notSeen, int tildeSeen, int negate, int logicalNot, int bitwiseNot);
    // A member call after "."; result is the member's value or null.
    virtual int EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text);

    // The value as text, as assignment to a string writes it; false for types without one.
    virtual bool AsText(std::u16string& text) const { return false; }

    // Name order: empty first, then unit by unit as signed 16-bit numbers.
    static int CompareProc(std::u16string_view a, std::u16string_view b);

private:
    std::u16string m_sName;
    int32_t m_nType;
};

class CRealVariable : public CVariable {
public:
    explicit CRealVariable(float value = 0, std::u16string name = {}) : CVariable(kReal, std::move(name)), m_rValue(value) {}
    VarPtr Clone() const override;
    CVariable* Operate(int op, const CVariable& other, VarPtr& result) override;
    int Set(CScriptManager& manager, ScriptText& text) override;
    int Increment() override { m_rValue += 1.0f; return 0; }
    int Decrement() override { m_rValue -= 1.0f; return 0; }
    int ApplyInverts(int notSeen, int tildeSeen, int negate, int logicalNot, int bitwiseNot) override;
    bool AsText(std::u16string& text) const override;
    float m_rValue;
};

class CIntVariable : public CVariable {
public:
    explicit CIntVariable(int32_t value = 0, std::u16string name = {}) : CVariable(kInt, std::move(name)), m_nValue(value) {}
    VarPtr Clone() const override;
    CVariable* Operate(int op, const CVariable& other, VarPtr& result) override;
    int Set(CScriptManager& manager, ScriptText& text) override;
    int Increment() override;
    int Decrement() override;
    int ApplyInverts(int notSeen, int tildeSeen, int negate, int logicalNot, int bitwiseNot) override;
    bool AsText(std::u16string& text) const override;
    int32_t m_nValue;
};

class CStringVariable : public CVariable {
public:
    explicit CStringVariable(std::u16string value = {}, std::u16string name = {})
        : CVariable(kString, std::move(name)), m_sValue(std::move(value)) {}
    VarPtr Clone() const override;
    CVariable* Operate(int op, const CVariable& other, VarPtr& result) override;
    int Set(CScriptManager& manager, ScriptText& text) override;
    int EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text) override;
    bool AsText(std::u16string& text) const override { text = m_sValue; return true; }
    std::u16string m_sValue;
};

class CFlagVariable : public CVariable {
public:
    explicit CFlagVariable(int32_t value = 0, std::u16string name = {}) : CVariable(kFlag, std::move(name)), m_nValue(value) {}
    VarPtr Clone() const override;
    CVariable* Operate(int op, const CVariable& other, VarPtr& result) override;
    int Set(CScriptManager& manager, ScriptText& text) override;
    int ApplyInverts(int notSeen, int tildeSeen, int negate, int logicalNot, int bitwiseNot) override;
    bool AsText(std::u16string& text) const override;
    int32_t m_nValue;
};

// A user function of the running script file: where its parameter list
// starts in the file, its line and its return type.
struct CFunction {
    std::u16string m_sName;
    int32_t m_nReturnType = kVoid;
    int64_t m_nFilePos = 0;
    int32_t m_nLine = 0;
};

// A new value of a type with its default value; null for void and the
// stylus point, which cannot be declared.
VarPtr MakeVariable(int32_t type);

// A value read as a real (from a real or an int), an int (from a real,
// truncated and saturated, an int, and a flag as 0 or 1 when fFromFlag is
// set) or a flag (from a real, an int or a flag); false for other types.
bool AsReal(const CVariable& value, float& out);
bool AsInt(const CVariable& value, int32_t& out, bool fFromFlag);
bool AsFlag(const CVariable& value, int32_t& out);

// Number conversions that never trap: reals saturate to the int range and NaN gives 0.
int32_t RealToInt(float value);
// Reals as "%g" writes them, in the C locale.
std::u16string RealText(float value);
std::u16string IntText(int64_t value);

// --- Expressions ---
// Operator id at the front (removed with the whitespace after it), or -1.
int GetOperator_ThenTrim(ScriptText& text);
// One operand with its prefix operators.
int GetToken_ThenTrim(CScriptManager& manager, VarPtr& result, ScriptText& text);
// 0 when text does not begin with "(", 2 when a group was read into result, else a failure.
int ExtractSubscript(CScriptManager& manager, VarPtr& result, ScriptText& text);
// The expression form: a new value in result.
int Evaluate(CScriptManager& manager, VarPtr& result, ScriptText& text);
// The statement form: assignment, increment or decrement of target.
int EvaluateStatement(CScriptManager& manager, CVariable& target, ScriptText& text);
// Escapes and embedded "%%name" values of a string literal, in place.
int MassageString(CScriptManager& manager, std::u16string& text);
// Prepares an assignment text: trims it and removes a leading "=".
int CleanSetVal(ScriptText& text);

// One argument: a parenthesised group or an expression; a value or a failure.
int ExtractValue(CScriptManager& manager, VarPtr& value, ScriptText& text);
int ExtractInt(CScriptManager& manager, uint32_t& value, ScriptText& text);
int ExtractInt(CScriptManager& manager, int32_t& value, ScriptText& text);
int ExtractReal(CScriptManager& manager, float& value, ScriptText& text);
int ExtractFlag(CScriptManager& manager, int32_t& value, ScriptText& text);
int ExtractString(CScriptManager& manager, std::u16string& value, ScriptText& text);
int GetString_ThenTrim(CScriptManager& manager, std::u16string& value, ScriptText& text);

} // namespace CScriptVarDef

// A sorted list of named variables that owns them.
class CScriptVarList {
public:
    // Looks a name up: the variable (still owned here) or null.
    CScriptVarDef::CVariable* Find(std::u16string_view name) const;
    int64_t FindIndexOf(std::u16string_view name) const;
    // Declares one variable from text (the declaration after its keyword):
    // 0, 5 for a duplicate name (unless redeclaring is allowed) or the code
    // of assigning the initial value; initial, when given, is assigned.
    int Add(CScriptManager& manager, int32_t type, ScriptText& text, const CScriptVarDef::CVariable* initial);
    void Reset() { m_aVars.clear(); }
    bool Empty() const { return m_aVars.empty(); }
    size_t Count() const { return m_aVars.size(); }

    int32_t m_fAllowRedeclare = 0;

private:
    size_t LowerBound(std::u16string_view name) const;
    std::vector<CScriptVarDef::VarPtr> m_aVars;
};

// The user functions of one script file, sorted by name.
class CScriptFuncList {
public:
    // 0 added, 2 when text is not a function head, 5 for a duplicate name.
    int Add(int32_t returnType, ScriptText text, int64_t filePos, int32_t line);
    const CScriptVarDef::CFunction* Find(std::u16string_view name) const;
    int64_t FindIndexOf(std::u16string_view name) const;
    void Reset() { m_aFuncs.clear(); }

private:
    std::vector<CScriptVarDef::CFunction> m_aFuncs;
};
