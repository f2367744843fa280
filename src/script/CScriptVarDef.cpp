// Script values: copies, assignment from text, prefix operators, number
// texts, and the two sorted lists.
#include "script/CScriptVarDef.h"
#include "script/CScriptArrays.h"
#include "script/CScriptFileVariable.h"
#include "script/CScriptManager.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace CScriptVarDef {

// One entry for each EOperator in the order of the enum, so a new operator needs its entry at the
// same place. In a + b * c the product (5) binds before the sum (6); assignments (16) come last.
const int32_t m_aOperatorPriority[kOpCount] = {6,  6,  5,  5,  5,  10, 12, 11, 7,  7,  9,  9,  8,  8,  8, 8,
                                               13, 14, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 2,  2};

namespace {

// Dropped values by their size in 16-byte steps, each list kept short. The
// interpreter runs on one thread at a time, but each thread keeps its own.
constexpr size_t kPooledSizes = 8, kPoolStep = 16, kMaxPooled = 64;

// The link is written into the dropped block itself, so the pool needs no memory of its own. The
// smallest pooled block has 16 bytes, enough for the pointer.
struct SFreeValue {
    SFreeValue* pNext;
};

// Indexed by the slot from PoolSlot. Entry 0 stays empty, since slot 0 means that a size is not
// pooled.
struct SValuePool {
    SFreeValue* aFree[kPooledSizes + 1] = {};
    size_t aCount[kPooledSizes + 1] = {};
    ~SValuePool()
    {
        for (SFreeValue* list : aFree)
            while (list) {
                // Read before the block is freed, because the link lies inside it.
                SFreeValue* next = list->pNext;
                ::operator delete(list);
                list = next;
            }
    }
};

// No lock is needed: a value dropped on another thread joins that thread's list.
thread_local SValuePool t_Pool;

// Rounds up to whole steps: 40 bytes give (40 + 15) / 16 = slot 3, 128 give slot 8, and 129 would
// give 9 and so answers 0, not pooled.
size_t PoolSlot(size_t size)
{
    const size_t slot = (size + kPoolStep - 1) / kPoolStep;
    return slot <= kPooledSizes ? slot : 0;
}

} // namespace

void* CVariable::operator new(size_t size, const std::nothrow_t&) noexcept
{
    const size_t slot = PoolSlot(size);
    if (slot && t_Pool.aFree[slot]) {
        SFreeValue* taken = t_Pool.aFree[slot];
        t_Pool.aFree[slot] = taken->pNext;
        --t_Pool.aCount[slot];
        return taken;
    }
    // A pooled size is allocated at the full size of its slot, 48 bytes for 40, so that the block
    // can later serve any class of the same slot.
    return ::operator new(slot ? slot * kPoolStep : size, std::nothrow);
}

void* CVariable::operator new(size_t size)
{
    if (void* memory = operator new(size, std::nothrow))
        return memory;
    throw std::bad_alloc();
}

// The virtual destructor makes size that of the real class, so the slot is the one operator new
// worked out. Once a list holds 64 blocks, further ones go back to the heap.
void CVariable::operator delete(void* memory, size_t size) noexcept
{
    const size_t slot = PoolSlot(size);
    if (!memory)
        return;
    if (!slot || t_Pool.aCount[slot] >= kMaxPooled) {
        ::operator delete(memory);
        return;
    }
    auto* freed = static_cast<SFreeValue*>(memory);
    freed->pNext = t_Pool.aFree[slot];
    t_Pool.aFree[slot] = freed;
    ++t_Pool.aCount[slot];
}

bool IsReserved(char16_t unit)
{
    // Every reserved unit is ASCII: a table answers at once.
    static const auto kTable = [] {
        std::array<bool, 128> table{};
        for (char16_t reserved : csReservedChar)
            table[reserved] = true;
        return table;
    }();
    // The bound is tested first, as it keeps the index inside the table; units from 128 up can be
    // part of a name.
    return unit < 128 && kTable[unit];
}

void TrimLeft(ScriptText& text)
{
    size_t n = 0;
    while (n < text.size() && (text[n] == u' ' || text[n] == u'\t' || text[n] == u'\n' || text[n] == u'\r'))
        ++n;
    text.remove_prefix(n);
}

// Leaves text untouched when it answers false. Only the units of the literal are compared, not the
// end of a word: "int" also matches the front of "integer".
bool StartsWith_ThenTrim(ScriptText& text, std::u16string_view literal)
{
    // Most tests fail on the first unit.
    if (!literal.empty() && (text.empty() || text.front() != literal.front()))
        return false;
    if (text.substr(0, literal.size()) != literal)
        return false;
    text.remove_prefix(literal.size());
    TrimLeft(text);
    return true;
}

// Empty when text begins with a reserved unit; "total = 5" gives "total". The caller removes the
// name itself.
ScriptText NameAtFront(ScriptText text)
{
    size_t n = 0;
    while (n < text.size() && !IsReserved(text[n]))
        ++n;
    return text.substr(0, n);
}

int32_t RealToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // 2147483647 has no exact float, so the test is against 2^31, the first value too large.
    // Converting an out-of-range float would be undefined; those in range lose their fraction,
    // -2.7 giving -2.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

namespace {

// Copies char by char, which is right only for ASCII such as std::to_chars writes.
std::u16string Widen(const char* first, const char* last)
{
    return std::u16string(first, last);
}

} // namespace

std::u16string RealText(float value)
{
    char buffer[64];
    // Six significant digits: 0.1f gives "0.1" and 1234567 gives "1.23457e+06". The buffer is
    // longer than any such text, so the error code is not looked at.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 6).ptr;
    return Widen(buffer, end);
}

std::u16string IntText(int64_t value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return Widen(buffer, end);
}

// Writes out only when it answers true, which lets Set pass its own member. Ints beyond 2^24 may
// be rounded: 16777217 becomes 16777216.
bool AsReal(const CVariable& value, float& out)
{
    if (value.Type() == kReal)
        out = static_cast<const CRealVariable&>(value).m_rValue;
    else if (value.Type() == kInt)
        out = float(static_cast<const CIntVariable&>(value).m_nValue);
    else
        return false;
    return true;
}

bool AsInt(const CVariable& value, int32_t& out, bool fFromFlag)
{
    switch (value.Type()) {
    case kReal: out = RealToInt(static_cast<const CRealVariable&>(value).m_rValue); return true;
    case kInt: out = static_cast<const CIntVariable&>(value).m_nValue; return true;
    case kFlag:
        if (!fFromFlag)
            return false;
        out = static_cast<const CFlagVariable&>(value).m_nValue != 0;
        return true;
    default: return false;
    }
}

// A NaN counts as set, since it differs from 0. Reals and ints give 0 or 1, while a flag's number
// is passed on as it stands.
bool AsFlag(const CVariable& value, int32_t& out)
{
    switch (value.Type()) {
    case kReal: out = static_cast<const CRealVariable&>(value).m_rValue != 0.0f; return true;
    case kInt: out = static_cast<const CIntVariable&>(value).m_nValue != 0; return true;
    case kFlag: out = static_cast<const CFlagVariable&>(value).m_nValue; return true;
    default: return false;
    }
}

// Null means either a type that cannot be made or no memory left; CScriptVarList::Add tells the
// two apart by the type.
VarPtr MakeVariable(int32_t type)
{
    switch (type) {
    case kReal: return VarPtr(new (std::nothrow) CRealVariable);
    case kInt: return VarPtr(new (std::nothrow) CIntVariable);
    case kString: return VarPtr(new (std::nothrow) CStringVariable);
    case kFlag: return VarPtr(new (std::nothrow) CFlagVariable);
    case kFile: return VarPtr(new (std::nothrow) CFileVariable);
    case kRealArray: return VarPtr(new (std::nothrow) CRealArrayVariable);
    case kIntArray: return VarPtr(new (std::nothrow) CIntArrayVariable);
    case kStringArray: return VarPtr(new (std::nothrow) CStringArrayVariable);
    case kFlagArray: return VarPtr(new (std::nothrow) CFlagArrayVariable);
    default: return nullptr;
    }
}

int CVariable::CompareProc(std::u16string_view a, std::u16string_view b)
{
    if (a.empty() || b.empty())
        return int(!a.empty()) - int(!b.empty());
    const size_t n = std::min(a.size(), b.size());
    // The signed difference puts units from 0x8000 up before ASCII: 0xAC00 against 'a' is -21504 -
    // 97. Both lists insert and search by this order, so their binary searches depend on its
    // staying the same for both.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return int(int16_t(a[i])) - int(int16_t(b[i]));
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

VarPtr CVariable::Clone() const
{
    return VarPtr(new (std::nothrow) CVariable(m_nType, m_sName));
}

CVariable* CVariable::Operate(int, const CVariable&, VarPtr&)
{
    return nullptr;
}

int CVariable::Set(CScriptManager&, ScriptText&)
{
    return 0;
}

// Accepts a value whose prefix operators cancel out, since only the last three arguments count
// here.
int CVariable::ApplyInverts(int, int, int negate, int logicalNot, int bitwiseNot)
{
    return (negate || logicalNot || bitwiseNot) ? 6 : 0;
}

int CVariable::EvaluateVarMember(CScriptManager&, VarPtr& result, ScriptText&)
{
    result.reset();
    return 6;
}

// " = 5 " becomes "5", and a text without "=" is only trimmed. Nothing left to evaluate, before or
// after the "=", fails with 6. Only one "=" is removed.
int CleanSetVal(ScriptText& text)
{
    TrimLeft(text);
    while (!text.empty() && kWhitespace.find(text.back()) != std::u16string_view::npos)
        text.remove_suffix(1);
    if (text.empty())
        return 6;
    if (text.front() != u'=')
        return 0;
    text.remove_prefix(1);
    TrimLeft(text);
    return text.empty() ? 6 : 0;
}

namespace {

// The value of the expression in text for an assignment from text.
int EvaluateSetText(CScriptManager& manager, ScriptText& text, VarPtr& value)
{
    if (const int rc = CleanSetVal(text))
        return rc;
    if (const int rc = Evaluate(manager, value, text))
        return rc;
    // An evaluation that succeeds without giving a value fails here, so the Set methods can use
    // value unchecked.
    return value ? 0 : 6;
}

} // namespace

// --- Real ---
VarPtr CRealVariable::Clone() const
{
    return VarPtr(new (std::nothrow) CRealVariable(m_rValue, Name()));
}

int CRealVariable::Set(CScriptManager& manager, ScriptText& text)
{
    VarPtr value;
    if (const int rc = EvaluateSetText(manager, text, value))
        return rc;
    // The variable keeps its own type and converts the value; when that fails, the old number
    // stays.
    return AsReal(*value, m_rValue) ? 0 : 6;
}

int CRealVariable::ApplyInverts(int notSeen, int tildeSeen, int negate, int logicalNot, int bitwiseNot)
{
    // Fails on "!" or "~" even where a pair of them cancels out, because the seen arguments are
    // tested too.
    if (notSeen || tildeSeen || logicalNot || bitwiseNot)
        return 6;
    if (negate)
        m_rValue = -m_rValue;
    return 0;
}

bool CRealVariable::AsText(std::u16string& text) const
{
    text = RealText(m_rValue);
    return true;
}

// --- Int ---
VarPtr CIntVariable::Clone() const
{
    return VarPtr(new (std::nothrow) CIntVariable(m_nValue, Name()));
}

int CIntVariable::Set(CScriptManager& manager, ScriptText& text)
{
    VarPtr value;
    if (const int rc = EvaluateSetText(manager, text, value))
        return rc;
    // A flag may be assigned to an int and gives 0 or 1.
    return AsInt(*value, m_nValue, true) ? 0 : 6;
}

int CIntVariable::Increment()
{
    // Counts in unsigned, where overflow is defined: 2147483647 wraps to -2147483648.
    m_nValue = int32_t(uint32_t(m_nValue) + 1u);
    return 0;
}

int CIntVariable::Decrement()
{
    m_nValue = int32_t(uint32_t(m_nValue) - 1u);
    return 0;
}

int CIntVariable::ApplyInverts(int notSeen, int, int negate, int logicalNot, int bitwiseNot)
{
    // The order of the steps matters: 5 with negate and bitwiseNot gives -5, then ~(-5) = 4.
    // Negating in unsigned leaves -2147483648 as it is.
    if (negate)
        m_nValue = int32_t(0u - uint32_t(m_nValue));
    if (bitwiseNot)
        m_nValue = ~m_nValue;
    // Any "!" reduces the number to 0 or 1, even when logicalNot is 0: 5 then gives 1, and with
    // logicalNot set it gives 0.
    if (notSeen)
        m_nValue = (m_nValue != 0) != (logicalNot != 0) ? 1 : 0;
    return 0;
}

bool CIntVariable::AsText(std::u16string& text) const
{
    text = IntText(m_nValue);
    return true;
}

// --- String ---
VarPtr CStringVariable::Clone() const
{
    return VarPtr(new (std::nothrow) CStringVariable(m_sValue, Name()));
}

int CStringVariable::Set(CScriptManager& manager, ScriptText& text)
{
    VarPtr value;
    if (const int rc = EvaluateSetText(manager, text, value))
        return rc;
    std::u16string assigned;
    // The bound lets through reals, ints, strings and flags and turns away files and arrays. The
    // text goes into a local first, so a failure leaves the old string in place.
    if (value->Type() > kFlag || !value->AsText(assigned))
        return 6;
    m_sValue = std::move(assigned);
    return 0;
}

// --- Flag ---
VarPtr CFlagVariable::Clone() const
{
    return VarPtr(new (std::nothrow) CFlagVariable(m_nValue, Name()));
}

int CFlagVariable::Set(CScriptManager& manager, ScriptText& text)
{
    VarPtr value;
    if (const int rc = EvaluateSetText(manager, text, value))
        return rc;
    return AsFlag(*value, m_nValue) ? 0 : 6;
}

int CFlagVariable::ApplyInverts(int, int tildeSeen, int negate, int logicalNot, int bitwiseNot)
{
    // A flag takes no "-" or "~", not even a pair of "~"; "!" turns any nonzero number into 0, and
    // 0 into 1.
    if (tildeSeen || negate || bitwiseNot)
        return 6;
    if (logicalNot)
        m_nValue = m_nValue == 0;
    return 0;
}

bool CFlagVariable::AsText(std::u16string& text) const
{
    text = m_nValue ? u"true" : u"false";
    return true;
}

} // namespace CScriptVarDef

using namespace CScriptVarDef;

// --- Variable list ---
size_t CScriptVarList::LowerBound(std::u16string_view name) const
{
    // The first place whose name does not sort before name, or Count() when there is none: where
    // the name is, or where it has to be inserted.
    return size_t(std::lower_bound(m_aVars.begin(), m_aVars.end(), name,
                                   [](const VarPtr& v, std::u16string_view k) { return CVariable::CompareProc(v->Name(), k) < 0; }) -
                  m_aVars.begin());
}

int64_t CScriptVarList::FindIndexOf(std::u16string_view name) const
{
    const size_t i = LowerBound(name);
    // The place found may hold a later name, so the names are compared as well.
    return i < m_aVars.size() && m_aVars[i]->Name() == name ? int64_t(i) : -1;
}

// The pointer outlives later insertions, which move only the owning pointers and not the
// variables; Reset ends it.
CVariable* CScriptVarList::Find(std::u16string_view name) const
{
    const int64_t i = FindIndexOf(name);
    return i < 0 ? nullptr : m_aVars[size_t(i)].get();
}

int CScriptVarList::Add(CScriptManager& manager, int32_t type, ScriptText& text, const CVariable* initial)
{
    const ScriptText name = NameAtFront(text);
    text.remove_prefix(name.size());
    TrimLeft(text);
    VarPtr made = MakeVariable(type);
    // For a type that can be declared, null means that memory ran out (5); other types fail with
    // 6. Nothing has been added to the list yet.
    if (!made)
        return type >= kReal && type <= kFlagArray && type != kStylusPoint ? 5 : 6;
    made->SetName(std::u16string(name));
    CVariable* target = nullptr;
    const size_t at = LowerBound(name);
    if (at < m_aVars.size() && m_aVars[at]->Name() == name) {
        if (!m_fAllowRedeclare)
            return 5;
        // A redeclared name keeps the variable it has, so pointers to it stay good; the one just
        // made is dropped on return. Without an initial value the old value stays too.
        target = m_aVars[at].get();
    } else {
        // Taken before the move, which leaves made null.
        target = made.get();
        m_aVars.insert(m_aVars.begin() + ptrdiff_t(at), std::move(made));
    }
    // An "=" in the text goes before initial. The variable is already in the list, so it stays
    // declared even when the assignment fails.
    if (!text.empty() && text.front() == u'=')
        return target->Set(manager, text);
    if (initial && type == kFile)
        return static_cast<CFileVariable*>(target)->Share(*initial);
    if (initial) {
        VarPtr other;
        // Assignment answers the target itself when it worked; any other answer counts as a
        // failure.
        return target->Operate(kOpAssign, *initial, other) == target ? 0 : 6;
    }
    return 0;
}

// --- Function list ---
int CScriptFuncList::Add(int32_t returnType, ScriptText text, int64_t filePos, int32_t line)
{
    const ScriptText name = NameAtFront(text);
    // A name that runs to the end of the text has no "(" after it; empty text ends here as well.
    if (name.size() == text.size())
        return 2;
    text.remove_prefix(name.size());
    while (!text.empty() && (text.front() == u'\t' || text.front() == u' '))
        text.remove_prefix(1);
    if (text.empty() || text.front() != u'(')
        return 2;
    CFunction function{std::u16string(name), returnType, filePos, line};
    const auto at = std::lower_bound(m_aFuncs.begin(), m_aFuncs.end(), std::u16string_view(function.m_sName),
                                     [](const CFunction& f, std::u16string_view k) { return CVariable::CompareProc(f.m_sName, k) < 0; });
    if (at != m_aFuncs.end() && at->m_sName == function.m_sName)
        return 5;
    // Inserting shifts the functions stored in the vector, so pointers from Find and indexes from
    // FindIndexOf hold only until the next Add or Reset.
    m_aFuncs.insert(at, std::move(function));
    return 0;
}

int64_t CScriptFuncList::FindIndexOf(std::u16string_view name) const
{
    // Has to compare as Add does, or the search would miss names that are there.
    const auto at = std::lower_bound(m_aFuncs.begin(), m_aFuncs.end(), name, [](const CFunction& f, std::u16string_view k) {
        return CVariable::CompareProc(f.m_sName, k) < 0;
    });
    return at != m_aFuncs.end() && at->m_sName == name ? int64_t(at - m_aFuncs.begin()) : -1;
}

const CFunction* CScriptFuncList::Find(std::u16string_view name) const
{
    const int64_t i = FindIndexOf(name);
    return i < 0 ? nullptr : &m_aFuncs[size_t(i)];
}
