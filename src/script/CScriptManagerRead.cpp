// Reading script files: lines, the block tags, comments and the header blocks.
#include "base/ErrorCodes.h"
#include "script/CScriptBlocks.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

using namespace CScriptVarDef;

namespace {

// Blank lines in a row that ReadLine lets through: the 64th still returns kErrNone, the 65th ends
// the read with an error.
constexpr int32_t kMaxBlankLines = 64;

// The first word of a header value, or a whole expression in parentheses.
ScriptText HeaderValueText(ScriptText& text)
{
    TrimLeft(text);
    // An expression keeps its inner spaces, so "(2 * 512)" is returned whole, whereas "1024 //
    // wide" gives "1024".
    if (!text.empty() && text.front() == u'(')
        return text;
    const size_t end = text.find_first_of(kWhitespace);
    return text.substr(0, end);
}

gCString Text(std::u16string_view text)
{
    return ScriptString(text);
}

ScriptText TrimBoth(ScriptText text)
{
    TrimLeft(text);
    while (!text.empty() && kWhitespace.find(text.back()) != ScriptText::npos)
        text.remove_suffix(1);
    return text;
}

} // namespace

// An id outside the table gives an empty string. The recorder writes its tags through this same
// function, so the tags written and the tags looked for here stay alike.
std::u16string CScriptManager::BlockName(int id, int open)
{
    if (id < 0 || id >= int(std::size(kScriptBlocks)))
        return {};
    return std::u16string(open ? u"<" : u"</") + std::u16string(kScriptBlocks[id].name) + u">";
}

// Puts the next line in m_sLine, going back to the calling script when a nested one runs out. A
// blank line is also a success, so callers must cope with an empty m_sLine.
int CScriptManager::ReadLine()
{
    for (;;) {
        CScriptSource* file = m_FileState.pFile.get();
        if (!file)
            return kErrFileOpen;
        const int64_t pos = m_FileState.nReadPos;
        m_nLineStartPos = pos;
        // Position 0 is the start of a file, so blank lines counted earlier do not weigh on it.
        if (pos == 0)
            m_nBlankLines = 0;
        ScriptText line;
        int64_t textPos = 0, next = 0;
        if (file->ReadLine(pos, line, textPos, next)) {
            m_FileState.nReadPos = next;
            m_nNextLinePos = next;
            ++m_FileState.current.nLineNumber;
            m_sLine = line;
            // Parsers eat m_sLine from the front, so the whole line is kept separately.
            m_sCurrentLine = file->WholeLine(textPos);
            if (!line.empty()) {
                m_nBlankLines = 0;
                return kErrNone;
            }
            if (++m_nBlankLines <= kMaxBlankLines)
                return kErrNone;
            ReportScriptError(ScriptString(u"Too many blank lines. Probably a bad script file."));
            return kErrFileReadWrite;
        }
        // Outside playback the end of the text is simply kErrCancelled, which ReadScriptHeaderInfo
        // takes as its signal to stop looking.
        if (m_eState != eScriptPlaying)
            return kErrCancelled;
        const int32_t kind = m_FileState.current.current.nKind;
        // Only kinds 0 and 4 may still be current when the text runs out; with another kind a
        // block was left open.
        if (kind != 0 && kind != 4) {
            ReportUnclosedBlock();
            Stop();
            return kErrCancelled;
        }
        if (m_aFileStack.empty()) {
            Stop();
            SetUIData(kDataScriptState, this, kScriptFinished);
            return kErrCancelled;
        }
        // A nested script has ended: the suspending one goes on after its call.
        PopFile();
        m_FileState.nReadPos = m_FileState.current.current.nReturnPos;
        // The next pass adds one before the line is used: a return line of 12 is stored as 11 and
        // counted back to 12.
        m_FileState.current.nLineNumber = m_FileState.current.current.nReturnLine - 1;
    }
}

int CScriptManager::SkipCommentBlock()
{
    for (;;) {
        if (const int rc = FindNextNonSpaceChar())
            return rc;
        const size_t end = m_sLine.find(u"*/");
        if (end != ScriptText::npos) {
            m_sLine.remove_prefix(end + 2);
            TrimLeft(m_sLine);
            return kErrNone;
        }
        m_sLine = {};
    }
}

// Values run to the end of the line, since the recorder writes a name, a space and a number after
// "Pictova Version:". Unknown lines are dropped and still count as handled.
int CScriptManager::ProcessVersion()
{
    if (StartsWith_ThenTrim(m_sLine, u"Pictova Version:"))
        m_HeaderInfo.sAppVersion = Text(TrimBoth(m_sLine));
    else if (StartsWith_ThenTrim(m_sLine, u"Pictova Build:"))
        m_HeaderInfo.sAppBuild = Text(TrimBoth(m_sLine));
    else if (StartsWith_ThenTrim(m_sLine, u"Script Version:"))
        m_HeaderInfo.sScriptVersion = Text(TrimBoth(m_sLine));
    m_sLine = {};
    return kErrHandled;
}

int CScriptManager::ProcessHeader()
{
    // Each call sees a single line, so being inside the preview data is remembered in the block
    // state between calls.
    CBlockState& block = m_FileState.current.current;
    if (block.nKind == kBlockBinaryData) {
        // The preview's data lines are passed over; "}" ends them.
        if (StartsWith_ThenTrim(m_sLine, u"}"))
            m_FileState.current.PopBlock();
        m_sLine = {};
        return kErrHandled;
    }
    struct SStringKey {
        std::u16string_view key;
        gCString CScriptHeaderInfo::*field;
    };
    static constexpr SStringKey kStrings[] = {
        {u"Painting Name:", &CScriptHeaderInfo::sPaintingName}, {u"Author Name:", &CScriptHeaderInfo::sAuthorName},
        {u"Script Name:", &CScriptHeaderInfo::sScriptName},     {u"Comment:", &CScriptHeaderInfo::sComment},
        {u"Script Type:", &CScriptHeaderInfo::sScriptType}};
    struct SIntKey {
        std::u16string_view key;
        int32_t CScriptHeaderInfo::*field;
    };
    static constexpr SIntKey kInts[] = {{u"Painting Width:", &CScriptHeaderInfo::nPaintingWidth},
                                        {u"Painting Height:", &CScriptHeaderInfo::nPaintingHeight},
                                        {u"Mask Edge Map Width:", &CScriptHeaderInfo::nMaskEdgeWidth},
                                        {u"Mask Edge Map Height:", &CScriptHeaderInfo::nMaskEdgeHeight}};
    int rc = kErrHandled;
    bool matched = false;
    for (const SStringKey& key : kStrings) {
        // A match removes the key from m_sLine, so later keys must not be tried: they would be
        // compared with the value instead.
        if (!matched && StartsWith_ThenTrim(m_sLine, key.key)) {
            matched = true;
            std::u16string value;
            // The whole rest of the line is passed, not its first word, because names are written
            // in quotes and may contain spaces.
            rc = ExtractString(*this, value, m_sLine);
            if (rc == kErrNone)
                m_HeaderInfo.*key.field = Text(value);
        }
    }
    for (const SIntKey& key : kInts) {
        if (!matched && StartsWith_ThenTrim(m_sLine, key.key)) {
            matched = true;
            ScriptText value = HeaderValueText(m_sLine);
            rc = ExtractInt(*this, m_HeaderInfo.*key.field, value);
        }
    }
    if (!matched && StartsWith_ThenTrim(m_sLine, u"Painting DPI:")) {
        ScriptText value = HeaderValueText(m_sLine);
        rc = ExtractReal(*this, m_HeaderInfo.rPaintingDPI, value);
    } else if (!matched && StartsWith_ThenTrim(m_sLine, u"Script Feature Flags:")) {
        ScriptText value = HeaderValueText(m_sLine);
        rc = ExtractInt(*this, m_HeaderInfo.nFeatureFlags, value);
    } else if (!matched && StartsWith_ThenTrim(m_sLine, u"Preview Image:")) {
        // The brace has to stand on the same line as the key.
        if (!StartsWith_ThenTrim(m_sLine, u"{"))
            return kErrFileReadWrite;
        // The push comes first so that the kind marks the new block; set earlier, it would mark
        // the enclosing one.
        rc = m_FileState.current.PushBlock(std::u16string());
        m_FileState.current.current.nKind = kBlockBinaryData;
    }
    m_sLine = {};
    // Success becomes kErrHandled because ProcessHeaderBlock leaves its loop on kErrNone, which
    // would cut the header off after one field.
    return rc == kErrNone ? int(kErrHandled) : rc;
}

// Feeds the block's lines one at a time to ProcessVersion or ProcessHeader until the closing tag,
// which gives kErrCompleted. If the text ends first, ReadLine's error is returned.
int CScriptManager::ProcessHeaderBlock(int kind)
{
    const std::u16string closing = BlockName(kind, 0);
    for (;;) {
        // The recorder indents its fields and its "// === Project data" line, so the indent must
        // go before anything is compared.
        TrimLeft(m_sLine);
        if (m_sLine.empty() || m_sLine.substr(0, 2) == u"//") {
            m_sLine = {};
            if (const int rc = ReadLine())
                return rc;
            continue;
        }
        if (StartsWith_ThenTrim(m_sLine, u"/*")) {
            if (const int rc = SkipCommentBlock())
                return rc;
            continue;
        }
        if (m_sLine.substr(0, closing.size()) == closing) {
            m_sLine = {};
            return kErrCompleted;
        }
        const int rc = kind == kBlockVersion ? ProcessVersion() : ProcessHeader();
        if (rc == kErrNone)
            return kErrNone;
        // A bad value is reported here once; the caller then sees only kErrCancelled.
        if (rc != kErrHandled && rc != kErrCancelled) {
            ReportScriptError(gCString());
            return kErrCancelled;
        }
    }
}

// Reads from the top until both the version and the header block are done, in either order. With
// neither a reference nor an open source it succeeds and changes nothing. Reaching the end between
// blocks is no error, so a script lacking one still succeeds.
int CScriptManager::ReadScriptHeaderInfo()
{
    if (m_FileState.sReference.IsEmpty() && !m_FileState.pFile)
        return kErrNone;
    if (const int rc = OpenRunningFile())
        return rc;
    Rewind();
    m_FileState.nReadPos = 0;
    m_FileState.current.nLineNumber = 0;
    bool versionRead = false, headerRead = false;
    while (!(versionRead && headerRead)) {
        const int rc = ReadLine();
        if (rc == kErrCancelled)
            break;
        if (rc != kErrNone && rc != kErrHandled)
            return rc;
        TrimLeft(m_sLine);
        if (StartsWith_ThenTrim(m_sLine, u"/*")) {
            if (const int skipped = SkipCommentBlock())
                return skipped;
        }
        // Only the tag is removed; fields on the same line are left for ProcessHeaderBlock.
        const bool version = StartsWith_ThenTrim(m_sLine, BlockName(kBlockVersion, 1));
        if (!version && !StartsWith_ThenTrim(m_sLine, BlockName(kBlockHeader, 1))) {
            m_sLine = {};
            continue;
        }
        const int block = ProcessHeaderBlock(version ? kBlockVersion : kBlockHeader);
        if (block == kErrCompleted)
            (version ? versionRead : headerRead) = true;
        else if (block != kErrNone)
            return block;
    }
    // Done after the loop, since the script name may come later in the header than the painting
    // name that refers to it.
    if (m_HeaderInfo.sPaintingName == ScriptString(u"%%%"))
        m_HeaderInfo.sPaintingName = m_HeaderInfo.sScriptName;
    // A kind left over from the header would make ReadLine report an unclosed block at the end of
    // a later playback.
    m_FileState.current.current.nKind = 0;
    m_nPendingWaitMs = 0;
    ResetPlaybackHelpers();
    return kErrNone;
}
