// The statement interpreter: one statement, block tag or event line at a
// time from the front of the line buffer.
#include "base/ErrorCodes.h"
#include "script/CScriptBlocks.h"
#include "script/CScriptArrays.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptSysFunc.h"
#include "script/CScriptMessages.h"
#include <algorithm>
#include <charconv>
#include <cmath>

using namespace CScriptVarDef;

namespace {

// Goes on with the statement steps after a tag that opened an unknown block.
constexpr int kGoOn = -1;

// Runs a script in steps: ProcessLine takes text from the front of m_sLine and hands it, by the
// kind of the open block, to the tag, data, event or statement code. kErrNone and kErrHandled both
// mean that the script goes on. Control flow is not parsed ahead; a block's nFlavour records what
// its last statement did: 0 a branch ran, 1 a condition failed, 2 a "for" and 3 a "while" in
// progress, 4 "break", 5 "continue", 6 a function call. Loops repeat by seeking back to their
// keyword and reading the head again.
struct SKeyword {
    std::u16string_view text;
    int32_t type;
};
// Declarations, in the order they are tested.
constexpr SKeyword kDeclarations[] = {{u"string ", kString},       {u"real ", kReal},          {u"int ", kInt},
                                      {u"flag ", kFlag},           {u"stringarray ", kStringArray}, {u"realarray ", kRealArray},
                                      {u"intarray ", kIntArray},   {u"flagarray ", kFlagArray}, {u"file ", kFile},
                                      {u"void ", kVoid}};

// The control words, by their index in the statement heads.
enum EKeyword : int16_t { kKeywordIf, kKeywordElse, kKeywordFor, kKeywordWhile, kKeywordBreak, kKeywordContinue, kKeywordReturn, kKeywordExit };
// Must keep the order of EKeyword: StatementHead stores the index found here and ProcessStatement
// switches on the enum.
constexpr std::u16string_view kKeywords[] = {u"if", u"else", u"for", u"while", u"break", u"continue", u"return", u"exit"};

// Milliseconds of seconds, rounded half away from zero and kept within 32 bits.
uint32_t Milliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    // The negated test also catches NaN, which fails every comparison, so it gives 0 just as zero
    // and negative times do.
    if (!(ms > 0))
        return 0;
    // The limit is tested before the cast, because converting a double beyond the range of
    // uint32_t is undefined. For example, 0.0625 seconds are 62.5 ms and give 63.
    return ms >= 4294967295.0 ? UINT32_MAX : uint32_t(ms + 0.5);
}

// The leading decimal number of a time word, read in the C locale.
double LeadingSeconds(ScriptText word)
{
    // from_chars reads bytes, so units beyond ASCII become "?", which ends the number. Without a
    // leading number value stays 0: "2.5s" gives 2.5 and "abc" gives 0.
    std::string ascii;
    for (char16_t c : word.substr(0, 64))
        ascii.push_back(c < 0x80 ? char(c) : '?');
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    return value;
}

} // namespace

int CScriptManager::ProcessLine()
{
    if (EscapeDown())
        return kErrCancelled;
    // Bodies of "if", "else" and loops come back into ProcessLine, so nesting in the script uses
    // the native stack; the guard turns nesting that is too deep into an error.
    CNativeDepth depth(*this);
    if (!depth)
        return kErrBadParam;
    // Cleared at each step, so that a wait is not carried over into a step that has none.
    m_nPendingWaitMs = 0;
    TrimLeft(m_sLine);
    if (m_sLine.empty())
        return kErrHandled;
    if (m_sLine.substr(0, 2) == u"//") {
        m_sLine = {};
        return kErrHandled;
    }
    if (StartsWith_ThenTrim(m_sLine, u"/*")) {
        const int rc = SkipCommentBlock();
        return rc ? rc : int(kErrHandled);
    }
    CBlockState& block = m_FileState.current.current;
    // The flavour is handed on as previous and then cleared, so an "else" or a repeated loop head
    // sees just the statement before it. Empty lines and comments have returned above and leave it
    // as it was, so they may stand between "}" and "else".
    const int32_t previous = block.nFlavour;
    block.nFlavour = -1;
    // Nothing in an unknown block is interpreted: lines are dropped until the end tag built from
    // the stored name turns up. For a block named "x" that is "</x>", and text behind it on the
    // line is kept for the next step.
    if (block.nKind == kBlockUnknown) {
        const std::u16string closing = u"</" + block.sName + u">";
        const size_t at = m_sLine.find(closing);
        if (at == ScriptText::npos) {
            m_sLine = {};
            return kErrHandled;
        }
        m_sLine.remove_prefix(at + closing.size());
        TrimLeft(m_sLine);
        const int rc = PopBlock();
        return rc ? rc : int(kErrHandled);
    }
    // A lone "<" is left to the statement code, since ProcessBlockTag looks at the second unit.
    if (m_sLine.front() == u'<' && m_sLine.size() > 1) {
        const int rc = ProcessBlockTag();
        if (rc != kGoOn)
            return rc;
    }
    // Asked afresh, because the tag step may have opened a block of another kind.
    const int32_t kind = m_FileState.current.current.nKind;
    // Data kinds are sorted out before statements, so that their lines are not taken for script
    // code. With a name pending in m_pEvents the lines belong to that command; without one they
    // end up in ProcessPayloadLine.
    if (kind == kBlockBinaryData && !m_pEvents->sBinaryName.empty())
        return StartsWith_ThenTrim(m_sLine, u"}") ? ProcessBinaryCommand() : ProcessBinaryCommandData();
    if (kind == kBlockPointsArray && !m_pEvents->sBinaryName.empty())
        return StartsWith_ThenTrim(m_sLine, u"}") ? ProcessPointsArrayCommand() : ProcessPointsArrayData();
    if ((kind == kBlockListItem || kind == kBlockListItemBinary) && !m_pEvents->sListName.empty())
        return ProcessListData(kind);
    // The range test needs the stroke kinds from kBlockStrokeEvent to kBlockRandSeed to stay next
    // to each other. ProcessBlockTag leans on the same order when it sends ids from
    // kBlockStrokeEvent up to ProcessStrokeTag.
    if (kind >= kBlockStrokeEvent && kind <= kBlockRandSeed)
        return StartsWith_ThenTrim(m_sLine, u"Wait:") ? ProcessWait() : ProcessEventStroke();
    if (kind == kBlockBinaryData || kind == kBlockPointsArray || kind == kBlockListItem || kind == kBlockListItemBinary)
        return ProcessPayloadLine();
    return ProcessStatement(previous);
}

// A tag's index in kScriptBlocks is also its block kind, so the order of that table must match the
// kBlock constants. Known tags finish the step; an unknown opening tag returns kGoOn, and
// ProcessLine carries on with the same line.
int CScriptManager::ProcessBlockTag()
{
    CCallState& frame = m_FileState.current;
    const bool closing = m_sLine[1] == u'/';
    for (int id = 0; id < int(std::size(kScriptBlocks)); ++id) {
        if (closing) {
            if (!StartsWith_ThenTrim(m_sLine, BlockName(id, 0)))
                continue;
            if (id != frame.current.nKind) {
                ReportScriptError(ScriptString(u"Wrong close block. Expected: </") + ScriptString(frame.current.sName) +
                                  ScriptString(u"> but found: ") + ScriptString(BlockName(id, 0)));
                return kErrCancelled;
            }
            // The block is closed before the stroke code hears of it, so that code finds the outer
            // block current. On opening, the new block is already in place when it is told.
            int rc = PopBlock();
            if (!rc && id >= kBlockStrokeEvent)
                rc = ProcessStrokeTag(id, 1);
            return rc ? rc : int(kErrHandled);
        }
        if (!StartsWith_ThenTrim(m_sLine, BlockName(id, 1)))
            continue;
        // A parent of 0 sets no condition; other blocks may open directly inside their parent kind
        // and nowhere else.
        if (kScriptBlocks[id].nParent != 0 && kScriptBlocks[id].nParent != frame.current.nKind) {
            ReportScriptError(ScriptString(u"Block cant be nested here."));
            return kErrCancelled;
        }
        if (const int rc = frame.PushBlock(std::u16string(kScriptBlocks[id].name)))
            return rc;
        m_FileState.current.current.nKind = id;
        const int rc = id >= kBlockStrokeEvent ? ProcessStrokeTag(id, 0) : int(kErrNone);
        return rc ? rc : int(kErrHandled);
    }
    const size_t end = m_sLine.find(u'>');
    if (end == ScriptText::npos) {
        ReportScriptError(ScriptString(u"I have no idea what to do with this, sorry."));
        // The rest of the line is dropped so that the report is not repeated.
        m_sLine = {};
        return kErrCancelled;
    }
    // For "<abc> def" end is 4, so the name is the 3 units from index 1, "abc", and "def" stays in
    // the buffer.
    if (const int rc = frame.PushBlock(std::u16string(m_sLine.substr(1, end - 1))))
        return rc;
    m_FileState.current.current.nKind = kBlockUnknown;
    m_sLine.remove_prefix(end + 1);
    TrimLeft(m_sLine);
    return kGoOn;
}

int CScriptManager::ProcessPayloadLine()
{
    // Data payloads are carried for the replay of recorded strokes and
    // images; the interpreter passes their lines over. "}" ends a payload
    // that a "{" opened.
    if (StartsWith_ThenTrim(m_sLine, u"}") && m_FileState.current.current.sName.empty()) {
        // An empty name marks a block pushed for a "{". Blocks opened by a tag carry its name and
        // wait for their end tag instead.
        m_FileState.current.PopBlock();
        return kErrHandled;
    }
    m_sLine = {};
    return kErrHandled;
}

// The order of the tests sets the precedence: braces and ";", declarations, built-in names,
// variables, user functions, control words, and event lines last. A word found in an earlier group
// hides the same word in a later one. previous is the flavour left by the statement before, which
// "else" and the loops need.
int CScriptManager::ProcessStatement(int32_t previous)
{
    // A tag may have taken the whole line.
    if (m_sLine.empty())
        return kErrHandled;
    if (StartsWith_ThenTrim(m_sLine, u"{"))
        return m_FileState.current.PushBlock(std::u16string()) ? int(kErrBadParam) : int(kErrHandled);
    if (StartsWith_ThenTrim(m_sLine, u"}")) {
        if (const int rc = PopBlock())
            return rc;
        if (m_FileState.current.current.nFlavour != 6)
            return kErrHandled;
        // A user function has reached its end without "return".
        if (m_FileState.current.pReturnTarget)
            return kErrBadParam;
        // Without a return target, reaching the closing brace is the normal way back.
        const int rc = ReturnToCaller();
        return rc ? rc : int(kErrHandled);
    }
    if (StartsWith_ThenTrim(m_sLine, u";"))
        return kErrHandled;
    const CScriptSource::SStatement head = StatementHead();
    if (head.nDeclaration >= 0) {
        m_sLine.remove_prefix(head.nDeclarationUnits);
        return AddVarDef(kDeclarations[head.nDeclaration].type, nullptr);
    }
    ScriptText word = m_sLine.substr(0, head.nWordLength);
    if (word.empty() || word.size() == m_sLine.size()) {
        word = m_sLine;
        // An empty view at the end of the line, and not {}, keeps the pointer inside the file's
        // text, so PosOf still finds its place.
        m_sLine = m_sLine.substr(m_sLine.size());
    }
    // Built-in statements win over variables and user functions of the same name.
    if (CScriptSysFunc::IsStatementName(word)) {
        const std::u16string name(word);
        // The comparison is 1 while the buffer still starts with the word and 0 when the word took
        // the whole line and was removed above. For "Foo 3" this removes 3 units, for "Foo" alone
        // none.
        m_sLine.remove_prefix(std::min(word.size(), m_sLine.size()) * (m_sLine.data() == word.data()));
        return CScriptSysFunc::EvaluateSystemVoidFunction(*this, name, m_sLine);
    }
    if (CVariable* variable = LocateVariable(word)) {
        m_sLine.remove_prefix(std::min(word.size(), m_sLine.size()) * (m_sLine.data() == word.data()));
        TrimLeft(m_sLine);
        return ProcessVariableStatement(*variable);
    }
    if (const CFunction* function = m_FileState.functions.Find(word)) {
        m_sLine.remove_prefix(std::min(word.size(), m_sLine.size()) * (m_sLine.data() == word.data()));
        TrimLeft(m_sLine);
        return ProcessFunctionCall(*function);
    }
    // The place of the keyword in the file, to which PopBlock and RunLoopBody return for another
    // pass.
    const int64_t keywordPos = PosOf(word);
    auto take = [&] {
        if (m_sLine.data() == word.data())
            m_sLine.remove_prefix(word.size());
        TrimLeft(m_sLine);
    };
    switch (head.nKeyword) {
    case kKeywordIf:
        take();
        return ProcessIf();
    case kKeywordElse:
        take();
        return ProcessElse(previous);
    case kKeywordFor:
        take();
        return ProcessFor(keywordPos, previous);
    case kKeywordWhile:
        take();
        return ProcessWhile(keywordPos, previous);
    case kKeywordBreak:
    case kKeywordContinue:
        // The word needs no take(), because ProcessBreak drops the rest of the line.
        return ProcessBreak(head.nKeyword == kKeywordBreak ? 4 : 5);
    case kKeywordReturn:
        take();
        return ProcessReturn();
    case kKeywordExit:
        Stop();
        SetUIData(kDataScriptState, this, kScriptFinished);
        return kErrCancelled;
    default: break;
    }
    return ProcessEventLine();
}

// The declaration keyword and the name at the front of the statement in the
// line buffer, read from the text once and kept by its place in the file.
CScriptSource::SStatement CScriptManager::StatementHead() const
{
    const CScriptSource* file = m_FileState.pFile.get();
    const int64_t pos = PosOf(m_sLine);
    // A loop comes past the same positions on every pass, so the kept head saves the search. The
    // length is compared because the result depends on where the view ends: a name that fills it
    // is treated as a whole line. Text outside the file has position -1 and is worked out each
    // time.
    if (const CScriptSource::SStatement* kept = file && pos >= 0 ? file->Statement(pos) : nullptr)
        if (kept->nViewLength == m_sLine.size())
            return *kept;
    CScriptSource::SStatement head;
    head.nViewLength = m_sLine.size();
    // These are the first letters of the declaration words, a quick test that spares other
    // statements the table. A new word in kDeclarations with another first letter has to add it
    // here. front() needs text, which ProcessStatement has made sure of.
    if (std::u16string_view(u"srifv").find(m_sLine.front()) != std::u16string_view::npos)
        for (size_t i = 0; i < std::size(kDeclarations); ++i) {
            ScriptText rest = m_sLine;
            if (StartsWith_ThenTrim(rest, kDeclarations[i].text)) {
                head.nDeclaration = int16_t(i);
                // Counts the keyword and the spaces trimmed after it: "int  n;" has 7 units and
                // leaves 2, so 5 are to be removed.
                head.nDeclarationUnits = uint32_t(m_sLine.size() - rest.size());
                break;
            }
        }
    head.nWordLength = NameAtFront(m_sLine).size();
    ScriptText word = m_sLine.substr(0, head.nWordLength);
    if (word.empty() || word.size() == m_sLine.size())
        word = m_sLine;
    const auto keyword = std::find(std::begin(kKeywords), std::end(kKeywords), word);
    if (keyword != std::end(kKeywords))
        head.nKeyword = int16_t(keyword - std::begin(kKeywords));
    if (file && pos >= 0)
        file->KeepStatement(pos, head);
    return head;
}

// What follows the name picks the form: "." a member, "[" an array element, and other text goes to
// EvaluateStatement with the variable as its target. The value of a member is dropped, since
// nothing in a statement takes it.
int CScriptManager::ProcessVariableStatement(CVariable& variable)
{
    if (StartsWith_ThenTrim(m_sLine, u".")) {
        VarPtr value;
        const int rc = variable.EvaluateVarMember(*this, value, m_sLine);
        return rc ? rc : int(kErrHandled);
    }
    if (!m_sLine.empty() && m_sLine.front() == u'[') {
        auto* array = dynamic_cast<CArrayVariable*>(&variable);
        if (!array)
            return kErrBadParam; // only arrays have elements
        m_sLine.remove_prefix(1);
        uint32_t index = 0;
        if (const int rc = ExtractInt(*this, index, m_sLine))
            return rc;
        TrimLeft(m_sLine);
        if (!StartsWith_ThenTrim(m_sLine, u"]"))
            return kErrBadParam;
        const int rc = array->EvaluateArrayMember(*this, index, m_sLine);
        return rc ? rc : int(kErrHandled);
    }
    const int rc = EvaluateStatement(*this, variable, m_sLine);
    return rc ? rc : int(kErrHandled);
}

// Arguments are evaluated while the caller's blocks are still open, before PrepareFunctionCall
// jumps away. The body is not run here; its lines follow in later steps until ReturnToCaller
// brings back the rest of this line.
int CScriptManager::ProcessFunctionCall(const CFunction& function)
{
    if (!StartsWith_ThenTrim(m_sLine, u"("))
        return kErrBadParam;
    std::vector<VarPtr> arguments;
    while (m_sLine.empty() || m_sLine.front() != u')') {
        if (m_sLine.empty())
            return kErrBadParam;
        VarPtr argument;
        if (Evaluate(*this, argument, m_sLine) || !argument)
            return kErrBadParam;
        arguments.push_back(std::move(argument));
        StartsWith_ThenTrim(m_sLine, u",");
    }
    m_sLine.remove_prefix(1);
    m_FileState.current.pReturnTarget = nullptr;
    const int rc = PrepareFunctionCall(function, arguments);
    return rc ? rc : int(kErrHandled);
}

// The block after a condition: braced, it is entered or skipped; a single
// statement is run or skipped. The flavour marks what a following "else"
// or the loop line sees, unless a "break" or "continue" ran.
int CScriptManager::RunOrSkipBody(bool run, int32_t flavour)
{
    if (FindNextNonSpaceChar())
        return kErrBadParam;
    auto mark = [this](int32_t value) {
        int32_t& current = m_FileState.current.current.nFlavour;
        if (current != 4 && current != 5)
            current = value;
    };
    if (StartsWith_ThenTrim(m_sLine, u"{")) {
        if (!run) {
            mark(1);
            return SkipBlock(1) ? int(kErrBadParam) : int(kErrHandled);
        }
        // Set on the outer block before the body's block is pushed, so it is what comes to light
        // when the body's "}" pops that block.
        m_FileState.current.current.nFlavour = flavour;
        return m_FileState.current.PushBlock(std::u16string()) ? int(kErrBadParam) : int(kErrHandled);
    }
    if (!run) {
        const int rc = SkipStatement(0);
        mark(1);
        return rc ? rc : int(kErrHandled);
    }
    const int rc = ProcessLine();
    if (rc != kErrNone && rc != kErrHandled)
        return rc;
    // The statement's ";" belongs to it, so that an "else" may follow on the line.
    StartsWith_ThenTrim(m_sLine, u";");
    // Has to follow ProcessLine, which clears the flavour on entry. After "if (x) break;" the
    // current block is the loop's own, and mark() keeps the 4 that ProcessBreak put there.
    mark(flavour);
    return kErrHandled;
}

int CScriptManager::ProcessIf()
{
    if (!StartsWith_ThenTrim(m_sLine, u"("))
        return kErrBadParam;
    CFlagVariable condition;
    if (const int rc = condition.Set(*this, m_sLine))
        return rc;
    if (!StartsWith_ThenTrim(m_sLine, u")"))
        return kErrBadParam;
    // 0 is passed for a branch that runs, while RunOrSkipBody itself marks 1 for one it skips;
    // ProcessElse receives either as previous.
    return RunOrSkipBody(condition.m_nValue != 0, 0);
}

int CScriptManager::ProcessElse(int32_t previous)
{
    // Other flavours mean that the statement before was not an "if", and the "else" has nothing to
    // belong to.
    if (previous != 0 && previous != 1)
        return kErrBadParam;
    if (m_sLine.substr(0, 2) == u"if") {
        // No branch has run yet, so the "if" is run like a statement of its own and marks its own
        // result for the next "else".
        if (previous == 1)
            return ProcessLine();
        // A branch already ran: the condition is still evaluated, once.
        m_sLine.remove_prefix(2);
        TrimLeft(m_sLine);
        VarPtr discarded;
        const int group = ExtractSubscript(*this, discarded, m_sLine);
        if (group != 2)
            return group ? group : int(kErrBadParam);
        const int rc = RunOrSkipBody(false, 0);
        // RunOrSkipBody has just marked 1 for the skipped body. Putting 0 back keeps the chain
        // closed: in "if (a) {} else if (b) {} else {}" with a true, the last "else" must see 0,
        // or it would run too.
        m_FileState.current.current.nFlavour = 0;
        return rc;
    }
    if (FindNextNonSpaceChar())
        return kErrBadParam;
    if (StartsWith_ThenTrim(m_sLine, u"{")) {
        if (previous == 1)
            return m_FileState.current.PushBlock(std::u16string()) ? int(kErrBadParam) : int(kErrHandled);
        // The "{" has been taken already, so the skip starts at depth 1.
        return SkipBlock(1) ? int(kErrBadParam) : int(kErrHandled);
    }
    if (previous == 1)
        return ProcessLine();
    const int rc = SkipStatement(0);
    return rc ? rc : int(kErrHandled);
}

// A braced body is merely entered here; its lines run in later steps, and PopBlock sends reading
// back to the loop's head at the "}". A single statement is run within this same step.
int CScriptManager::RunLoopBody(bool condition, int32_t flavour)
{
    CBlockState& block = m_FileState.current.current;
    // When the condition fails the flavour stays at the -1 set by ProcessLine, so this block no
    // longer passes for a loop in progress.
    if (condition)
        block.nFlavour = flavour;
    if (FindNextNonSpaceChar())
        return kErrBadParam;
    if (StartsWith_ThenTrim(m_sLine, u"{")) {
        if (!condition)
            return SkipBlock(1) ? int(kErrBadParam) : int(kErrHandled);
        return m_FileState.current.PushBlock(std::u16string()) ? int(kErrBadParam) : int(kErrHandled);
    }
    if (!condition) {
        const int rc = SkipStatement(0);
        return rc ? rc : int(kErrHandled);
    }
    if (m_FileState.current.PushBlock(std::u16string()))
        return kErrBadParam;
    const int rc = ProcessLine();
    if (rc != kErrNone && rc != kErrHandled)
        return rc;
    m_FileState.current.PopBlock();
    CBlockState& loop = m_FileState.current.current;
    if (loop.nFlavour != 4)
        loop.nFlavour = flavour;
    if (const int seek = SeekTo(loop.nReturnPos))
        return seek;
    m_FileState.current.nLineNumber = loop.nReturnLine - 1;
    m_sLine = {};
    return kErrHandled;
}

int CScriptManager::ProcessWhile(int64_t keywordPos, int32_t previous)
{
    CBlockState& block = m_FileState.current.current;
    // The way back is kept in the block that holds the loop, where PopBlock looks for it once the
    // body's block is gone.
    block.nReturnPos = keywordPos;
    block.nReturnLine = m_FileState.current.nLineNumber;
    if (!StartsWith_ThenTrim(m_sLine, u"("))
        return kErrBadParam;
    CFlagVariable condition;
    if (const int rc = condition.Set(*this, m_sLine))
        return rc;
    StartsWith_ThenTrim(m_sLine, u";");
    if (!StartsWith_ThenTrim(m_sLine, u")"))
        return kErrBadParam;
    // After a "break" reading comes back to this line with previous at 4: the condition is still
    // evaluated, but the body is skipped whatever it gives.
    return RunLoopBody(condition.m_nValue != 0 && previous != 4, 3);
}

// The head is read again on each pass, and previous tells which parts to run. In "for (i = 0; i <
// 3; i = i + 1)" the first pass sets i to 0, skips the step and tests 0 < 3. The next arrives with
// previous 2, skips "i = 0", makes i 1 and tests 1 < 3. With i at 3 the test fails and the body is
// skipped.
int CScriptManager::ProcessFor(int64_t keywordPos, int32_t previous)
{
    if (!StartsWith_ThenTrim(m_sLine, u"("))
        return kErrBadParam;
    const bool again = previous == 2 || previous == 4 || previous == 5;
    if (again) {
        if (const int rc = SkipStatement(0))
            return rc;
    } else {
        const int rc = ProcessLine();
        if (rc != kErrNone && rc != kErrHandled)
            return rc;
        CBlockState& block = m_FileState.current.current;
        // Stored on the first pass alone; later passes arrive through these values and leave them
        // in place.
        block.nReturnPos = keywordPos;
        block.nReturnLine = m_FileState.current.nLineNumber;
    }
    StartsWith_ThenTrim(m_sLine, u";");
    // The condition stands before the step in the text but is evaluated after it, so its text is
    // kept here and passed over for now.
    ScriptText conditionText = m_sLine;
    if (const int rc = SkipStatement(1))
        return rc;
    StartsWith_ThenTrim(m_sLine, u";");
    // The step runs after a completed body or a "continue". On the first pass and after a "break"
    // it is skipped.
    if (previous == 2 || previous == 5) {
        // ProcessLine writes its flavour into the current block, so the step gets one of its own
        // and the loop's block stays untouched.
        if (m_FileState.current.PushBlock(std::u16string()))
            return kErrBadParam;
        const int rc = ProcessLine();
        m_FileState.current.PopBlock();
        if (rc != kErrNone && rc != kErrHandled)
            return rc;
    } else if (const int rc = SkipStatement(1)) {
        return rc;
    }
    CFlagVariable condition;
    if (const int rc = condition.Set(*this, conditionText))
        return rc;
    if (!StartsWith_ThenTrim(m_sLine, u")"))
        return kErrBadParam;
    return RunLoopBody(condition.m_nValue != 0 && previous != 4, 2);
}

// PopBlock seeks back to the keyword as soon as the loop's block comes up, so what is left is to
// replace the loop's flavour. The head then reads it as previous: 4 skips the body, 5 lets the
// loop go on with its next pass.
int CScriptManager::ProcessBreak(int32_t flavour)
{
    do {
        if (const int rc = PopBlock())
            return rc;
    } while (m_FileState.current.current.nFlavour != 2 && m_FileState.current.current.nFlavour != 3);
    m_FileState.current.current.nFlavour = flavour;
    m_sLine = {};
    return kErrHandled;
}

// The value is worked out first, while the function's own blocks and variables are still open, and
// handed to the return target before the blocks are closed. A bare "return;" hands over a null
// value.
int CScriptManager::ProcessReturn()
{
    VarPtr value;
    if (!m_sLine.empty() && m_sLine.front() != u';' && m_sLine.front() != u'\\')
        if (const int rc = Evaluate(*this, value, m_sLine))
            return rc;
    CCallState& frame = m_FileState.current;
    if (frame.pReturnTarget) {
        *frame.pReturnTarget = std::move(value);
        frame.pReturnTarget = nullptr;
    }
    // Closing blocks may seek back to a loop around the "return"; that does no harm, as
    // ReturnToCaller sets the position anew. Flavour 6 marks the level of the call, where the
    // closing stops.
    do {
        if (const int rc = PopBlock())
            return rc;
    } while (m_FileState.current.current.nFlavour != 6);
    return ReturnToCaller();
}

// Back from a user function: the caller's frame, its position and the rest of its line.
int CScriptManager::ReturnToCaller()
{
    m_FileState.PopCallState();
    const CBlockState& parameters = m_FileState.current.current;
    if (const int rc = SeekTo(parameters.nReturnPos))
        return rc;
    // The full number and not one less, as for a loop: the rest of the line comes back from
    // sPendingText and is not read again.
    m_FileState.current.nLineNumber = parameters.nReturnLine;
    m_sLine = m_FileState.current.sPendingText;
    m_FileState.current.sPendingText = {};
    // The parameter block goes last, because the position and line to return to are read from it.
    return PopBlock();
}

// The last stop for text that no statement form has claimed. What it does not know either is an
// error, which is how a misspelt name ends up as kErrBadParam.
int CScriptManager::ProcessEventLine()
{
    if (StartsWith_ThenTrim(m_sLine, u"Wait:"))
        return ProcessWait();
    CBlockState& block = m_FileState.current.current;
    switch (block.nKind) {
    case kBlockStartupFeatures:
        if (StartsWith_ThenTrim(m_sLine, u"Script Startup Features:")) {
            if (!StartsWith_ThenTrim(m_sLine, u"{"))
                return kErrFileReadWrite;
            if (m_FileState.current.PushBlock(std::u16string()))
                return kErrBadParam;
            // The new block has no name, so ProcessPayloadLine passes its lines over and closes it
            // at the "}".
            m_FileState.current.current.nKind = kBlockBinaryData;
        }
        m_sLine = {};
        return kErrHandled;
    case kBlockHeader:
    case kBlockVersion:
        // Read when the script was loaded: the rest of the block is passed over.
        m_sLine = {};
        // As an unknown block it is passed over by ProcessLine from the next step on. Its stored
        // name is unchanged, so its own end tag still closes it.
        block.nKind = kBlockUnknown;
        return kErrHandled;
    default: break;
    }
    if (!StartsWith_ThenTrim(m_sLine, u"EvType:"))
        return kErrBadParam;
    if (!StartsWith_ThenTrim(m_sLine, u"Command")) {
        m_sLine = {};
        return kErrHandled;
    }
    const int rc = ProccessEventCommand();
    // A cancelled command does not end the script; other errors are passed on.
    return rc == kErrCancelled ? int(kErrHandled) : rc;
}

// Reads "(expression)" or a number as seconds, and "m:s" as minutes and seconds. The number forms
// use the C locale, so the decimal sign is a point on any system.
int CScriptManager::ProcessWait()
{
    uint32_t wait = 0;
    if (!m_sLine.empty() && m_sLine.front() == u'(') {
        float seconds = 0;
        if (const int rc = ExtractReal(*this, seconds, m_sLine))
            return rc;
        wait = Milliseconds(seconds);
    } else {
        const size_t space = m_sLine.find_first_of(kWhitespace);
        // The colon is sought in front of the first space alone, so one further along the line is
        // not taken for minutes.
        const size_t colon = m_sLine.substr(0, space).find(u':');
        if (colon != ScriptText::npos) {
            // Minutes are cut to a whole number: "1:30" gives 60000 ms here and 30000 below, 90000
            // in all, while "1.5:00" counts as one minute.
            wait = Milliseconds(std::trunc(LeadingSeconds(m_sLine.substr(0, colon))) * 60.0);
            m_sLine.remove_prefix(colon + 1);
            TrimLeft(m_sLine);
        }
        const size_t end = std::min(m_sLine.find_first_of(kWhitespace), m_sLine.size());
        // Added in 64 bits and then capped, because two large parts could wrap round in 32 bits
        // and turn a long wait into a short one.
        const uint64_t total = uint64_t(wait) + Milliseconds(LeadingSeconds(m_sLine.substr(0, end)));
        wait = uint32_t(std::min<uint64_t>(total, UINT32_MAX));
        m_sLine.remove_prefix(end);
        TrimLeft(m_sLine);
    }
    // The wait is kept as the script states it; the scaled value serves the tests below.
    m_nPendingWaitMs = wait;
    const uint32_t scaled = ScaledWait(wait);
    if (m_fHonourWaits && float(scaled) > m_rLongWaitSeconds * 1000.0f) {
        float seconds = float(scaled) / 1000.0f;
        SetUIData(kDataLongWait, &seconds, 0);
    }
    // The two success codes tell steps apart: kErrNone comes back once the step clock has passed
    // 49 ms or when a scaled wait above 4 ms is to be honoured. With waits honoured and the clock
    // at 10 ms, a wait of 4 still gives kErrHandled and one of 5 gives kErrNone.
    if (m_StepClock.ElapsedMilliSeconds() > 49 || (m_fHonourWaits && scaled > 4))
        return kErrNone;
    return kErrHandled;
}
