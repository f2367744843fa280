#pragma once
// A script manager on a fake user-interface bus, a clock that moves only
// when told to and the interpreter's messages caught instead of shown.
#include "framework/gCCmdTarget.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformClock.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace scripttest {

// Records the data sent on the user-interface bus.
class CFakeBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void*, int64_t size, int set) override
    {
        if (set)
            m_aLog.emplace_back(id, size);
        return 0;
    }
    // The values sent with one data id, in order.
    std::vector<int64_t> Values(int id) const
    {
        std::vector<int64_t> values;
        for (const auto& [sent, value] : m_aLog)
            if (sent == id)
                values.push_back(value);
        return values;
    }
    std::vector<std::pair<int, int64_t>> m_aLog;
};

struct SMessage {
    std::string title;
    std::string text;
};

inline std::vector<SMessage>& Messages()
{
    static std::vector<SMessage> messages;
    return messages;
}

// The whole recording as text, after its byte-order mark.
inline std::u16string RecordedText(const CScriptManager& manager)
{
    std::ifstream in(manager.TempRecordPath().Utf8(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return text;
}

// The recording's lines after its header, without their line ends.
inline std::vector<std::u16string> RecordedLines(const CScriptManager& manager)
{
    const std::u16string text = RecordedText(manager);
    std::vector<std::u16string> lines;
    size_t at = text.find(u"<Events>\r\n");
    at = at == std::u16string::npos ? 0 : at + 10;
    for (size_t end; (end = text.find(u"\r\n", at)) != std::u16string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// The recorded lines after the colour that every recording starts with.
inline std::vector<std::u16string> LinesAfterColour(const CScriptManager& manager)
{
    std::vector<std::u16string> lines = RecordedLines(manager);
    if (!lines.empty() && lines[0].find(u"CommandID: SetForeColour") != std::u16string::npos)
        lines.erase(lines.begin());
    return lines;
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_pSavedUI = gCCmdTarget::UIModule();
        gCCmdTarget::SetUIModule(&m_Bus);
        Messages().clear();
        m_pSavedSink = CScriptMessages::SetSink(&kSink);
    }
    void TearDown() override
    {
        CScriptMessages::SetSink(m_pSavedSink);
        gCCmdTarget::SetUIModule(m_pSavedUI);
        platform::PlatformBackend::Get().UseClock(nullptr);
    }

    // Loads the UTF-8 text as a script named "test.pvscript" and starts it without waits.
    int Load(const std::string& text)
    {
        const int rc = m_Manager.LoadScriptBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                                 ScriptString(u"test.pvscript"));
        return rc ? rc : m_Manager.Play(0);
    }
    // Heartbeats until the script is no longer playing or global_done is set
    // (bounded): the number of heartbeats.
    int Run(int limit = 100000)
    {
        int beats = 0;
        while (beats < limit && m_Manager.State() == CScriptManager::eScriptPlaying && !Global(u"global_done")) {
            m_Manager.Heartbeat();
            ++beats;
        }
        return beats;
    }
    // The lines the writer puts into a fresh recording started with the
    // flags, the opening colour line left out.
    template <class F> std::vector<std::u16string> RecordLines(F write, int flags)
    {
        m_Manager.Reset();
        EXPECT_EQ(m_Manager.StartRecording(flags, 0), 0);
        write();
        std::vector<std::u16string> lines = LinesAfterColour(m_Manager);
        m_Manager.Reset();
        return lines;
    }
    // Plays the lines with the playback scaled: whether the script got to its end.
    bool Plays(const std::string& lines, float scale = 1)
    {
        Messages().clear();
        EXPECT_EQ(Load(lines + "flag global_done = true;\n"), 0);
        m_Manager.Events().transform.rScaleX = m_Manager.Events().transform.rScaleY = scale;
        Run();
        return GlobalText(u"global_done") == "true";
    }
    // The bytes the data lines between the first and the last line carry.
    static std::string Carried(const std::vector<std::u16string>& lines)
    {
        std::string bytes;
        for (size_t i = 1; i + 1 < lines.size(); ++i)
            for (char16_t unit : lines[i])
                if (unit >= 0x2500 && unit <= 0x25FF)
                    bytes.push_back(char(unit - 0x2500));
        return bytes;
    }
    CScriptVarDef::CVariable* Global(std::u16string_view name) { return m_Manager.Globals().Find(name); }
    // A global's value as assignment to a string writes it ("" when missing).
    std::string GlobalText(std::u16string_view name)
    {
        std::u16string text;
        if (CScriptVarDef::CVariable* found = Global(name))
            found->AsText(text);
        return std::string(text.begin(), text.end());
    }

    static void CatchShow(const gCString& text, const gCString& title) { Messages().push_back({title.Utf8(), text.Utf8()}); }
    static void CatchError(int code, const gCString& detail) { Messages().push_back({"Error " + std::to_string(code), detail.Utf8()}); }
    static constexpr CScriptMessages::Sink kSink{&CatchShow, &CatchError};

    platform::ManualClock m_Clock;
    CFakeBus m_Bus;
    gCCmdTarget* m_pSavedUI = nullptr;
    const CScriptMessages::Sink* m_pSavedSink = nullptr;
    CScriptManager m_Manager;
};

} // namespace scripttest
