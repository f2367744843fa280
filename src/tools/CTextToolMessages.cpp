// The text tool and the active text layer in step: properties the layer
// reports become the tool's settings (without being sent back), and the
// current colour and metal amount go to the layer as the text's colour and
// opacity.
#include "tools/CTextTool.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayerLoadContext.h"
#include <cmath>

namespace {

constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdMetallic = int(0xFF001081);
constexpr int kIdColourChanged = int(0xFF001190);
constexpr int kIdPrimaryRGB = int(0xFF001193);
constexpr int kIdCurrentTool = int(0xFF001113);

// Sets the flag while it lives, so that the tool's setters send nothing.
class CUpdating {
public:
    explicit CUpdating(int32_t& flag) : m_rFlag(flag) { m_rFlag = 1; }
    // The flag goes to 0, not back to its earlier value, so one of these ending inside another's
    // life would let sending start again.
    ~CUpdating() { m_rFlag = 0; }
    CUpdating(const CUpdating&) = delete;
    CUpdating& operator=(const CUpdating&) = delete;

private:
    int32_t& m_rFlag;
};

// The current text tool, or null when another tool is current.
CTextTool* CurrentTextTool()
{
    CBackboneTool* tool = nullptr;
    gCCmdTarget::GetBackboneData(kIdCurrentTool, &tool, sizeof tool);
    return tool && tool->Type() == CTextTool::kType ? dynamic_cast<CTextTool*>(tool) : nullptr;
}

template <class T> const T* Value(const void* value) { return static_cast<const T*>(value); }

} // namespace

int CTextTool::WriteSettingThroughBackbone(int id, float value)
{
    CSettingRecord record{uint32_t(id), value};
    return SetBackboneData(kIdSetting, &record, sizeof record);
}

// Only a difference is sent, as 1.0 or 0.0: with current 0, a value of 5 goes out as 1.0 and a
// value of 0 sends nothing.
void CTextTool::TakeFlag(int32_t current, int id, int32_t value)
{
    if (value != current)
        WriteSettingThroughBackbone(id, value != 0 ? 1.0f : 0.0f);
}

void CTextTool::TakeSize(float size)
{
    if (size != m_Properties.m_rSize)
        WriteSettingThroughBackbone(kPropSize, size);
}

void CTextTool::TakeColour(CPixel colour)
{
    if (colour.m_nValue == CurrentColour().m_nValue)
        return;
    // Channels go out as fractions of 255, so 51 becomes 0.2; alpha is not sent.
    float rgb[3] = {float(colour.Red()) / 255.0f, float(colour.Green()) / 255.0f, float(colour.Blue()) / 255.0f};
    SetBackboneData(kIdPrimaryRGB, rgb, sizeof rgb);
}

void CTextTool::TakeOpacity(float opacity)
{
    if (opacity != CurrentMetallicity())
        SetBackboneData(kIdMetallic, &opacity, sizeof opacity);
}

void CTextTool::TakeFontName(const gCString& name)
{
    if (name == m_Properties.m_sFontName)
        return;
    // A font is set by its index in the tool's list, so a name that gives a negative index leaves
    // the current font alone.
    if (const int32_t index = FindFont(name, nullptr); index >= 0)
        WriteSettingThroughBackbone(kPropFont, float(index));
}

void CTextTool::TakeAlignment(int32_t alignment)
{
    if (alignment != m_Properties.m_nAlignment)
        WriteSettingThroughBackbone(kPropAlignment, float(alignment));
}

void CTextTool::TakeRecord(const CCurrentTextProperties& record)
{
    // The flag must stand before the first setting goes out: a metallic or colour message that
    // reaches ProcessLocalData meanwhile would otherwise be sent on to the layer.
    CUpdating updating(m_fUpdating);
    TakeFlag(m_Properties.m_fBold, kPropBold, record.m_fBold);
    TakeFlag(m_Properties.m_fUnderline, kPropUnderline, record.m_fUnderline);
    TakeFlag(m_Properties.m_fItalic, kPropItalic, record.m_fItalic);
    TakeSize(record.m_rSize);
    TakeAlignment(record.m_nAlignment);
    TakeFontName(record.m_sFontName);
    TakeColour(record.m_pxColour);
    TakeOpacity(float(record.m_nOpacity) / 255.0f);
}

void CTextTool::FillRecord(CCurrentTextProperties& record)
{
    // Colour and opacity are fetched anew before the copy, so the caller does not get stale ones.
    // This updates m_Properties as well as the record.
    m_Properties.m_pxColour = CurrentColour();
    // CurrentMetallicity stays within 0 to 1, so the result fits a byte; 0.5 gives 127.5, which
    // rounds to 128.
    m_Properties.m_nOpacity = uint8_t(std::lround(CurrentMetallicity() * 255.0f));
    record = m_Properties;
}

int CTextTool::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kIdMetallic:
        // What the tool itself changed while it took a layer's report is not sent back.
        if (data && set && !m_fUpdating && size >= int64_t(sizeof(float)))
            return SetBackboneData(CCurrentTextProperties::kIdOpacity, data, sizeof(float));
        return kErrNone;
    case kIdColourChanged:
        // The message's own data is not read; the colour is asked for again and sent as a pixel.
        // While a project loads nothing is sent, so colour changes made by the load do not reach a
        // layer from here.
        if (!m_fUpdating && !CLayerLoadContext::m_fProjectLoading) {
            CPixel colour = CurrentColour();
            return SetBackboneData(CCurrentTextProperties::kIdColour, &colour, sizeof colour);
        }
        return kErrNone;
    case CCurrentTextProperties::kIdReport: {
        if (!data || size < int64_t(sizeof(CCurrentTextProperties)))
            return kErrNone;
        // The same id serves both ways: with set the record is read, otherwise it is filled. In
        // the second case the caller's buffer must be writable, as the const is cast away.
        if (set)
            TakeRecord(*static_cast<const CCurrentTextProperties*>(data));
        else
            FillRecord(*static_cast<CCurrentTextProperties*>(const_cast<void*>(data)));
        return kErrNone;
    }
    default: return kErrNone;
    }
}

// Does nothing when value is null or the current tool is not the text tool. Nothing checks what
// value points at, so it must match the id: an int32_t for the flags and the alignment, a float
// for size and opacity, a CPixel for the colour and an STextFont for the font.
void CTextTool::SetDefaultTextProperty(uint32_t id, const void* value)
{
    CTextTool* tool = value ? CurrentTextTool() : nullptr;
    if (!tool)
        return;
    CUpdating updating(tool->m_fUpdating);
    const CCurrentTextProperties& p = tool->m_Properties;
    switch (int(id)) {
    case CCurrentTextProperties::kIdBold: tool->TakeFlag(p.m_fBold, kPropBold, *Value<int32_t>(value)); break;
    case CCurrentTextProperties::kIdUnderline:
        tool->TakeFlag(p.m_fUnderline, kPropUnderline, *Value<int32_t>(value));
        break;
    case CCurrentTextProperties::kIdItalic: tool->TakeFlag(p.m_fItalic, kPropItalic, *Value<int32_t>(value)); break;
    case CCurrentTextProperties::kIdSize: tool->TakeSize(*Value<float>(value)); break;
    case CCurrentTextProperties::kIdColour: tool->TakeColour(*Value<CPixel>(value)); break;
    case CCurrentTextProperties::kIdOpacity: tool->TakeOpacity(*Value<float>(value)); break;
    case CCurrentTextProperties::kIdFont: tool->TakeFontName(Value<STextFont>(value)->m_sName); break;
    case CCurrentTextProperties::kIdAlignment: tool->TakeAlignment(*Value<int32_t>(value)); break;
    case CCurrentTextProperties::kIdRecord: tool->ProcessLocalData(int(id), value, sizeof p, 1); break;
    default: break;
    }
}
