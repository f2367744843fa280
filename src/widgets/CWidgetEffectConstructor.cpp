#include "widgets/CWidgetEffectConstructor.h"

#include <algorithm>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "base/gFourCC.h"
#include "framework/ErrorReport.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include "widgets/CWidgetEffectRecord.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectShadow.h"

namespace {

struct SMaker {
    uint32_t nType;
    CWidgetEffectConstructor::CreateProc pCreate;
};

template <class TEffect>
CWidgetEffectBase* Make()
{
    return new (std::nothrow) TEffect;
}

SMaker g_aMakers[] = {{gFourCC("brde"), Make<CWidgetEffectBorder>},
                      {gFourCC("ctot"), Make<CWidgetEffectCutout>},
                      {gFourCC("glow"), Make<CWidgetEffectGlow>},
                      {gFourCC("grdf"), Make<CWidgetEffectGradient>},
                      {gFourCC("shad"), Make<CWidgetEffectShadow>},
                      {gFourCC("txtr"), Make<CWidgetEffectTexture>}};

SMaker* FindMaker(uint32_t type)
{
    for (SMaker& maker : g_aMakers)
        if (maker.nType == type)
            return &maker;
    return nullptr;
}

void Report(int code, const gCString& text)
{
    ReportError(code, text);
}

void Report(int code, const char16_t* text)
{
    gCString detail;
    detail = text;
    ReportError(code, detail);
}

// Reads the fields of a record one by one; the first failure is reported
// with its field's text (the prefix names the record kind) and stops the rest.
class CFieldReader {
public:
    CFieldReader(gCMemFile* stream, const char16_t* prefix) : m_pStream(stream), m_pszPrefix(prefix) {}

    CFieldReader& Int(int32_t& v, const char16_t* field)
    {
        int n = 0;
        if (Ok(m_pStream->ReadInt32(n), field))
            v = n;
        return *this;
    }
    CFieldReader& Colour(CPixel& px, const char16_t* field)
    {
        int32_t n = 0;
        Int(n, field);
        px = CPixel(uint32_t(n));
        return *this;
    }
    CFieldReader& Real(float& v, const char16_t* field)
    {
        float r = 0;
        if (Ok(m_pStream->ReadReal(r), field))
            v = r;
        return *this;
    }
    int Result() const { return m_nResult; }

private:
    bool Ok(int rc, const char16_t* field)
    {
        if (m_nResult)
            return false;
        if (rc) {
            m_nResult = rc;
            gCString text;
            text = m_pszPrefix;
            gCString rest;
            rest = field;
            Report(rc, text + rest);
        }
        return rc == 0;
    }

    gCMemFile* m_pStream;
    const char16_t* m_pszPrefix;
    int m_nResult = 0;
};

// Drop shadow, glow and cut-out share their fields; only the first two
// have the clip field.
int ReadShadowKind(CFieldReader& in, CWidgetEffectRecord& rec, bool clip)
{
    in.Int(rec.m_nLayer, u"layer.").Colour(rec.m_pxColour, u"colour.").Real(rec.m_rRadius, u"Radius.");
    in.Int(rec.m_ptOffset.x, u"XOff.").Int(rec.m_ptOffset.y, u"YOff.").Int(rec.m_nOpacity, u"Opacity.");
    if (clip)
        in.Int(rec.m_nClipToWidget, u"Clip to Widget.");
    in.Int(rec.m_nOverlay, u"Overlay.");
    // An offset is held to the layout's largest coordinate, so the effect's
    // area around the widget stays within 32 bits.
    constexpr int32_t kMaxOffset = 1 << 28;
    rec.m_ptOffset.x = std::clamp(rec.m_ptOffset.x, -kMaxOffset, kMaxOffset);
    rec.m_ptOffset.y = std::clamp(rec.m_ptOffset.y, -kMaxOffset, kMaxOffset);
    return in.Result();
}

int ReadGradient(CFieldReader& in, CWidgetEffectRecord& rec)
{
    int32_t count = 0;
    in.Int(rec.m_nLayer, u"layer.").Real(rec.m_rAngle, u"Effect angle.").Int(rec.m_nBlend, u"Effect blend.");
    in.Int(rec.m_nGradientType, u"Effect type.").Real(rec.m_ptCentre.x, u"Effect centre x.");
    in.Real(rec.m_ptCentre.y, u"Effect centre y.").Int(count, u"Effect Num Points.");
    for (int32_t i = 0; i < count && in.Result() == 0; ++i) {
        CWidgetEffectRecord::SGradientPoint point;
        in.Colour(point.m_pxColour, u"Effect Point colour.").Real(point.m_rLocation, u"Effect Point loc.");
        if (in.Result() == 0 && rec.m_aPoints.Add(point) != kErrNone) {
            Report(kErrOutOfMemory, u"Gradient Effect Point colour.");
            return kErrOutOfMemory;
        }
    }
    in.Int(rec.m_nOpacity, u"Opacity.").Int(rec.m_nOverlay, u"Overlay.");
    return in.Result();
}

int ReadBorder(CFieldReader& in, CWidgetEffectRecord& rec)
{
    using R = CWidgetEffectRecord;
    in.Int(rec.m_nLayer, u"layer.").Colour(rec.m_apxEdgeColour[R::kEdgeTop], u"top colour.");
    in.Colour(rec.m_apxEdgeColour[R::kEdgeLeft], u"left colour.");
    in.Colour(rec.m_apxEdgeColour[R::kEdgeRight], u"right colour.");
    in.Colour(rec.m_apxEdgeColour[R::kEdgeBottom], u"bottom colour.");
    in.Int(rec.m_afEdgeActive[R::kEdgeTop], u"top edge active.");
    in.Int(rec.m_afEdgeActive[R::kEdgeLeft], u"left edge active.");
    in.Int(rec.m_afEdgeActive[R::kEdgeRight], u"right edge active.");
    in.Int(rec.m_afEdgeActive[R::kEdgeBottom], u"bottom edge active.");
    in.Int(rec.m_nEdgeStyle, u"edge style.").Real(rec.m_rWidth, u"Width.");
    in.Int(rec.m_nOpacity, u"Opacity.").Int(rec.m_nOverlay, u"Overlay.");
    return in.Result();
}

} // namespace

int CWidgetEffectConstructor::RegisterEffect(uint32_t recordType, CreateProc create)
{
    SMaker* maker = FindMaker(recordType);
    if (!maker)
        return kErrBadParam;
    maker->pCreate = create;
    return kErrNone;
}

int CWidgetEffectConstructor::ReadRecord(uint32_t type, gCMemFile* stream, CWidgetEffectRecord& record)
{
    record.m_nType = type;
    if (type == gFourCC("shad")) {
        CFieldReader in(stream, u"Shadow ");
        return ReadShadowKind(in, record, true);
    }
    if (type == gFourCC("glow")) {
        CFieldReader in(stream, u"Glow ");
        return ReadShadowKind(in, record, true);
    }
    if (type == gFourCC("ctot")) {
        CFieldReader in(stream, u"Cutout ");
        return ReadShadowKind(in, record, false);
    }
    if (type == gFourCC("grdf")) {
        CFieldReader in(stream, u"Gradient ");
        return ReadGradient(in, record);
    }
    if (type == gFourCC("brde")) {
        CFieldReader in(stream, u"Border ");
        return ReadBorder(in, record);
    }
    return kErrNone; // 'txtr' has no payload
}

CWidgetEffectBase* CWidgetEffectConstructor::ConstructEffect(int32_t type, CWidget* widget, gCMemFile* stream)
{
    const SMaker* maker = FindMaker(uint32_t(type));
    CWidgetEffectBase* effect = maker && maker->pCreate ? maker->pCreate() : nullptr;
    if (!effect) {
        Report(kErrCreateObject, u"Unrecognised type in widget constructor.");
        return nullptr;
    }
    CWidgetEffectRecord record;
    if (stream && uint32_t(type) != gFourCC("txtr")) {
        if (ReadRecord(uint32_t(type), stream, record) != kErrNone) {
            delete effect;
            return nullptr;
        }
        effect->ApplyRecord(record);
    }
    if (!widget)
        return effect;
    // A slot outside 0..3 is refused by the add.
    int rc;
    if (record.m_nOverlay == 0)
        rc = widget->AddEffectU(effect, record.m_nLayer, 0);
    else if (record.m_nOverlay == 1)
        rc = widget->AddEffectO(effect, record.m_nLayer, 0);
    else
        rc = widget->AddEffectB(effect, record.m_nLayer, 0);
    if (rc) {
        Report(rc, u"Shadow add to parent failed.");
        delete effect;
        return nullptr;
    }
    return effect;
}
