// Layer effect list lines read field by field and set into a layer's
// effects through the same setters the effects pane uses.
#include "script/ScriptEffectLine.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "richlayers/CLayerEffectManager.h"
#include "script/CScriptFields.h"
#include <algorithm>
#include <cmath>

namespace scripteffects {

namespace {

using Effects = CLayerEffectManager;
// The largest recorded length before the playback scales it.
constexpr int32_t kMaxRecordedLength = 1000;

// Where the key stands as a field of its own (at the start or after a tab,
// so that "Depth:" is not the end of "TexDepth:" nor "Dir:" of "Global
// Dir:"): the text from there, or nothing.
std::optional<std::u16string_view> Field(std::u16string_view text, std::u16string_view key)
{
    for (size_t at = text.find(key); at != std::u16string_view::npos; at = text.find(key, at + 1))
        if (at == 0 || text[at - 1] == u'\t')
            return text.substr(at);
    return std::nullopt;
}


class CLineReader {
public:
    CLineReader(CScriptManager& manager, std::u16string_view text) : m_Fields(manager), m_Text(text) {}
    template <class T> int Read(std::u16string_view key, std::optional<T>& out)
    {
        const std::optional<std::u16string_view> at = Field(m_Text, key);
        if (!at)
            return kErrNone;
        T value{};
        bool found = false;
        const int rc = Get(key, *at, value, found);
        if (rc == kErrNone && found)
            out = value;
        return rc;
    }
    // YES or NO (any flag expression).
    int ReadFlag(std::u16string_view key, std::optional<int32_t>& out)
    {
        const std::optional<std::u16string_view> at = Field(m_Text, key);
        int32_t flag = 0;
        bool found = false;
        const int rc = at ? m_Fields.ReadYesNo(key, *at, flag, found) : int(kErrNone);
        if (rc == kErrNone && found)
            out = flag;
        return rc;
    }
    bool Has(std::u16string_view key) const { return Field(m_Text, key).has_value(); }

private:
    int Get(std::u16string_view key, std::u16string_view text, int32_t& out, bool& found)
    {
        return m_Fields.ReadInt(key, text, out, found);
    }
    int Get(std::u16string_view key, std::u16string_view text, uint32_t& out, bool& found)
    {
        return m_Fields.ReadUInt(key, text, out, found);
    }
    int Get(std::u16string_view key, std::u16string_view text, float& out, bool& found)
    {
        return m_Fields.ReadReal(key, text, out, found);
    }
    int Get(std::u16string_view key, std::u16string_view text, gCRPoint& out, bool& found)
    {
        return m_Fields.ReadPoint(key, text, out, found);
    }
    CScriptFields m_Fields;
    std::u16string_view m_Text;
};

} // namespace

int ReadEffectLine(CScriptManager& manager, std::u16string_view text, SEffectLine& l)
{
    CLineReader r(manager, text);
    int rc = r.Read(u"Type:", l.type);
    rc = rc ? rc : r.ReadFlag(u"Visible:", l.visible);
    rc = rc ? rc : r.ReadFlag(u"Global Dir:", l.globalDir);
    rc = rc ? rc : r.Read(u"Opac:", l.opacity);
    rc = rc ? rc : r.Read(u"Radius:", l.radius);
    rc = rc ? rc : r.Read(u"Dist:", l.dist);
    rc = rc ? rc : r.Read(u"Dir:", l.dir);
    rc = rc ? rc : r.Read(u"Colour:", l.colour);
    rc = rc ? rc : r.Read(u"Blend:", l.blend);
    rc = rc ? rc : r.Read(u"Style:", l.style);
    rc = rc ? rc : r.Read(u"Contour:", l.contour);
    rc = rc ? rc : r.Read(u"Depth:", l.depth);
    rc = rc ? rc : r.Read(u"Soft:", l.soft);
    rc = rc ? rc : r.Read(u"Colour2:", l.colour2);
    rc = rc ? rc : r.Read(u"Blend2:", l.blend2);
    rc = rc ? rc : r.Read(u"TexScale:", l.texScale);
    rc = rc ? rc : r.Read(u"TexOff:", l.texOff);
    rc = rc ? rc : r.Read(u"TexDepth:", l.texDepth);
    l.noTex = r.Has(u"NoTex:");
    l.texImage = r.Has(u"Tex Image:");
    return rc;
}

bool FieldsFitKind(const SEffectLine& l, int32_t kind)
{
    const auto fits = [kind](bool present, uint32_t kinds) { return !present || (kinds & (1u << kind)); };
    return fits(l.dist.has_value(), kShadows) && fits(l.dir || l.globalDir, kDirected) &&
           fits(l.style.has_value(), kStyled) &&
           fits(l.contour || l.depth || l.soft || l.colour2 || l.blend2 || l.texScale || l.texOff || l.texDepth ||
                    l.noTex || l.texImage,
                kEmbossOnly);
}

namespace {

// The texture scale's stored form (0..1) from the written one.
float StoredTextureScale(float written)
{
    return written <= 1 ? written / 2 : (written - 1) / 18 + 0.5f;
}

float Clamped(float v, float lo, float hi)
{
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

// A recorded length in pixels: held to 0..1000, scaled by the playback,
// and kept within what the manager takes.
int32_t Length(int32_t recorded, float factor, int32_t max)
{
    return std::clamp(RoundHalfAway(double(std::clamp(recorded, 0, kMaxRecordedLength)) * factor), 0, max);
}

CPixel Opaque(uint32_t colour)
{
    return CPixel(colour | 0xFF000000u);
}

// The direction of a kind that follows the canvas's light is its own only
// while it does not follow it: the setter would turn the light instead.
int SetDirection(Effects& m, int32_t kind, float dir, std::optional<int32_t>& globalDir)
{
    const int32_t follows = m.Effect(kind).m_fUseGlobalDirection;
    if (follows)
        if (const int rc = m.SetEffectUseGlobalDirection(kind, 0, 0))
            return rc;
    if (!globalDir)
        globalDir = follows;
    return m.SetEffectDirection(kind, Clamped(dir, 0, 1), 0);
}

} // namespace

int ApplyEffectLine(Effects& m, int32_t k, SEffectLine& l, float factor)
{
    int rc = kErrNone;
    if (l.visible)
        rc = m.SetEffectVisible(k, *l.visible != 0, 0);
    if (!rc && l.opacity)
        rc = m.SetEffectOpacity(k, Clamped(*l.opacity, 0, 1), 0);
    if (!rc && l.radius)
        rc = m.SetEffectRadius(k, Length(*l.radius, factor, Effects::kMaxRadius), 0);
    if (!rc && l.dist)
        rc = m.SetEffectOffset(k, Length(*l.dist, factor, Effects::kMaxRadius), 0);
    if (!rc && l.dir)
        rc = SetDirection(m, k, *l.dir, l.globalDir);
    if (!rc && l.globalDir)
        rc = m.SetEffectUseGlobalDirection(k, *l.globalDir != 0, 0);
    if (!rc && l.colour)
        rc = m.SetEffectColour(k, Opaque(*l.colour), 0);
    if (!rc && l.blend)
        rc = m.SetEffectBlendMode(k, std::clamp(*l.blend, 0, Effects::kMaxBlendMode), 0);
    if (!rc && l.style)
        rc = k == Effects::kStroke ? m.SetEffectStrokeStyle(std::clamp(*l.style, 0, 2), 0)
                                   : m.SetEffectEmbossStyle(std::clamp(*l.style, 0, 3), 0);
    if (!rc && l.contour)
        rc = m.SetEffectEmbossContour(std::clamp(*l.contour, 0, 1), 0);
    if (!rc && l.depth)
        rc = m.SetEffectEmbossDepth(Clamped(*l.depth, -1, 1), 0);
    if (!rc && l.soft)
        rc = m.SetEffectEmbossSofen(Length(*l.soft, factor, Effects::kMaxSoften), 0);
    if (!rc && l.colour2)
        rc = m.SetEffectEmbossLightColour(Opaque(*l.colour2), 0);
    if (!rc && l.blend2)
        rc = m.SetEffectEmbossLightBlendMode(std::clamp(*l.blend2, 0, Effects::kMaxBlendMode), 0);
    // The stored scale keeps to its form's range, 0..1.
    if (!rc && l.texScale)
        rc = m.SetEffectEmbossTextureScale(StoredTextureScale(Clamped(Clamped(*l.texScale, 0, 10) * factor, 0, 10)), 0);
    if (!rc && l.texOff)
        rc = m.SetEffectEmbossTextureOffset(
            gCPoint{RoundHalfAway(double(l.texOff->x) * factor), RoundHalfAway(double(l.texOff->y) * factor)}, 0);
    if (!rc && l.texDepth)
        rc = m.SetEffectEmbossTextureDepth(Clamped(*l.texDepth, -1, 1) * factor, 0);
    if (!rc && l.noTex)
        rc = m.SetEffectEmbossTextureMap(nullptr, 0);
    return rc;
}

} // namespace scripteffects
