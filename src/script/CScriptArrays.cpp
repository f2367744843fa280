// The element side of the four array types: copies, whole-array operators
// and the element changes through the element's scalar class.
#include "script/CScriptArrays.h"
#include "base/ErrorCodes.h"
#include <new>

namespace CScriptVarDef {

// The copy keeps the name as well as the elements, and null means that it could not be allocated.
template <class TScalar, int32_t TypeId>
VarPtr CArrayOf<TScalar, TypeId>::Clone() const
{
    auto copy = std::unique_ptr<CArrayOf>(new (std::nothrow) CArrayOf(Name()));
    if (copy)
        copy->m_aElements = m_aElements;
    return copy;
}

// The returned pointer tells the caller what happened: this after an assignment, the object held
// by result for a new value, null for a refused operator, another type, too many elements or a
// failed allocation.
template <class TScalar, int32_t TypeId>
CVariable* CArrayOf<TScalar, TypeId>::Operate(int op, const CVariable& other, VarPtr& result)
{
    result.reset();
    if (!SameType(other))
        return nullptr;
    const auto& right = static_cast<const CArrayOf&>(other).m_aElements;
    switch (op) {
    case kOpAdd: {
        if (Count() + int64_t(right.size()) > kMaxElements)
            return nullptr;
        auto sum = std::unique_ptr<CArrayOf>(new (std::nothrow) CArrayOf());
        if (!sum)
            return nullptr;
        // The sum is built in a new unnamed array, so neither operand changes.
        sum->m_aElements = m_aElements;
        sum->m_aElements.insert(sum->m_aElements.end(), right.begin(), right.end());
        result = std::move(sum);
        return result.get();
    }
    case kOpEq:
    case kOpNe: {
        const bool equal = m_aElements == right;
        // Comparing the two flags serves both operators: for kOpNe on different arrays both sides
        // are false, hence equal, and the answer is 1.
        result.reset(new (std::nothrow) CFlagVariable((op == kOpEq) == equal ? 1 : 0));
        return result.get();
    }
    case kOpAssign:
        m_aElements = right;
        return this;
    case kOpAddAssign:
        if (!Fits(int64_t(right.size())))
            return nullptr;
        // InsertCopy takes its own copy of the source first, so adding an array to itself works:
        // {1, 2} becomes {1, 2, 1, 2}.
        InsertCopy(Count(), static_cast<const CArrayOf&>(other));
        return this;
    default: return nullptr;
    }
}

template <class TScalar, int32_t TypeId>
VarPtr CArrayOf<TScalar, TypeId>::CloneMember(int64_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto value = std::unique_ptr<TScalar>(new (std::nothrow) TScalar());
    if (value)
        ScalarValue<TScalar>::Of(*value) = m_aElements[size_t(index)];
    return value;
}

// The operator is applied to a temporary scalar, so the rules for the element type stay in its
// scalar class and the array changes only on success.
template <class TScalar, int32_t TypeId>
int CArrayOf<TScalar, TypeId>::OperateMember(int64_t index, int op, const CVariable& other)
{
    if (ValidIndex(index))
        return kErrBadParam;
    TScalar element;
    ScalarValue<TScalar>::Of(element) = m_aElements[size_t(index)];
    VarPtr answer;
    // A scalar returns itself only when it was changed in place; an operator that yields a
    // separate answer, such as a comparison, is therefore refused as a statement.
    if (element.Operate(op, other, answer) != &element)
        return kErrBadParam;
    m_aElements[size_t(index)] = ScalarValue<TScalar>::Of(element);
    return kErrNone;
}

template <class TScalar, int32_t TypeId>
int CArrayOf<TScalar, TypeId>::StepMember(int64_t index, bool up)
{
    if (ValidIndex(index))
        return kErrBadParam;
    // Only real and int elements count up and down; the scalar classes say which.
    if constexpr (TypeId == kRealArray || TypeId == kIntArray) {
        TScalar element;
        ScalarValue<TScalar>::Of(element) = m_aElements[size_t(index)];
        // The step is taken on a copy, so when it fails the stored element is not written.
        if (const int rc = up ? element.Increment() : element.Decrement())
            return rc;
        m_aElements[size_t(index)] = ScalarValue<TScalar>::Of(element);
        return kErrNone;
    } else {
        return kErrBadParam;
    }
}

// The target is the position the element has afterwards: moving index 0 to 2 in {a, b, c, d} gives
// {b, c, a, d}. Both indexes must be valid, which RunMember ensures.
template <class TScalar, int32_t TypeId>
void CArrayOf<TScalar, TypeId>::MoveElement(int64_t from, int64_t to)
{
    Element moved = std::move(m_aElements[size_t(from)]);
    m_aElements.erase(m_aElements.begin() + from);
    m_aElements.insert(m_aElements.begin() + to, std::move(moved));
}

// The template bodies are visible only here and the header declares these instantiations extern,
// so a new array type needs a line in both places.
template class CArrayOf<CRealVariable, kRealArray>;
template class CArrayOf<CIntVariable, kIntArray>;
template class CArrayOf<CStringVariable, kStringArray>;
template class CArrayOf<CFlagVariable, kFlagArray>;

} // namespace CScriptVarDef
