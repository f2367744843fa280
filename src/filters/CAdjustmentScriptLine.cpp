#include "filters/CAdjustmentScriptLine.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "tools/CStrokeRecorder.h"
#include <charconv>
#include <cstdio>

namespace {

std::u16string Widened(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace

CAdjustmentScriptLine::CAdjustmentScriptLine(int32_t type, int32_t layerIndex)
    : m_sText(u"\tCommandID: LayerAdjustment")
{
    AddHex(u"ID", uint32_t(type));
    AddKey(u"Idx");
    m_sText += Widened(std::to_string(layerIndex));
}

CAdjustmentScriptLine::CAdjustmentScriptLine(const gCString& line, CStrokeRecorder* reader)
    : m_sText(reinterpret_cast<const char16_t*>(line.Units()), size_t(line.Length())), m_pReader(reader)
{
}

void CAdjustmentScriptLine::AddKey(std::u16string_view key)
{
    m_sText.append(u"\t").append(key).append(u": ");
}

void CAdjustmentScriptLine::AddReal(std::u16string_view key, float value)
{
    AddKey(key);
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    m_sText += Widened(ec == std::errc() ? std::string_view(text, size_t(end - text)) : std::string_view("0"));
}

void CAdjustmentScriptLine::AddFlag(std::u16string_view key, int32_t on)
{
    AddKey(key);
    m_sText += on ? u"YES" : u"NO";
}

void CAdjustmentScriptLine::AddHex(std::u16string_view key, uint32_t value)
{
    AddKey(key);
    char text[16];
    std::snprintf(text, sizeof text, "0x0%08X", unsigned(value));
    m_sText += Widened(text);
}

int CAdjustmentScriptLine::Record() const
{
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    if (!recorder || !recorder->Recording())
        return kErrNone;
    return recorder->ScriptCommandFields(TextOf(m_sText.c_str()));
}

std::u16string CAdjustmentScriptLine::ReadKey(std::u16string_view key) const
{
    return std::u16string(key) + u":";
}

int CAdjustmentScriptLine::ReadReal(std::u16string_view key, float& out) const
{
    bool found = false;
    return m_pReader ? m_pReader->ReadEventReal(ReadKey(key), m_sText, out, found) : int(kErrNotImplemented);
}

int CAdjustmentScriptLine::ReadFlag(std::u16string_view key, int32_t& out) const
{
    bool found = false;
    return m_pReader ? m_pReader->ReadEventFlag(ReadKey(key), m_sText, out, found) : int(kErrNotImplemented);
}

int CAdjustmentScriptLine::ReadHex(std::u16string_view key, uint32_t& out) const
{
    bool found = false;
    return m_pReader ? m_pReader->ReadEventUInt(ReadKey(key), m_sText, out, found) : int(kErrNotImplemented);
}
