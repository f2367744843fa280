// A document's paint symmetry: its settings, the mapping of stroke points
// into segments, the tool copies that paint them and the stored settings.
#include "documents/CPaintSymmetryManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CHFMBackbone.h"
#include "app/CUIModule.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include "canvas/CCanvas.h"
#include "tools/CToolBase.h"

namespace {

// Repeats a stroke in the other segments of a symmetric figure. The settings give the figure's
// segment count and angle; SetToolArray makes one copy of the tool for each segment beyond the one
// being painted in, and the stroke events pass through ForEachCopy, which maps the point for each
// copy before handing it on. Copies exist only while symmetry is on, and the static counters in
// CToolBase have to agree with them. Angles are in turns, 1 being a full circle, and the centre is
// a fraction of the canvas size. The settings travel as tagged children or as a script line.
constexpr double kTurn = 6.2831855;

float Fraction(float v)
{
    // The finite test comes first because std::clamp would let not-a-number through; such a value
    // gives the middle of the canvas.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.5f;
}

// The turn wrapped into 0..1.
float WrapTurn(float t)
{
    if (!std::isfinite(t))
        return 0;
    // std::fmod keeps the sign of its input, hence the correction: 1.25 gives 0.25, and -0.25
    // gives 0.75.
    float r = std::fmod(t, 1.0f);
    return r < 0 ? r + 1.0f : r;
}

// P turned about C by t turns.
gCRPoint Rot(gCRPoint p, const gCRPoint& c, double t)
{
    const double cs = std::cos(kTurn * t), sn = std::sin(kTurn * t);
    const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
    return {float(c.x + dx * cs - dy * sn), float(c.y + dx * sn + dy * cs)};
}

bool IsMirror(int32_t type)
{
    return type != CPaintSymmetryManager::kRotate;
}

int32_t ClampSegments(int64_t n)
{
    return int32_t(std::clamp<int64_t>(n, CPaintSymmetryManager::kMinSegments, CPaintSymmetryManager::kMaxSegments));
}

int32_t ClampType(int64_t type)
{
    return int32_t(std::clamp<int64_t>(type, 0, CPaintSymmetryManager::kTypeCount - 1));
}

// Any non-zero flag is stored as 1.
int WriteFlagChild(gCStream& stream, uint32_t tag, int32_t flag)
{
    return gCPersistencyUtils::WritePersistencyData(&stream, int(tag), int(flag != 0));
}

// The text after "key" in a script line, up to the next tab; false without the key.
bool FindField(const std::u16string& line, const std::u16string& key, std::string& value)
{
    // The first match wins, and the value keeps the blank after the key, which the number parsers
    // skip. Without a closing tab the value runs to the end of the line. Units from 128 up become
    // '?', since the fields that are read hold plain ASCII.
    const size_t at = line.find(key);
    if (at == std::u16string::npos)
        return false;
    size_t from = at + key.size();
    const size_t end = std::min(line.find(u'\t', from), line.size());
    value.clear();
    for (; from < end; ++from)
        value.push_back(line[from] < 128 ? char(line[from]) : '?');
    return true;
}

const char* TypeName(int32_t type)
{
    // The order has to follow the type numbers, and a new type needs a name here, because the
    // clamp bounds the index by kTypeCount and not by this table.
    static constexpr const char* kNames[] = {"MirrorH", "MirrorV", "MirrorHV", "Rotate", "Mirror"};
    return kNames[ClampType(type)];
}

bool YesField(const std::string& value)
{
    return value.find("YES") != std::string::npos;
}

} // namespace

CPaintSymmetryManager::CPaintSymmetryManager()
{
    Reset();
}

CPaintSymmetryManager::~CPaintSymmetryManager()
{
    DeleteToolArray();
}

void CPaintSymmetryManager::Reset()
{
    // Also puts the static tool counters back to those of a single tool.
    DeleteToolArray();
    m_fOn = 0;
    m_nType = kMirror;
    m_ptCentre = {0.5f, 0.5f};
    m_rRotation = 0;
    m_nSegments = 4;
    m_rOpacity = 0.5f;
    m_nColour = kDefaultColour;
    m_fEditable = 0;
    m_fControlShown = 1;
    m_fClip = 0;
}

void CPaintSymmetryManager::SetUseSymmetry(int32_t on)
{
    // The flag has to be set before the copies are made, since SetToolArray makes none while
    // symmetry is off.
    m_fOn = on != 0;
    if (m_fOn)
        SetToolArray(0);
    else
        DeleteToolArray();
    ShowControl();
}

void CPaintSymmetryManager::SetPuckVisibility(int32_t shown)
{
    m_fControlShown = shown != 0;
    // While symmetry is off the control stays hidden whatever this flag says, so there is nothing
    // to send.
    if (m_fOn)
        ShowControl();
}

void CPaintSymmetryManager::ShowControl() const
{
    auto* ui = dynamic_cast<CUIModule*>(gCCmdTarget::UIModule());
    CDocument* active = CDocumentManager::RegisteredActive();
    // Only the active document's symmetry may change the control; otherwise a document in the
    // background would show or hide it for the one in front.
    if (!ui || !active || &active->Symmetry() != this)
        return;
    // The command gets the address of this local, so the value can be read only during the call.
    int32_t shown = m_fOn && m_fControlShown;
    (void)ui->ExecuteCommand(kCmdShowControl, int64_t(reinterpret_cast<intptr_t>(&shown)), nullptr,
                             ECommandOrigin::kUser);
}

void CPaintSymmetryManager::SetSymmetryType(int32_t type)
{
    // The type can change the number of segments, so the copies are made anew.
    m_nType = ClampType(type);
    if (m_fOn)
        SetToolArray(0);
}

void CPaintSymmetryManager::SetSegmentCount(int32_t count)
{
    m_nSegments = ClampSegments(count);
    if (m_fOn)
        SetToolArray(0);
}

void CPaintSymmetryManager::SetSymmetryRotation(float turns)
{
    // No copies are remade for a new angle or centre: ForEachCopy works out the rig again for
    // every event, so the next point already uses them. The value is not wrapped here, which the
    // sine and cosine do not mind.
    m_rRotation = std::isfinite(turns) ? turns : 0.0f;
}

void CPaintSymmetryManager::SetSymmetryCentre(const gCRPoint& centre)
{
    m_ptCentre = gCRPoint{Fraction(centre.x), Fraction(centre.y)};
}

void CPaintSymmetryManager::SetOpacity(float opacity)
{
    m_rOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0.5f;
}

// --- Mapping ---------------------------------------------------------------------------

CPaintSymmetryManager::SRig CPaintSymmetryManager::Rig() const
{
    SRig rig;
    switch (m_nType) {
    case kMirrorH:
    case kMirrorV:
        rig.nCount = 2;
        break;
    case kMirrorHV:
        rig.nCount = 4;
        break;
    case kRotate:
        rig.nCount = m_nSegments;
        break;
    default:
        // Mirrored segments come in pairs, so an odd count is rounded down: 5 gives 4.
        rig.nCount = m_nSegments & ~1;
        break;
    }
    // kMirrorV is the left-right reflection with its axis a quarter turn round. With no rotation,
    // a point at (3, 2) from the centre goes to (-3, 2) for kMirrorH and to (3, -2) for kMirrorV.
    rig.rAngle = (m_nType == kMirrorV ? 0.25f : 0.0f) - m_rRotation;
    // The centre becomes canvas pixels here: 0.5 on a canvas 800 wide gives 400. Without a canvas
    // it falls to the origin.
    const float w = m_pCanvas ? float(m_pCanvas->Width()) : 0.0f;
    const float h = m_pCanvas ? float(m_pCanvas->Height()) : 0.0f;
    rig.ptCentre = {w * m_ptCentre.x, h * m_ptCentre.y};
    return rig;
}

// Maps one input point for the copy with the given index, counted from 0, and returns the mapped
// direction. Everything but position and direction is taken over from the input. Rotation turns
// the point by (copy + 1) / n. In the mirror types odd copies are turned and even ones reflected:
// with n = 4, copy 0 is the reflection, copy 1 a half turn, and copy 2 the reflection followed by
// a half turn.
float CPaintSymmetryManager::MungePoint(const CTabletPoint& in, CTabletPoint& out, int32_t copy, int32_t type,
                                        const SRig& rig)
{
    out = in;
    // At least 2, so that n / 2 below never divides by zero.
    const int32_t n = std::max(rig.nCount, 2);
    const gCRPoint p{in.x, in.y};
    const double a = rig.rAngle, d = in.direction;
    gCRPoint at;
    double direction;
    if (!IsMirror(type)) {
        const double g = double(copy + 1) / n;
        at = Rot(p, rig.ptCentre, g);
        direction = std::fmod(g + d, 1.0);
    } else if (copy % 2 == 1) {
        const double g = double(copy / 2 + 1) / double(n / 2);
        at = Rot(p, rig.ptCentre, g);
        direction = std::fmod(g + d, 1.0);
    } else {
        const double g = double(copy / 2) / double(n / 2);
        // Reflects about the tilted axis in three steps: turn the axis upright, flip x about the
        // centre, then turn back by the same angle plus this copy's share of the circle.
        gCRPoint q = Rot(p, rig.ptCentre, a);
        q.x = 2 * rig.ptCentre.x - q.x;
        at = Rot(q, rig.ptCentre, g - a);
        // A reflection reverses the direction, so the difference can fall below 0: with g and a at
        // 0, a direction of 0.1 gives -0.1, which the next step brings to 0.9.
        direction = std::fmod(g - d - 2 * a, 1.0);
        if (direction < 0)
            direction += 1;
    }
    out.x = at.x;
    out.y = at.y;
    out.direction = float(direction);
    return out.direction;
}

int32_t CPaintSymmetryManager::InSegment(gCRPoint point) const
{
    if (!m_fOn)
        return 0;
    // Uses the same rig as the mapping, so segments and copies agree on centre and angle.
    const SRig rig = Rig();
    const double dx = double(point.x) - rig.ptCentre.x, dy = double(point.y) - rig.ptCentre.y;
    const double c = std::cos(kTurn * rig.rAngle), s = std::sin(kTurn * rig.rAngle);
    const double x = c * dx - s * dy, y = s * dx + c * dy;
    // The arguments of atan2 are swapped on purpose: the angle is counted from the positive y axis
    // towards negative x, the way Rot turns. With 4 segments and no tilt, an offset of (-1, 1) is
    // an eighth of a turn and lies in segment 0, while (1, 1) is seven eighths and lies in segment
    // 3.
    double phi = std::fmod(kTurn - std::atan2(x, y), kTurn);
    if (phi < 0)
        phi += kTurn;
    return std::clamp(int32_t(rig.nCount * phi / kTurn), 0, rig.nCount - 1);
}

// Gives the segment in which a copy starts when the stroke itself starts in the given one; it must
// follow the same odd and even rule as MungePoint. In a mirror type with 4 segments and start 1,
// copies 0, 1 and 2 start in segments 2, 3 and 0, so with the stroke all four are covered.
int32_t CPaintSymmetryManager::CopyStartSegment(int32_t type, int32_t count, int32_t start, int32_t copy)
{
    const int32_t n = std::max(count, 1);
    if (!IsMirror(type) || copy % 2 == 1)
        return (1 + start + copy) % n;
    // A reflection counts segments backwards. Adding 2 * n keeps the sum from going negative for
    // an ordinary start, and the second modulo covers the rest.
    return ((2 * n - 1 - start + copy) % n + n) % n;
}

// --- Tool copies ----------------------------------------------------------------------

void CPaintSymmetryManager::DeleteToolArray()
{
    m_aCopies.clear();
    // The count includes the main tool, so 1 means that there are no copies.
    CToolBase::m_nMultiToolCount = 1;
    CToolBase::m_nMultiToolDabSeqIndex = 0;
}

// Replaces the copies with new ones of the current tool, or of the canvas's eraser. Having no
// canvas, no source tool or symmetry switched off is not an error; the old copies are gone all the
// same.
int CPaintSymmetryManager::SetToolArray(int useEraser)
{
    DeleteToolArray();
    CHFMBackbone* backbone = CHFMBackbone::Registered();
    if (!m_pCanvas || !m_fOn || !backbone)
        return kErrNone;
    CBackboneTool* source = useEraser ? m_pCanvas->EraserTool() : backbone->CurrentTool();
    if (!source)
        return kErrNone;
    // The source's settings are saved once to memory and read back into each copy, so the copies
    // start with the same settings but share no object with it.
    gCMemFile settings;
    if (const int rc = source->SaveToolData(settings))
        return rc;
    const int32_t n = Rig().nCount;
    if (n < kMinSegments)
        return kErrBadParam;
    // One fewer than the segments, as the main tool paints the remaining one.
    for (int32_t i = 0; i + 1 < n; ++i) {
        std::unique_ptr<CBackboneTool> made = backbone->NewTool(source->Type());
        auto* tool = dynamic_cast<CToolBase*>(made.get());
        if (!tool)
            return kErrOutOfMemory;
        // Ownership passes to the CToolBase pointer only after the cast has succeeded; until then
        // the first pointer still frees the tool.
        made.release();
        std::unique_ptr<CToolBase> copy(tool);
        if (source->Type() != kTextTool) {
            // Each copy reads from the start; without the rewind the second one would begin where
            // the first stopped.
            settings.Rewind();
            if (const int rc = copy->LoadToolData(settings, 1))
                return rc;
        }
        // Numbered from 1, while the index given to MungePoint starts at 0.
        copy->m_nSymmetryCopy = i + 1;
        m_aCopies.push_back(std::move(copy));
    }
    // Raised only once every copy exists, so an early return leaves it at 1.
    CToolBase::m_nMultiToolCount = n;
    return kErrNone;
}

template <class Call> void CPaintSymmetryManager::ForEachCopy(const CTabletPoint& point, Call call)
{
    // One rig serves all copies of an event, so they share the same centre and angle.
    const SRig rig = Rig();
    for (int32_t i = 0; i < CopyCount(); ++i) {
        CTabletPoint mapped;
        MungePoint(point, mapped, i, m_nType, rig);
        call(*m_aCopies[size_t(i)], i, rig, mapped);
    }
}

int CPaintSymmetryManager::ToolDown(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point,
                                    int32_t startSegment)
{
    if (!Drives(canvas))
        return kErrNone;
    // Each stroke starts the sequence afresh.
    CToolBase::m_nMultiToolDabSeqIndex = 0;
    ForEachCopy(point, [&](CToolBase& copy, int32_t i, const SRig& rig, CTabletPoint& mapped) {
        // The start segment counts only with clipping on; otherwise each copy gets 0. It is set
        // before the copy's ToolDown, so that it already holds for the first dab.
        copy.SetSymmetrySegment(m_fClip ? CopyStartSegment(m_nType, rig.nCount, startSegment, i) : 0);
        copy.ToolDown(canvas, navs, mapped);
    });
    return kErrNone;
}

int CPaintSymmetryManager::ToolMove(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point)
{
    if (Drives(canvas))
        ForEachCopy(point, [&](CToolBase& copy, int32_t, const SRig&, CTabletPoint& mapped) {
            copy.ToolMove(canvas, navs, mapped, 0);
        });
    return kErrNone;
}

int CPaintSymmetryManager::ToolMoveScripted(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point, int live)
{
    if (Drives(canvas))
        ForEachCopy(point, [&](CToolBase& copy, int32_t, const SRig&, CTabletPoint& mapped) {
            copy.ToolMoveScripted(canvas, navs, mapped, live);
        });
    return kErrNone;
}

int CPaintSymmetryManager::MouseMove(CCanvas* canvas, const CTabletPoint& point)
{
    if (Drives(canvas))
        ForEachCopy(point, [&](CToolBase& copy, int32_t, const SRig&, CTabletPoint& mapped) {
            copy.MouseMove(canvas, mapped);
        });
    return kErrNone;
}

int CPaintSymmetryManager::ToolUp(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point)
{
    if (Drives(canvas))
        ForEachCopy(point, [&](CToolBase& copy, int32_t, const SRig&, CTabletPoint& mapped) {
            copy.ToolUp(canvas, navs, mapped);
        });
    return kErrNone;
}

void CPaintSymmetryManager::StylusFingerWheelChanged(float wheel)
{
    if (!m_fOn)
        return;
    // The wheel value has no position, so it goes to the copies unmapped.
    for (const std::unique_ptr<CToolBase>& copy : m_aCopies)
        if (copy)
            copy->StylusFingerWheelChanged(wheel);
}

// --- Stored settings ------------------------------------------------------------------

int CPaintSymmetryManager::SaveData(gCStream& stream, int childrenOnly) const
{
    long long payload = 0;
    // With childrenOnly the children are written without the enclosing record, for a caller that
    // frames them itself. Opacity and colour are not among them.
    int rc = childrenOnly ? int(kErrNone) : BeginRecord(stream, int(kBlock), payload);
    rc = rc ? rc : WriteFlagChild(stream, kTagOn, m_fOn);
    rc = rc ? rc : WritePersistencyData(&stream, int(kTagType), int(m_nType));
    rc = rc ? rc : WritePersistencyData(&stream, int(kTagSegments), int(m_nSegments));
    rc = rc ? rc : WritePersistencyData(&stream, int(kTagRotation), m_rRotation);
    rc = rc ? rc : WritePersistencyData(&stream, int(kTagCentre), m_ptCentre);
    rc = rc ? rc : WriteFlagChild(stream, kTagEditable, m_fEditable);
    rc = rc ? rc : WriteFlagChild(stream, kTagShowControl, m_fControlShown);
    rc = rc ? rc : WriteFlagChild(stream, kTagClip, m_fClip);
    return rc || childrenOnly ? rc : EndRecord(stream, payload);
}

int CPaintSymmetryManager::LoadData(gCStream& stream, int64_t length)
{
    // Drops the old copies and switches symmetry off first, so a block without the on flag leaves
    // it off. Other settings missing from the block keep their present values.
    SetUseSymmetry(0);
    if (length < 0 || stream.Length() - stream.GetFilePos() < length)
        return kErrFileReadWrite;
    if (const int rc = LoadPersistencyData(stream, length))
        return rc;
    // The children set the flag directly instead of calling SetUseSymmetry, so the copies are made
    // once, after type and segment count are known.
    if (m_fOn)
        SetToolArray(0);
    ShowControl();
    return kErrNone;
}

int CPaintSymmetryManager::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    const uint32_t tag = uint32_t(nTag);
    // The centre is two 4-byte reals, every other child a single 4-byte value. Shorter children
    // and tags outside the range are passed over without an error.
    const long long need = tag == kTagCentre ? 8 : 4;
    if (tag < kTagOn || tag > kTagClip || nLength < need)
        return kErrNone;
    if (tag == kTagRotation) {
        float r = 0;
        const int rc = stream.ReadReal(r);
        m_rRotation = rc ? m_rRotation : WrapTurn(r);
        return rc;
    }
    if (tag == kTagCentre) {
        gCRPoint centre;
        int rc = stream.ReadReal(centre.x);
        rc = rc ? rc : stream.ReadReal(centre.y);
        // Set only when both halves were read, so the centre never mixes old and new coordinates.
        if (!rc)
            SetSymmetryCentre(centre);
        return rc;
    }
    int value = 0;
    if (const int rc = stream.ReadInt32(value))
        return rc;
    switch (tag) {
    case kTagOn: m_fOn = value != 0; break;
    case kTagType: m_nType = ClampType(value); break;
    case kTagSegments: m_nSegments = std::clamp(value, 0, kMaxSegments); break;
    case kTagEditable: m_fEditable = value != 0; break;
    case kTagShowControl: m_fControlShown = value != 0; break;
    default: m_fClip = value != 0; break;
    }
    return kErrNone;
}

gCString CPaintSymmetryManager::ScriptFields() const
{
    const auto yes = [](int32_t f) { return f ? "YES" : "NO"; };
    char text[512];
    // %g keeps six significant digits, so a rotation of 0.1234567 comes back from the script as
    // 0.123457. The type's name is for people; reading uses only the number.
    std::snprintf(text, sizeof text,
                  "\tCommandID: SymmetryChange\tType: %d (%s)\tActive: %s\tShowControl: %s\tSeg: %d\tLoc: (%g, %g)"
                  "\tRot: %g\tEdit: %s\tClip: %s",
                  int(m_nType), TypeName(m_nType), yes(m_fOn),
                  yes(m_fControlShown), int(m_nSegments), double(m_ptCentre.x), double(m_ptCentre.y),
                  double(m_rRotation), yes(m_fEditable), yes(m_fClip));
    gCString out;
    out.CopyStringUtf8(text);
    return out;
}

void CPaintSymmetryManager::ApplyScriptFields(const gCString& line)
{
    const std::u16string text(reinterpret_cast<const char16_t*>(line.Units()), size_t(line.Length()));
    // Fields missing from the line take their defaults rather than the present values. Opacity and
    // colour, which the line does not carry, return to their defaults too.
    Reset();
    std::string v;
    if (FindField(text, u"Type:", v))
        m_nType = ClampType(std::strtol(v.c_str(), nullptr, 10));
    if (FindField(text, u"Active:", v))
        m_fOn = YesField(v);
    if (FindField(text, u"ShowControl:", v))
        m_fControlShown = YesField(v);
    if (FindField(text, u"Seg:", v))
        m_nSegments = ClampSegments(std::strtol(v.c_str(), nullptr, 10));
    float x = 0.5f, y = 0.5f;
    // Both numbers must be read, or the centre stays in the middle where Reset put it.
    if (FindField(text, u"Loc:", v) && std::sscanf(v.c_str(), " (%f, %f)", &x, &y) == 2)
        SetSymmetryCentre({x, y});
    if (FindField(text, u"Rot:", v))
        SetSymmetryRotation(std::strtof(v.c_str(), nullptr));
    if (FindField(text, u"Edit:", v))
        m_fEditable = YesField(v);
    if (FindField(text, u"Clip:", v))
        m_fClip = YesField(v);
    // Comes last, because the number of copies depends on the type and segment count read above.
    if (m_fOn)
        SetToolArray(0);
}
