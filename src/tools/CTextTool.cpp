// The text tool's defaults, its settings and their property list.
#include "tools/CTextTool.h"
#include "base/ErrorCodes.h"
#include "text/CFontServices.h"
#include <algorithm>
#include <cmath>

namespace {

// A float setting rounded half away from zero, NaN as 0.
int32_t Rounded(float value)
{
    // Infinities give 0 as well. The clamp to 2e9 keeps the conversion within int32_t, whose
    // largest value is 2147483647; a larger float would make the cast undefined.
    return std::isfinite(value) ? int32_t(std::clamp(std::round(value), -2e9f, 2e9f)) : 0;
}

} // namespace

CTextTool::CTextTool() : CToolBase(kType)
{
    m_fAutoClean = 0;
    SetTextDefaults();
}

// The defaults are set after the base reset and then sent as one whole record. This goes straight
// to SetBackboneData, so the Silent check in SendToLayer does not hold it back.
void CTextTool::ResetTool()
{
    CToolBase::ResetTool();
    SetTextDefaults();
    SetBackboneData(CCurrentTextProperties::kIdRecord, &m_Properties, sizeof m_Properties);
}

gCString CTextTool::DefaultFontName()
{
    gCString helvetica;
    helvetica.CopyString("Helvetica");
    return CFontServices::ResolveFamily(helvetica);
}

void CTextTool::SetTextDefaults()
{
    m_Properties.m_fBold = m_Properties.m_fItalic = m_Properties.m_fUnderline = 0;
    m_Properties.m_rSize = kDefaultTextSize;
    m_Properties.m_sFontName = DefaultFontName();
    m_Properties.m_nFontID = CCurrentTextProperties::kNoFontID;
    m_Properties.m_pxColour = CPixel(0xff000000u);
    m_Properties.m_nOpacity = 0;
    m_Properties.m_nAlignment = 0;
}

// A silent call still reports success: the setters change m_Properties, and only the sending is
// left out.
int CTextTool::SendToLayer(int id, void* value, int64_t size)
{
    return Silent() ? kErrNone : SetBackboneData(id, value, size);
}

// The result of the request is ignored, so value has to hold a usable fallback beforehand: if
// nothing is written to it, the caller gets its own value back.
template <class T> T CTextTool::AskLayer(int id, T value)
{
    GetBackboneData(id, &value, sizeof value);
    return value;
}

int CTextTool::SetFlag(int32_t& flag, int id, float value)
{
    // NaN compares unequal to 0 and so turns the flag on. The receiver gets a writable pointer to
    // sent, and the flag is stored from sent after the call, even when rc is an error.
    int32_t sent = value != 0 ? 1 : 0;
    const int rc = SendToLayer(id, &sent, sizeof sent);
    flag = sent != 0 ? 1 : 0;
    return rc;
}

int CTextTool::SetFont(float value)
{
    // An empty list has to leave here, since the clamp below would otherwise have an upper bound
    // of -1, under its lower bound of 0.
    if (m_aFonts.empty() || m_nSymmetryCopy != 0)
        return kErrNone;
    // With three fonts, a value of 7 selects index 2 and -1 selects index 0.
    const int32_t index = std::clamp(Rounded(value), 0, int32_t(m_aFonts.size()) - 1);
    STextFont font = m_aFonts[size_t(index)];
    m_Properties.m_sFontName = font.m_sName;
    m_Properties.m_nFontID = font.m_nID;
    return SendToLayer(CCurrentTextProperties::kIdFont, &font, sizeof font);
}

int CTextTool::SetLocalToolProperty(int id, float value)
{
    CCurrentTextProperties& p = m_Properties;
    switch (id) {
    case kPropBold: return SetFlag(p.m_fBold, CCurrentTextProperties::kIdBold, value);
    case kPropUnderline: return SetFlag(p.m_fUnderline, CCurrentTextProperties::kIdUnderline, value);
    case kPropItalic: return SetFlag(p.m_fItalic, CCurrentTextProperties::kIdItalic, value);
    case kPropFont: return SetFont(value);
    case kPropSize:
        // std::clamp passes NaN through, so without this test it would be stored as the size.
        // Infinities need no test, as they clamp to 4 or 1000.
        if (std::isnan(value))
            return kErrNone;
        p.m_rSize = std::clamp(value, kMinTextSize, kMaxTextSize);
        return SendToLayer(CCurrentTextProperties::kIdSize, &p.m_rSize, sizeof p.m_rSize);
    case kPropAlignment:
        // Truncates where the font index rounds: 1.9 gives 1, and 5 is limited to 2. The inner
        // clamp keeps the cast to int32_t in range.
        p.m_nAlignment = std::isfinite(value) ? std::clamp(int32_t(std::clamp(value, -1e6f, 1e6f)), 0, kAlignments - 1) : 0;
        return SendToLayer(CCurrentTextProperties::kIdAlignment, &p.m_nAlignment, sizeof p.m_nAlignment);
    default: return kErrNone;
    }
}

float CTextTool::FontIndex()
{
    if (m_aFonts.empty())
        return 0;
    STextFont font = AskLayer(CCurrentTextProperties::kIdFont, STextFont{m_Properties.m_sFontName, m_Properties.m_nFontID});
    m_Properties.m_sFontName = font.m_sName;
    m_Properties.m_nFontID = font.m_nID;
    // A font that is not in the list gives -1 from FindFont and is reported as index 0, the same
    // as the first font.
    return float(std::max(FindFont(font.m_sName, &font.m_nID), 0));
}

int32_t CTextTool::FindFont(const gCString& name, const int64_t* id) const
{
    for (size_t i = 0; i < m_aFonts.size(); ++i)
        if (m_aFonts[i].m_sName == name && (!id || m_aFonts[i].m_nID == *id))
            return int32_t(i);
    return -1;
}

// Reading a setting also writes it: each known id asks the text layer and stores the answer in
// m_Properties, so a later TextProperties call sees it.
float CTextTool::GetLocalToolProperty(int id)
{
    CCurrentTextProperties& p = m_Properties;
    const auto flag = [this](int32_t& stored, int dataId) {
        stored = AskLayer(dataId, stored) != 0 ? 1 : 0;
        return float(stored);
    };
    switch (id) {
    case kPropBold: return flag(p.m_fBold, CCurrentTextProperties::kIdBold);
    case kPropUnderline: return flag(p.m_fUnderline, CCurrentTextProperties::kIdUnderline);
    case kPropItalic: return flag(p.m_fItalic, CCurrentTextProperties::kIdItalic);
    case kPropFont: return FontIndex();
    case kPropSize: return p.m_rSize = AskLayer(CCurrentTextProperties::kIdSize, p.m_rSize);
    case kPropAlignment:
        return float(p.m_nAlignment = AskLayer(CCurrentTextProperties::kIdAlignment, p.m_nAlignment));
    default: return 0;
    }
}

// Appends nine entries in display order, separators included; the toggles run bold, italic,
// underline, which is not the order of their ids.
int CTextTool::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    if (!list)
        return kErrBadParam;
    const auto separator = [list] { AddPropertyToList(list, CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator); };
    AddPropertyToList(list, kPropFont, CToolProperty::kCtlFont);
    separator();
    AddPropertyToList(list, kPropSize, CToolProperty::kCtlFontSize);
    separator();
    for (int id : {kPropBold, kPropItalic, kPropUnderline})
        AddPropertyToList(list, id, CToolProperty::kCtlToggle);
    separator();
    // kAlignments also bounds the stored value to 0..2 in SetLocalToolProperty, so a new alignment
    // has to suit both places.
    AddPropertyToList(list, kPropAlignment, CToolProperty::kCtlChoiceGrid, kAlignments, 50160, 50165);
    return kErrNone;
}
