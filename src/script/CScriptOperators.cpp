// The binary and assignment operators of the scalar values. Integer
// arithmetic wraps at 32 bits and never traps: the smallest int divided by
// -1 stays the smallest int and its remainder is 0.
#include "script/CScriptMessages.h"
#include "script/CScriptVarDef.h"
#include <cmath>
#include <limits>
#include <new>

namespace CScriptVarDef {

namespace {

// Puts a new temporary into result, which owns it, and returns a bare pointer to it. When memory
// runs out the pointer is null, which callers hand on just like a refused operator.
template <class T, class... Args> CVariable* Answer(VarPtr& result, Args... args)
{
    result.reset(new (std::nothrow) T(args...));
    return result.get();
}

CVariable* FlagAnswer(VarPtr& result, bool value)
{
    return Answer<CFlagVariable>(result, int32_t(value));
}

// A zero divisor is reported and refused; a NaN divisor passes.
bool DivisorIsZero(float divisor)
{
    if (divisor != 0.0f)
        return false;
    CScriptMessages::Error(6, ScriptString(u"Division by Zero"));
    return true;
}

// Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined: 2147483647 +
// 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
// A divisor of -1 becomes a wrapping negation, since the smallest int has no positive counterpart.
// A zero b must not get here; CIntVariable::Operate refuses it before calling IntArithmetic.
int32_t SafeDiv(int32_t a, int32_t b) { return b == -1 ? WrapSub(0, a) : a / b; }
int32_t SafeMod(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// An int operator with an int right operand; false when it is not defined.
bool IntArithmetic(int op, int32_t a, int32_t b, int32_t& out)
{
    switch (op) {
    case kOpAdd: case kOpAddAssign: out = WrapAdd(a, b); return true;
    case kOpSub: case kOpSubAssign: out = WrapSub(a, b); return true;
    case kOpMul: case kOpMulAssign: out = WrapMul(a, b); return true;
    case kOpDiv: case kOpDivAssign: out = SafeDiv(a, b); return true;
    case kOpMod: case kOpModAssign: out = SafeMod(a, b); return true;
    case kOpAnd: case kOpAndAssign: out = a & b; return true;
    case kOpOr: case kOpOrAssign: out = a | b; return true;
    case kOpXor: case kOpXorAssign: out = a ^ b; return true;
    // Only the low five bits of the count are used, so 33 shifts by 1 and -1 shifts by 31. The
    // unsigned cast lets bits run into the sign.
    case kOpShl: case kOpShlAssign: out = int32_t(uint32_t(a) << (b & 31)); return true;
    // The shift copies the sign bit: -8 >> 1 is -4.
    case kOpShr: case kOpShrAssign: out = a >> (b & 31); return true;
    default: return false;
    }
}

// A real operator; false when it is not defined for reals.
bool RealArithmetic(int op, float a, float b, float& out)
{
    switch (op) {
    case kOpAdd: case kOpAddAssign: out = a + b; return true;
    case kOpSub: case kOpSubAssign: out = a - b; return true;
    case kOpMul: case kOpMulAssign: out = a * b; return true;
    case kOpDiv: case kOpDivAssign: out = a / b; return true;
    // The remainder takes the sign of the left operand, as the int one does: -7 and 3 give -1.
    case kOpMod: case kOpModAssign: out = std::fmod(a, b); return true;
    default: return false;
    }
}

bool IsDivision(int op)
{
    return op == kOpDiv || op == kOpMod || op == kOpDivAssign || op == kOpModAssign;
}

// A comparison of two reals or two ints; false when op is no comparison.
template <class T> bool Compare(int op, T a, T b, bool& out)
{
    // With a NaN on either side only != holds; the other five answer false, yet still count as
    // defined.
    switch (op) {
    case kOpEq: out = a == b; return true;
    case kOpNe: out = a != b; return true;
    case kOpGt: out = a > b; return true;
    case kOpLt: out = a < b; return true;
    case kOpGe: out = a >= b; return true;
    case kOpLe: out = a <= b; return true;
    default: return false;
    }
}

// The truth of a right operand for && and ||; false for other types.
bool Truth(const CVariable& value, bool& out)
{
    switch (value.Type()) {
    case kInt: out = static_cast<const CIntVariable&>(value).m_nValue != 0; return true;
    case kFlag: out = static_cast<const CFlagVariable&>(value).m_nValue != 0; return true;
    case kReal: out = static_cast<const CRealVariable&>(value).m_rValue != 0.0f; return true;
    default: return false;
    }
}

CVariable* Logical(int op, bool left, const CVariable& other, VarPtr& result)
{
    bool right = false;
    // Both operands are already values, so nothing is short-circuited here: a right operand
    // without a truth value refuses the operator even when the left one alone would decide it.
    if ((op != kOpLogAnd && op != kOpLogOr) || !Truth(other, right))
        return nullptr;
    return FlagAnswer(result, op == kOpLogAnd ? (left && right) : (left || right));
}

bool IsAssignment(int op)
{
    // Relies on the operator codes: the assignments must stay in one unbroken run from kOpAssign
    // to kOpShrAssign.
    return op >= kOpAssign && op <= kOpShrAssign;
}

} // namespace

// Assignments change this variable and return it; other operators leave it alone and return a new
// value held by result. Null means the operator is not defined for the operands or was refused,
// and this variable is then unchanged. The other Operate methods keep the same contract.
CVariable* CIntVariable::Operate(int op, const CVariable& other, VarPtr& result)
{
    if (op == kOpLogAnd || op == kOpLogOr)
        return Logical(op, m_nValue != 0, other, result);
    if (other.Type() == kFlag) {
        if (op != kOpAssign)
            return nullptr;
        // The flag is stored as 0 or 1, whatever nonzero value it held.
        m_nValue = static_cast<const CFlagVariable&>(other).m_nValue != 0;
        return this;
    }
    if (other.Type() == kInt) {
        const int32_t right = static_cast<const CIntVariable&>(other).m_nValue;
        bool compared = false;
        // Comparisons go first because they answer with a flag; what passes this point is
        // assignment or arithmetic.
        if (Compare(op, m_nValue, right, compared))
            return FlagAnswer(result, compared);
        if (op == kOpAssign) {
            m_nValue = right;
            return this;
        }
        // No nonzero int converts to 0.0, so the float test is exact here.
        if (IsDivision(op) && DivisorIsZero(float(right)))
            return nullptr;
        int32_t value = 0;
        if (!IntArithmetic(op, m_nValue, right, value))
            return nullptr;
        if (!IsAssignment(op))
            return Answer<CIntVariable>(result, value);
        m_nValue = value;
        return this;
    }
    if (other.Type() != kReal)
        return nullptr;
    const float right = static_cast<const CRealVariable&>(other).m_rValue;
    bool compared = false;
    // The int is compared as a float and loses precision above 16777216: 16777217 counts as equal
    // to 16777216.0.
    if (Compare(op, float(m_nValue), right, compared))
        return FlagAnswer(result, compared);
    if (op == kOpAssign) {
        m_nValue = RealToInt(right);
        return this;
    }
    // Converts the right operand and adds as ints, so large values keep their low digits: 16777217
    // += 1.0 gives 16777218, while a float sum would give 16777216. The other compound assignments
    // compute in float and convert the outcome.
    if (op == kOpAddAssign) {
        m_nValue = WrapAdd(m_nValue, RealToInt(right));
        return this;
    }
    if (IsDivision(op) && DivisorIsZero(right))
        return nullptr;
    float value = 0;
    if (!RealArithmetic(op, float(m_nValue), right, value))
        return nullptr;
    if (!IsAssignment(op))
        return Answer<CRealVariable>(result, value);
    m_nValue = RealToInt(value);
    return this;
}

CVariable* CRealVariable::Operate(int op, const CVariable& other, VarPtr& result)
{
    // The right operand must be a real or an int, and an int is widened to float. Bitwise, shift
    // and logical operators are turned away further down, where RealArithmetic does not know them.
    float right = 0;
    if (other.Type() == kReal)
        right = static_cast<const CRealVariable&>(other).m_rValue;
    else if (other.Type() == kInt)
        right = float(static_cast<const CIntVariable&>(other).m_nValue);
    else
        return nullptr;
    bool compared = false;
    if (Compare(op, m_rValue, right, compared))
        return FlagAnswer(result, compared);
    if (op == kOpAssign) {
        m_rValue = right;
        return this;
    }
    if (IsDivision(op) && DivisorIsZero(right))
        return nullptr;
    float value = 0;
    if (!RealArithmetic(op, m_rValue, right, value))
        return nullptr;
    if (!IsAssignment(op))
        return Answer<CRealVariable>(result, value);
    m_rValue = value;
    return this;
}

CVariable* CStringVariable::Operate(int op, const CVariable& other, VarPtr& result)
{
    if (op == kOpEq || op == kOpNe) {
        if (other.Type() != kString)
            return nullptr;
        // The inner comparison says whether the texts are equal; comparing that with op == kOpEq
        // turns it round for !=.
        return FlagAnswer(result, (m_sValue == static_cast<const CStringVariable&>(other).m_sValue) == (op == kOpEq));
    }
    std::u16string right;
    // Depends on the order of the type codes: those above kFlag are refused before AsText is
    // asked. The text lands in a separate string, so appending a string to itself works.
    if (other.Type() > kFlag || !other.AsText(right))
        return nullptr;
    if (op == kOpAssign) {
        m_sValue = std::move(right);
        return this;
    }
    if (op != kOpAdd && op != kOpAddAssign)
        return nullptr;
    // A result of exactly kMaxStringUnits is still accepted. A longer one is refused before
    // anything changes, so the left string stays whole.
    if (m_sValue.size() + right.size() > kMaxStringUnits)
        return nullptr;
    if (op == kOpAdd)
        return Answer<CStringVariable>(result, m_sValue + right);
    m_sValue += right;
    return this;
}

CVariable* CFlagVariable::Operate(int op, const CVariable& other, VarPtr& result)
{
    if (op == kOpLogAnd || op == kOpLogOr)
        return Logical(op, m_nValue != 0, other, result);
    if (op == kOpEq || op == kOpNe) {
        if (other.Type() != kFlag)
            return nullptr;
        return FlagAnswer(result, (m_nValue == static_cast<const CFlagVariable&>(other).m_nValue) == (op == kOpEq));
    }
    if (op != kOpAssign)
        return nullptr;
    switch (other.Type()) {
    case kFlag: m_nValue = static_cast<const CFlagVariable&>(other).m_nValue; return this;
    case kInt: m_nValue = static_cast<const CIntVariable&>(other).m_nValue != 0; return this;
    // The real passes through RealToInt first, so one that converts to 0 clears the flag, although
    // Truth counts any nonzero real as true.
    case kReal: m_nValue = RealToInt(static_cast<const CRealVariable&>(other).m_rValue) != 0; return this;
    default: return nullptr;
    }
}

} // namespace CScriptVarDef
