// What the four array types share: the initialiser, the seven member calls
// and the element statements.
#include "base/ErrorCodes.h"
#include "script/CScriptArrays.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptSysFunc.h"

namespace CScriptVarDef {

namespace {

// CallMember hands RunMember one of these numbers for the name it finds in m_csArrayFuncNames, so
// their order must stay that of the table.
enum EMember { kSetSize, kGetSize, kAdd, kCopy, kInsertAt, kRemoveAt, kMove };

} // namespace

int CArrayVariable::ValidIndex(int64_t index) const
{
    // An index equal to Count() is already outside: with 3 elements, 0 to 2 pass and 3 is
    // reported.
    if (index >= 0 && index < Count())
        return kErrNone;
    CScriptMessages::Error(kErrBadParam, ScriptString(Name() + u": Array out of bounds. Index = " + IntText(index)));
    return kErrBadParam;
}

// The result is a copy of the element, so changing it leaves the array as it was. On failure
// result keeps what it held.
int CArrayVariable::MemberAccess(VarPtr& result, int64_t index) const
{
    if (const int rc = ValidIndex(index))
        return rc;
    // The index has been checked, so a null here can only mean that the allocation failed.
    VarPtr element = CloneMember(index);
    if (!element)
        return kErrOutOfMemory;
    result = std::move(element);
    return kErrNone;
}

// Runs the rest of a statement such as "a[2] += 5": the operator is read first, because ++ and --
// take no operand, and anything else evaluates the right-hand side and lets OperateMember apply
// it. Types that cannot count refuse ++ and -- in StepMember.
int CArrayVariable::EvaluateArrayMember(CScriptManager& manager, uint32_t index, ScriptText& text)
{
    if (int64_t(index) >= Count()) {
        CScriptMessages::Error(kErrBadParam, ScriptString(Name() + u": Bad array subscript: " + IntText(index)));
        return kErrBadParam;
    }
    TrimLeft(text);
    const int op = GetOperator_ThenTrim(text);
    if (op == kOpDecrement)
        return DecrementMember(index);
    if (op == kOpIncrement)
        return IncrementMember(index);
    VarPtr value;
    if (const int rc = Evaluate(manager, value, text))
        return rc;
    if (!value || value->Type() == kVoid || op < 0)
        return kErrBadParam;
    return OperateMember(index, op, *value);
}

// The right-hand side is either a braced list or an expression that yields an array of this same
// type; there is no conversion between array types here.
int CArrayVariable::Set(CScriptManager& manager, ScriptText& text)
{
    if (const int rc = CleanSetVal(text))
        return rc;
    if (StartsWith_ThenTrim(text, u"{"))
        return ReadInitialiser(manager, text);
    VarPtr value;
    if (const int rc = Evaluate(manager, value, text))
        return rc;
    if (!value || !SameType(*value))
        return kErrBadParam;
    // The old elements go only after the type check, so a mismatch leaves the array unchanged.
    Remove(0, Count());
    InsertCopy(0, static_cast<const CArrayVariable&>(*value));
    return kErrNone;
}

// "{" v, v, ... "}" over as many lines as it takes. text is the manager's
// line buffer, which FindNextNonSpaceChar refills.
int CArrayVariable::ReadInitialiser(CScriptManager& manager, ScriptText& text)
{
    // The old contents are dropped before anything is read, so a list that fails part way leaves
    // the array with what was read up to then, not with its former elements.
    Remove(0, Count());
    if (const int rc = manager.FindNextNonSpaceChar())
        return rc;
    while (!StartsWith_ThenTrim(text, u"}")) {
        if (const int rc = manager.FindNextNonSpaceChar())
            return rc;
        // The search for the next character may have moved on to a new line, so the closing brace
        // has to be looked for again before a value is read.
        if (StartsWith_ThenTrim(text, u"}"))
            return kErrNone;
        VarPtr value;
        if (const int rc = ExtractValue(manager, value, text))
            return rc;
        if (!Fits(1))
            return kErrBadParam;
        // The element is appended as a default and then assigned, which leaves it to the element's
        // scalar class to decide whether it can take the value.
        InsertDefaults(Count(), 1);
        if (const int rc = SetMember(Count() - 1, *value))
            return rc;
        // The result is ignored, so a comma is dropped if present but not demanded. After "{1,
        // 2,}" the loop condition finds the brace and ends the list normally.
        StartsWith_ThenTrim(text, u",");
        if (const int rc = manager.FindNextNonSpaceChar())
            return rc;
    }
    return kErrNone;
}

int CArrayVariable::AddValue(const CVariable& value)
{
    return InsertValue(Count(), value);
}

// An array of the same type is inserted whole, anything else as one element: {7, 8} put at index 1
// of {1, 2} gives {1, 7, 8, 2}. An index equal to Count() appends, which is how AddValue uses it.
int CArrayVariable::InsertValue(int64_t index, const CVariable& value)
{
    if (index < 0 || index > Count())
        return kErrBadParam;
    if (SameType(value)) {
        const auto& other = static_cast<const CArrayVariable&>(value);
        if (!Fits(other.Count()))
            return kErrBadParam;
        InsertCopy(index, other);
        return kErrNone;
    }
    if (!Fits(1))
        return kErrBadParam;
    InsertDefaults(index, 1);
    if (const int rc = SetMember(index, value)) {
        // The default element made room for the value; when the assignment is refused it is taken
        // out again, so a failed insertion leaves the array unchanged.
        Remove(index, 1);
        return rc;
    }
    return kErrNone;
}

int CArrayVariable::EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    return CScriptSysFunc::CallMember(CScriptSysFunc::m_csArrayFuncNames, result, text,
                                      [&](int member) { return RunMember(manager, member, result, text); });
}

// Runs one member call, reading its arguments from text as it goes. Arguments are checked before
// the array is touched, because the element methods Remove, InsertDefaults and MoveElement do no
// range checks of their own.
int CArrayVariable::RunMember(CScriptManager& manager, int member, VarPtr& result, ScriptText& text)
{
    // second starts at 1 so that RemoveAt with only an index removes one element.
    int32_t first = 0, second = 1;
    VarPtr value;
    int rc = kErrNone;
    switch (member) {
    case kSetSize:
        if ((rc = ExtractInt(manager, first, text)))
            return rc;
        if (first < 0 || first > kMaxElements)
            return kErrBadParam;
        // Shrinking cuts the tail and growing adds defaults: from 5 elements to 3, two are removed
        // from index 3 on; from 3 to 5, two defaults are appended.
        if (first < Count())
            Remove(first, Count() - first);
        else
            InsertDefaults(Count(), first - Count());
        break;
    case kGetSize:
        // This is the one member that produces a value. The cast loses nothing, since kMaxElements
        // is far below the int32 limit.
        result.reset(new (std::nothrow) CIntVariable(int32_t(Count())));
        if (!result)
            return kErrOutOfMemory;
        break;
    case kAdd:
    case kCopy:
        if ((rc = ExtractValue(manager, value, text)))
            return rc;
        // Add takes an element or a whole array of the same type, while Copy takes only such an
        // array and replaces everything.
        if (member == kAdd) {
            rc = AddValue(*value);
        } else if (!SameType(*value)) {
            CScriptMessages::Error(kErrBadParam, ScriptString(u"Arrays of different types"));
            return kErrBadParam;
        } else {
            Remove(0, Count());
            InsertCopy(0, static_cast<const CArrayVariable&>(*value));
        }
        break;
    case kInsertAt:
        if ((rc = ExtractInt(manager, first, text)))
            return rc;
        if (!CScriptSysFunc::Next(text))
            return kErrBadParam;
        if ((rc = ExtractValue(manager, value, text)))
            return rc;
        rc = InsertValue(first, *value);
        break;
    case kRemoveAt:
        if ((rc = ExtractInt(manager, first, text)))
            return rc;
        if (CScriptSysFunc::Next(text) && (rc = ExtractInt(manager, second, text)))
            return rc;
        // The sum is formed in 64 bits, so two large int32 arguments cannot wrap past the check.
        // With 5 elements, 3 and 2 pass but 4 and 2 fail.
        if (first < 0 || second < 0 || int64_t(first) + second > Count())
            return kErrBadParam;
        Remove(first, second);
        break;
    // This is kMove, the only member left. Both positions must be those of existing elements, so
    // Count() is refused as a target too.
    default:
        if ((rc = ExtractInt(manager, first, text)))
            return rc;
        if (!CScriptSysFunc::Next(text))
            return kErrBadParam;
        if ((rc = ExtractInt(manager, second, text)))
            return rc;
        if (first < 0 || second < 0 || first >= Count() || second >= Count())
            return kErrBadParam;
        MoveElement(first, second);
        break;
    }
    return rc;
}

} // namespace CScriptVarDef
