#pragma once
#include "script/CScriptVarDef.h"
#include <cstdint>
#include <string>
#include <vector>

namespace CScriptVarDef {

// Arrays of script values: the member calls, the initialiser and the
// element statements are shared; the element type is the subclass's. An
// array never grows past kMaxElements: a script that asks for more fails
// with 6 instead of exhausting memory.
class CArrayVariable : public CVariable {
public:
    static constexpr int64_t kMaxElements = int64_t(1) << 20;

    using CVariable::CVariable;

    virtual int64_t Count() const = 0;
    // A new unnamed value of the element class holding the element; null outside the array.
    virtual VarPtr CloneMember(int64_t index) const = 0;
    // 0 or 6 (not an assignment, a value the element cannot take).
    virtual int OperateMember(int64_t index, int op, const CVariable& other) = 0;
    virtual int IncrementMember(int64_t index) = 0;
    virtual int DecrementMember(int64_t index) = 0;
    // Elements holding 0, 0.0 or "" inserted at index (0 ≤ index ≤ count), or removed.
    virtual void InsertDefaults(int64_t index, int64_t count) = 0;
    virtual void Remove(int64_t index, int64_t count) = 0;
    // other must be an array of the same type: its elements inserted at index / all elements replaced.
    virtual void InsertCopy(int64_t index, const CArrayVariable& other) = 0;
    virtual void MoveElement(int64_t from, int64_t to) = 0;

    int SetMember(int64_t index, const CVariable& value) { return OperateMember(index, kOpAssign, value); }
    // 0 inside the array; otherwise "name: Array out of bounds. Index = n" is reported and 6 returned.
    int ValidIndex(int64_t index) const;
    int MemberAccess(VarPtr& result, int64_t index) const;
    // An element statement after "name[index]".
    int EvaluateArrayMember(CScriptManager& manager, uint32_t index, ScriptText& text);

    int Set(CScriptManager& manager, ScriptText& text) override;
    int EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text) override;

protected:
    bool SameType(const CVariable& other) const { return other.Type() == Type(); }
    // Room for count more elements.
    bool Fits(int64_t count) const { return count >= 0 && Count() + count <= kMaxElements; }

private:
    int ReadInitialiser(CScriptManager& manager, ScriptText& text);
    int RunMember(CScriptManager& manager, int member, VarPtr& result, ScriptText& text);
    int AddValue(const CVariable& value);
    int InsertValue(int64_t index, const CVariable& value);
};

// The element type's value inside its scalar class.
template <class TScalar> struct ScalarValue;
template <> struct ScalarValue<CRealVariable> {
    using Type = float;
    static float& Of(CRealVariable& v) { return v.m_rValue; }
};
template <> struct ScalarValue<CIntVariable> {
    using Type = int32_t;
    static int32_t& Of(CIntVariable& v) { return v.m_nValue; }
};
template <> struct ScalarValue<CStringVariable> {
    using Type = std::u16string;
    static std::u16string& Of(CStringVariable& v) { return v.m_sValue; }
};
template <> struct ScalarValue<CFlagVariable> {
    using Type = int32_t;
    static int32_t& Of(CFlagVariable& v) { return v.m_nValue; }
};

template <class TScalar, int32_t TypeId>
class CArrayOf final : public CArrayVariable {
public:
    using Element = typename ScalarValue<TScalar>::Type;

    explicit CArrayOf(std::u16string name = {}) : CArrayVariable(TypeId, std::move(name)) {}

    int64_t Count() const override { return int64_t(m_aElements.size()); }
    VarPtr Clone() const override;
    CVariable* Operate(int op, const CVariable& other, VarPtr& result) override;
    VarPtr CloneMember(int64_t index) const override;
    int OperateMember(int64_t index, int op, const CVariable& other) override;
    int IncrementMember(int64_t index) override { return StepMember(index, true); }
    int DecrementMember(int64_t index) override { return StepMember(index, false); }
    void InsertDefaults(int64_t index, int64_t count) override
    {
        m_aElements.insert(m_aElements.begin() + index, size_t(count), Element());
    }
    void Remove(int64_t index, int64_t count) override
    {
        m_aElements.erase(m_aElements.begin() + index, m_aElements.begin() + index + count);
    }
    void InsertCopy(int64_t index, const CArrayVariable& other) override
    {
        const auto& from = static_cast<const CArrayOf&>(other).m_aElements;
        const std::vector<Element> copy(from); // other may be this array
        m_aElements.insert(m_aElements.begin() + index, copy.begin(), copy.end());
    }
    void MoveElement(int64_t from, int64_t to) override;

    std::vector<Element> m_aElements;

private:
    int StepMember(int64_t index, bool up);
};

using CRealArrayVariable = CArrayOf<CRealVariable, kRealArray>;
using CIntArrayVariable = CArrayOf<CIntVariable, kIntArray>;
using CStringArrayVariable = CArrayOf<CStringVariable, kStringArray>;
using CFlagArrayVariable = CArrayOf<CFlagVariable, kFlagArray>;

extern template class CArrayOf<CRealVariable, kRealArray>;
extern template class CArrayOf<CIntVariable, kIntArray>;
extern template class CArrayOf<CStringVariable, kStringArray>;
extern template class CArrayOf<CFlagVariable, kFlagArray>;

} // namespace CScriptVarDef
