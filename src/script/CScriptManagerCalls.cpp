// Declarations, user functions, nested files, and passing over statements,
// blocks and comments.
#include "base/ErrorCodes.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

using namespace CScriptVarDef;

namespace {

// Moves the interpreter's place in a script's text: it notes where functions start, jumps into
// them, enters nested files and passes over text that is not to run. m_sLine is the unread rest of
// the line, normally a view into the file's own text, which lets PosOf turn it into an offset for
// a later SeekTo. A call first opens a block for its parameters, which also keeps the place to
// come back to, and then a new call state for the body. SkipStatement and SkipBlock share
// ScanSkipped, which works on one buffered line at a time.
bool IsQuote(char16_t unit)
{
    return unit == u'"' || unit == u'\u201C' || unit == u'\u201D';
}

// The index just after the string that starts at quote, or the text's end.
size_t AfterString(ScriptText text, size_t quote)
{
    // A backslash takes the next unit with it, so an escaped quote does not end the string. A
    // backslash as the last unit carries i past the size, and the text's end is returned.
    for (size_t i = quote + 1; i < text.size(); i += text[i] == u'\\' ? 2 : 1)
        if (IsQuote(text[i]))
            return i + 1;
    return text.size();
}

} // namespace

// Works by pointer and not by content: a view outside the loaded file's units, or no file at all,
// gives -1. A view at the very end is accepted and gives the file's length.
int64_t CScriptManager::PosOf(ScriptText text) const
{
    const CScriptSource* file = m_FileState.pFile.get();
    if (!file)
        return -1;
    const std::u16string_view units = file->Units();
    if (text.data() < units.data() || text.data() > units.data() + units.size())
        return -1;
    return int64_t(text.data() - units.data());
}

// Moves the read position alone; the line buffer and line number keep their old values, so a
// caller that jumps must set those too. The end of the file is a valid target, while a -1 from
// PosOf is refused.
int CScriptManager::SeekTo(int64_t pos)
{
    if (!m_FileState.pFile || pos < 0 || pos > m_FileState.pFile->Length())
        return kErrFileReadWrite;
    m_FileState.nReadPos = pos;
    return kErrNone;
}

// The prefix decides the scope: a prefixed name is sought among the globals alone, with no
// fallback to locals. For other names the open block comes first, so its variable hides one of the
// same name in a saved block.
CVariable* CScriptManager::LocateVariable(std::u16string_view name) const
{
    if (name.substr(0, kGlobalPrefix.size()) == kGlobalPrefix)
        return m_GlobalVars.Find(name);
    const CCallState& frame = m_FileState.current;
    if (CVariable* found = frame.current.locals.Find(name))
        return found;
    for (const CBlockState& block : frame.aSavedBlocks)
        if (CVariable* found = block.locals.Find(name))
            return found;
    return nullptr;
}

int CScriptManager::PopBlock()
{
    CCallState& frame = m_FileState.current;
    if (frame.aSavedBlocks.empty()) {
        ReportScriptError(ScriptString(u"Unexpected block end. "));
        return kErrCancelled;
    }
    frame.PopBlock();
    const CBlockState& restored = frame.current;
    // The flavour of the uncovered block tells what has just ended: 2 is the body of a "for", 3
    // that of a "while", 6 that of a function. For a loop, the seek makes its head line run again.
    if (restored.nFlavour == 2 || restored.nFlavour == 3 || restored.nFlavour == 6) {
        if (const int rc = SeekTo(restored.nReturnPos))
            return rc;
        frame.nLineNumber = restored.nReturnLine - 1;
        m_sLine = {};
    }
    return kErrNone;
}

// Success means that the buffer holds text, however many lines had to be read for it, so callers
// such as AddVarDef may look at front() without a test. An error from ReadLine is passed on.
int CScriptManager::FindNextNonSpaceChar()
{
    TrimLeft(m_sLine);
    if (m_sLine.substr(0, 2) == u"//")
        m_sLine = {};
    while (m_sLine.empty()) {
        if (const int rc = ReadLine())
            return rc;
        TrimLeft(m_sLine);
        if (m_sLine.substr(0, 2) == u"//")
            m_sLine = {};
        else if (StartsWith_ThenTrim(m_sLine, u"/*"))
            if (const int rc = SkipCommentBlock())
                return rc;
    }
    return kErrNone;
}

// Scans the buffer for the end of a skipped statement or block, passing
// over strings and comments. done tells that the skip ended on this line.
int CScriptManager::ScanSkipped(int& depth, bool inParentheses, bool& done)
{
    done = false;
    for (size_t i = 0; i < m_sLine.size();) {
        const char16_t unit = m_sLine[i];
        if (IsQuote(unit)) {
            i = AfterString(m_sLine, i);
            continue;
        }
        // The rest of the line is a comment, so braces and semicolons in it must not count. done
        // stays false and the skip goes on with the next line.
        if (unit == u'/' && i + 1 < m_sLine.size() && m_sLine[i + 1] == u'/')
            break;
        if (unit == u'/' && i + 1 < m_sLine.size() && m_sLine[i + 1] == u'*') {
            m_sLine.remove_prefix(i + 2);
            if (const int rc = SkipCommentBlock())
                return rc;
            // The buffer now starts behind the comment, perhaps on a later line, so the old index
            // means nothing.
            i = 0;
            continue;
        }
        // With depth 1 and the text "a { b } } c", depth goes to 2, back to 1 and then to 0 at the
        // second "}", which leaves "c" in the buffer.
        if (depth > 0) {
            // Inside a block: braces count until the closing one.
            if (unit == u'{')
                ++depth;
            else if (unit == u'}' && --depth == 0) {
                m_sLine.remove_prefix(i + 1);
                TrimLeft(m_sLine);
                done = true;
                return kErrNone;
            }
        } else if (unit == u';') {
            m_sLine.remove_prefix(i + 1);
            TrimLeft(m_sLine);
            done = true;
            return kErrNone;
        } else if (unit == u'{') {
            // The "{" stays in the buffer because SkipBlock(0) expects to take it itself. Skipping
            // "if (a) { b; }" thus drops the body together with its head.
            m_sLine.remove_prefix(i);
            done = true;
            return SkipBlock(0);
        } else if (inParentheses && unit == u'(') {
            // Inner parentheses are counted so that they do not end the skip. In "f(1)) {" the "("
            // makes 1, the first ")" lowers it to 0, and the second finds 0 and ends the skip,
            // leaving ") {" for the loop statement to check.
            ++m_nSkipDepth;
        } else if (inParentheses && unit == u')' && m_nSkipDepth-- == 0) {
            m_sLine.remove_prefix(i);
            done = true;
            return kErrNone;
        }
        ++i;
    }
    m_sLine = {};
    return kErrNone;
}

int CScriptManager::SkipStatement(int inParentheses)
{
    if (const int rc = FindNextNonSpaceChar())
        return rc;
    int depth = 0;
    bool done = false;
    // A skip that ended at a closing ")" leaves -1 behind, so the count has to start anew.
    m_nSkipDepth = 0;
    // A statement without its ";" is skipped to the end of its line only.
    return ScanSkipped(depth, inParentheses != 0, done);
}

// depth is 0 when the "{" is still to be read and 1 when the caller has taken it. The count is
// handed to ScanSkipped by reference, so nesting carries over from line to line.
int CScriptManager::SkipBlock(int depth)
{
    // Noted before reading moves on, so that an unclosed block is reported where the skip began
    // and not at the end of the file.
    const int32_t line = LineNumber();
    const gCString text = ScriptString(m_sCurrentLine);
    if (depth == 0) {
        if (const int rc = FindNextNonSpaceChar())
            return rc;
        if (!StartsWith_ThenTrim(m_sLine, u"{"))
            return kErrBadParam;
        depth = 1;
    }
    while (depth > 0) {
        const int rc = FindNextNonSpaceChar();
        if ((rc != kErrNone && rc != kErrHandled) || m_sLine.empty())
            return ReportCancel(ScriptString(u"Block '{' not closed with '}'"), line, text);
        bool done = false;
        if (const int scanned = ScanSkipped(depth, false, done))
            return scanned;
        if (done)
            return kErrNone;
    }
    return kErrNone;
}

int CScriptManager::AddVarDef(int32_t type, const CVariable* initial)
{
    const int32_t kind = m_FileState.current.current.nKind;
    const size_t paren = m_sCurrentLine.find(u'(');
    if ((kind == 0 || kind == 4) && paren != ScriptText::npos && paren > 0) {
        // A file parameter is declared on its function's head line: only a
        // declaration of its own can be a function that would return a file.
        if (type == kFile && !initial) {
            CScriptMessages::Error(kErrBadParam, ScriptString(m_sCurrentLine) + ScriptString(u" : Not a valid function type."));
            return kErrBadParam;
        }
        // A function is stored by the place of its "(", where PrepareFunctionCall starts to read
        // the parameters. For "int f(int a)" at offset 100, paren is 5 and pos is 105.
        const int64_t pos = PosOf(m_sCurrentLine) + int64_t(paren);
        const int rc = m_FileState.functions.Add(type, m_sLine, pos, LineNumber());
        if (rc == kErrNone) {
            const size_t close = m_sLine.find(u')');
            if (close == ScriptText::npos)
                return kErrBadParam;
            m_sLine.remove_prefix(close + 1);
            if (const int found = FindNextNonSpaceChar())
                return found;
            if (StartsWith_ThenTrim(m_sLine, u";"))
                return kErrNone;
            // The body is passed over at its definition and runs when the function is called.
            return m_sLine.front() == u'{' ? SkipBlock(0) : int(kErrBadParam);
        }
        if (rc != kErrHandled)
            return rc;
    }
    // The prefix of the name chooses the list, not the place of the declaration, so a global can
    // be declared inside a block.
    const bool global = m_sLine.substr(0, kGlobalPrefix.size()) == kGlobalPrefix;
    CScriptVarList& list = global ? m_GlobalVars : m_FileState.current.current.locals;
    if (const int rc = list.Add(*this, type, m_sLine, initial))
        return rc;
    TrimLeft(m_sLine);
    return kErrNone;
}

// Leaves the interpreter at the first statement of the body without running it. The order matters:
// the rest of the caller's line is put aside in sPendingText, the parameters are declared in a new
// block, the way back is stored in that block, and then the call state is pushed. On success
// arguments is empty.
int CScriptManager::PrepareFunctionCall(const CFunction& function, std::vector<VarPtr>& arguments)
{
    CCallState& frame = m_FileState.current;
    const int32_t savedLine = frame.nLineNumber;
    const ScriptText savedCurrentLine = m_sCurrentLine;
    const int64_t returnPos = m_FileState.nReadPos;
    const int32_t returnLine = frame.nLineNumber;
    // Undoes the jump, so that the caller's line, number and position are as before. popParameters
    // is true once the parameter block has been pushed.
    auto fail = [&](int rc, bool popParameters) {
        if (popParameters)
            m_FileState.current.PopBlock();
        m_FileState.current.nLineNumber = savedLine;
        m_sLine = m_FileState.current.sPendingText;
        m_FileState.current.sPendingText = {};
        m_sCurrentLine = savedCurrentLine;
        m_FileState.nReadPos = returnPos;
        return rc;
    };
    if (const int rc = SeekTo(function.m_nFilePos))
        return rc;
    frame.nLineNumber = function.m_nLine - 1;
    frame.sPendingText = m_sLine;
    m_sLine = {};
    if (const int rc = ReadLine())
        return fail(rc, false);
    if (!StartsWith_ThenTrim(m_sLine, u"("))
        return fail(kErrBadParam, false);
    if (frame.PushBlock(std::u16string()))
        return fail(kErrBadParam, false);
    size_t used = 0;
    while (m_sLine.empty() || m_sLine.front() != u')') {
        if (m_sLine.empty() || used >= arguments.size())
            return fail(kErrBadParam, true);
        int32_t type = -1;
        // Entry i here belongs to entry i of kTypeIds, so both lists must change together. The
        // space in each word keeps "string " from matching the start of "stringarray ".
        static constexpr std::u16string_view kTypes[] = {u"string ", u"real ", u"int ", u"flag ", u"stringarray ",
                                                         u"realarray ", u"intarray ", u"flagarray ", u"file "};
        static constexpr int32_t kTypeIds[] = {kString, kReal, kInt, kFlag, kStringArray, kRealArray, kIntArray, kFlagArray, kFile};
        for (size_t i = 0; i < std::size(kTypes) && type < 0; ++i)
            if (StartsWith_ThenTrim(m_sLine, kTypes[i]))
                type = kTypeIds[i];
        if (type < 0)
            return fail(kErrBadParam, true);
        // The argument becomes the parameter's initial value, which also gets a file parameter
        // past the refusal in AddVarDef.
        if (const int rc = AddVarDef(type, arguments[used++].get()))
            return fail(rc, true);
        StartsWith_ThenTrim(m_sLine, u",");
    }
    // Too many arguments are caught here: two values for "(int a)" leave used at 1 against a size
    // of 2. Too few have already failed in the loop.
    if (used != arguments.size())
        return fail(kErrBadParam, true);
    arguments.clear();
    m_sLine.remove_prefix(1);
    CBlockState& parameters = m_FileState.current.current;
    parameters.nReturnPos = returnPos;
    parameters.nReturnLine = returnLine;
    if (FindNextNonSpaceChar() || !StartsWith_ThenTrim(m_sLine, u"{"))
        return fail(kErrBadParam, true);
    if (m_FileState.PushCallState())
        return fail(kErrBadParam, true);
    // Flavour 6 marks the level of the call, and the block pushed next stands for the braced body.
    // When that body closes, the 6 comes to light, and ProcessStatement and ProcessReturn know
    // that the function is over.
    m_FileState.current.current.nFlavour = 6;
    return m_FileState.current.PushBlock(std::u16string()) ? int(kErrBadParam) : int(kErrNone);
}

// Runs a function inside an expression: the address of result becomes the frame's return target,
// ProcessReturn stores the value there, and stepping goes on until it arrives.
int CScriptManager::EvaluateValueFunction(const CFunction& function, VarPtr& result, std::vector<VarPtr>& arguments)
{
    result.reset();
    CNativeDepth depth(*this);
    if (!depth)
        return kErrBadParam;
    if (const int rc = PrepareFunctionCall(function, arguments))
        return rc;
    m_FileState.current.pReturnTarget = &result;
    // The outermost call alone resets the line count, so a value function called within another
    // leaves it running.
    if (m_nValueFunctionDepth++ == 0)
        m_nValueFunctionLines = 0;
    const int rc = ExecuteValueFunction(result);
    --m_nValueFunctionDepth;
    return rc;
}

int CScriptManager::ExecuteValueFunction(VarPtr& result)
{
    for (;;) {
        const int rc = AdvanceStep();
        if (rc != kErrNone && rc != kErrHandled) {
            SetScriptState(eScriptPlayPaused);
            return rc;
        }
        if (result)
            return kErrNone;
        if (m_eState != eScriptPlaying)
            return kErrCancelled;
        if (m_FileState.current.current.nFlavour == 6 && m_FileState.current.pReturnTarget == &result) {
            // The body ended without "return".
            m_FileState.current.pReturnTarget = nullptr;
            ReturnToCaller();
            return kErrBadParam;
        }
    }
}

// The place to resume is stored before the load, and the current state goes on the stack after it,
// so a file that fails to load leaves the script in its present one. kMaxFiles bounds the nesting,
// so a file that keeps naming itself ends with an error.
int CScriptManager::PushFile(const gCString& path)
{
    if (m_aFileStack.size() >= kMaxFiles) {
        CScriptMessages::Show(ScriptString(u"File Stack overflow"), ScriptString(u"Message"));
        return kErrFileReadWrite;
    }
    CBlockState& block = m_FileState.current.current;
    block.nReturnPos = PosOf(m_sLine) >= 0 ? PosOf(m_sLine) : m_FileState.nReadPos;
    block.nReturnLine = LineNumber();
    auto file = std::make_unique<CScriptSource>();
    if (const int rc = file->Load(path))
        return rc;
    m_aFileStack.push_back(std::move(m_FileState));
    m_FileState = CFileState();
    m_FileState.pFile = std::move(file);
    m_FileState.sReference = path;
    m_sLine = {};
    return kErrNone;
}

// An empty stack counts as success and leaves the outermost file loaded.
int CScriptManager::PopFile()
{
    if (m_aFileStack.empty())
        return kErrNone;
    m_FileState = std::move(m_aFileStack.back());
    m_aFileStack.pop_back();
    return kErrNone;
}
