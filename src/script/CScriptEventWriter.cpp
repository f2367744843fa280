// Event lines as a recording writes them: the time preamble, generic
// command events, the events seen on the data bus and binary blocks.
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "canvas/CCanvasInfo.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include <charconv>
#include <functional>
#include <cstdio>
#include <unistd.h>

using namespace CScriptVarDef;

namespace {

// The casts turn these values, which have the top bit set, into the negative ints that ProcessData
// receives as its id.
enum : int {
    kDataAutoClean = int(0xFF000012),
    kDataToolWeight = int(0xFF000029),
    kDataToolProperty = int(0xFF001078),
    kDataMetallic = int(0xFF001081),
    kDataColourChanged = int(0xFF001190),
};

// Both ScriptAddBinaryData overloads use this length, so one read from a stream makes exactly one
// data line.
constexpr size_t kBytesPerLine = 200;
constexpr std::u16string_view kBinaryClosing = u"\t }\t\t// End of binary block.";

// Widens unit by unit without decoding, which is right for 7-bit text such as the number and time
// strings built here.
std::u16string Ascii(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

std::u16string PointText(const gCRPoint& p)
{
    return u"(" + CScriptManager::GText(p.x) + u", " + CScriptManager::GText(p.y) + u")";
}

std::u16string YesNoText(int32_t on)
{
    return on ? u"YES" : u"NO";
}

SScriptEventState::SScriptEventState(CScriptManager& manager) : strokeRecorder(manager) {}
SScriptEventState::~SScriptEventState() = default;

std::u16string CScriptManager::GText(double value)
{
    char text[32];
    // Six significant digits, independent of the locale: 0.1234567 becomes 0.123457 and 1234567
    // becomes 1.23457e+06. The length passed leaves one place for the terminator.
    const auto end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 6).ptr;
    *end = 0;
    return Ascii(text);
}

std::u16string CScriptManager::ExactText(float value)
{
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // nothing is lost as it may be in GText.
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = 0;
    return Ascii(text);
}

std::u16string CScriptManager::HexText(uint32_t value)
{
    return ScriptUnits(gCString::GetHex(value));
}

std::u16string CScriptManager::FormatTime(uint32_t milliseconds)
{
    char text[32];
    // Minutes appear only when there are some, and the seconds are not padded: 2045 gives "2.045s"
    // and 61500 gives "1:1.500s".
    const uint32_t minutes = milliseconds / 60000, rest = milliseconds % 60000;
    if (minutes > 0)
        std::snprintf(text, sizeof text, "%u:%u.%03us", minutes, rest / 1000, rest % 1000);
    else
        std::snprintf(text, sizeof text, "%u.%03us", rest / 1000, rest % 1000);
    return Ascii(text);
}

// Gives the time since the preamble before and restarts the clock. Each call uses up its interval,
// so a preamble that is built but not written loses that wait from the recording.
std::u16string CScriptManager::TimePreamble()
{
    if (!m_pEvents->fTimerStarted) {
        m_RecordClock.StartTimer();
        m_pEvents->fTimerStarted = 1;
    }
    const uint32_t elapsed = uint32_t(m_RecordClock.ElapsedMilliSeconds());
    m_RecordClock.StartTimer();
    return u"Wait: " + FormatTime(elapsed);
}

std::u16string CScriptManager::CommandPreamble()
{
    return TimePreamble() + u"\tEvType: Command";
}

std::u16string CScriptManager::StrokePreamble()
{
    return TimePreamble() + u"\tEvType: Stroke";
}

// Builds the whole line that ProccessEventCommand takes apart, such as "CommandID: SetToolWeight",
// "ParamType: real" and "Value: { 0.5 }" separated by tabs. The blank before the closing brace is
// required, since the reader drops one unit there, and the value must not contain a closing brace.
int CScriptManager::Script(std::u16string_view name, std::u16string_view type, std::u16string_view value)
{
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: ").append(name).append(u"\tParamType: ").append(type);
    line.append(u"\tValue: { ").append(value).append(u" }");
    return RecordCommandEvent(line);
}

int CScriptManager::Script(std::u16string_view name)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: " + std::u16string(name));
}

int CScriptManager::RecordCommandEvent(std::u16string_view line)
{
    // An open stroke block has to end first, or the command line would stand among its sample
    // lines.
    EnsureStrokeBlockClosed();
    return RecordLine(line);
}

int64_t CScriptManager::RecordLength()
{
    (void)RecordText(u"");
    // Seeking to the end yields the length and also leaves the file position where the next line
    // belongs. Without an open file the length is 0.
    return m_nRecordFd >= 0 ? int64_t(::lseek(m_nRecordFd, 0, SEEK_END)) : 0;
}

// An event that could not be written whole is taken back, so that replay
// never reads later lines as its data.
int CScriptManager::CutRecordBack(int64_t length)
{
    // ftruncate does not move the file position. Without the seek the next write would start
    // beyond the new end and leave a gap of zero bytes.
    if (m_nRecordFd < 0 || ::ftruncate(m_nRecordFd, length) != 0 || ::lseek(m_nRecordFd, 0, SEEK_END) < 0)
        return kErrFileReadWrite;
    return kErrNone;
}

// While recording, a change seen here becomes an event line; otherwise a new metallic value or
// colour updates the playback transform. The result is kErrNone in every case, so a line that
// could not be written is not reported to the sender.
int CScriptManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (AnswerPathImport(id, data, size))
        return kErrNone;
    const bool recording = m_eState == eScriptRecording;
    SScriptTransform& transform = m_pEvents->transform;
    switch (id) {
    case kDataAutoClean:
        if (set && recording && data)
            Script(u"AutoCleanTool", u"flag", *static_cast<const int32_t*>(data) ? u"true" : u"false");
        break;
    case kDataToolWeight:
        if (set && recording && data)
            Script(u"SetToolWeight", u"real", GText(*static_cast<const float*>(data)));
        break;
    case kDataToolProperty:
        if (set && recording && data) {
            const auto* record = static_cast<const CToolBase::CSettingRecord*>(data);
            ScriptToolProperty(record->nId, record->rValue);
        }
        break;
    case kDataMetallic:
        if (set && data) {
            const float metallic = *static_cast<const float*>(data);
            if (recording)
                Script(u"SetMetallicValue", u"real", GText(metallic));
            else if (!m_fReplaySending)
                transform.rMetallic = metallic;
        }
        break;
    case kDataColourChanged:
        if (data) {
            const CColourHi::CColourPoint& colour = static_cast<const CColourHi*>(data)->m_cPrimary;
            // Recording takes the colour whatever the set argument says, while the transform
            // follows only a real set.
            if (recording)
                Script(u"SetForeColour", u"Pixel", HexText(colour.Pixel()));
            else if (set && !m_fReplaySending)
                transform.cColour = colour;
        }
        break;
    default:
        if (recording && set)
            RecordPaintingNotice(id, data, size);
        break;
    }
    return kErrNone;
}

int CScriptManager::ScriptStartBinary(std::u16string_view name)
{
    return RecordCommandEvent(BinaryOpening(name));
}

// Building the opening takes the time through CommandPreamble, so it is to be called once for each
// event written.
std::u16string CScriptManager::BinaryOpening(std::u16string_view name)
{
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: ").append(name).append(u"\tParamType: BinaryData \tValue: { ");
    return line;
}

int CScriptManager::ScriptContinueBinary(std::u16string_view text)
{
    return text.empty() ? int(kErrNone) : RecordLine(u"\t\t" + std::u16string(text));
}

int CScriptManager::ScriptAddBinaryData(const uint8_t* bytes, size_t count)
{
    // The data lines are put together and written a batch at a time.
    constexpr size_t kBatchUnits = size_t(1) << 16;
    std::u16string batch;
    // A batch holds fewer than kBatchUnits units when a line is added, and a line adds at most 4 +
    // 200 + 2 = 206, so this reserve spares the batch any further growth.
    batch.reserve(kBatchUnits + kBytesPerLine + 8);
    for (size_t at = 0; at < count; at += kBytesPerLine) {
        const size_t n = std::min(kBytesPerLine, count - at);
        batch.append(u"\t\t\t\t");
        const size_t first = batch.size();
        batch.resize(first + n);
        char16_t* units = batch.data() + first;
        // The offset moves every byte into 0x2500 to 0x25FF, clear of blanks, line ends and
        // braces, so no data byte can end the line or the block early.
        for (size_t i = 0; i < n; ++i)
            units[i] = char16_t(0x2500 + bytes[at + i]);
        batch.append(u"\r\n");
        // The second test writes out the last, partly filled batch. A count of 0 never enters the
        // loop and writes nothing.
        if (batch.size() >= kBatchUnits || at + n >= count) {
            if (const int rc = RecordText(batch))
                return rc;
            batch.clear();
        }
    }
    return kErrNone;
}

int CScriptManager::ScriptAddBinaryData(gCStream& stream)
{
    // The stream is read from its start whatever its position, and the old position is put back
    // afterwards even when a read failed. A stream of 450 bytes gives lines of 200, 200 and 50
    // bytes.
    const int64_t position = stream.GetFilePos();
    const int64_t length = stream.Length();
    int rc = stream.SetFilePos(0);
    uint8_t buffer[kBytesPerLine];
    for (int64_t at = 0; rc == 0 && at < length; at += int64_t(kBytesPerLine)) {
        const size_t n = size_t(std::min<int64_t>(int64_t(kBytesPerLine), length - at));
        rc = stream.ReadBlock(buffer, int64_t(n));
        if (rc == 0)
            rc = ScriptAddBinaryData(buffer, n);
    }
    (void)stream.SetFilePos(position);
    return rc;
}

int CScriptManager::ScriptEndBinary(std::u16string_view text)
{
    if (const int rc = ScriptContinueBinary(text))
        return rc;
    return RecordLine(kBinaryClosing);
}

int CScriptManager::ScriptBinaryEvent(std::u16string_view name, const std::function<int()>& addData)
{
    // The stroke block is closed before BinaryOpening takes the time for the new event.
    EnsureStrokeBlockClosed();
    return ScriptFieldBinaryEvent(BinaryOpening(name), addData, kBinaryClosing);
}

int CScriptManager::ScriptFieldBinaryEvent(const std::u16string& opening, const std::function<int()>& addData,
                                           std::u16string_view closing)
{
    EnsureStrokeBlockClosed();
    // The length is taken after the stroke block is closed, so cutting a failed event back removes
    // its own lines and not the end of the stroke. The first error is the one returned.
    const int64_t start = RecordLength();
    int rc = RecordLine(opening);
    if (rc == 0)
        rc = addData();
    if (rc == 0)
        rc = RecordLine(closing);
    if (rc != 0)
        (void)CutRecordBack(start);
    return rc;
}

int CScriptManager::ScriptBinaryCommand(std::u16string_view name, const uint8_t* bytes, size_t count)
{
    // The lambda refers to the caller's bytes and runs before this call returns, so they need to
    // live no longer than the call.
    return ScriptBinaryEvent(name, [&] { return ScriptAddBinaryData(bytes, count); });
}
