// The least text layer: where its text starts and lies, its editing flag,
// and the text properties the text tool exchanges with it.
#include "canvas/CTextLayer.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include <algorithm>
#include <cmath>

namespace {

// The message's data as T, or null when it is missing or too short.
template <class T> T* Record(void* data, int64_t size)
{
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(data) : nullptr;
}

// Copies the value into the data (get) or the data into the value (set).
template <class T> int Exchange(T& value, void* data, int64_t size, int set)
{
    T* record = Record<T>(data, size);
    if (!record)
        return kErrBadParam;
    if (set)
        value = *record;
    else
        *record = value;
    return kErrNone;
}

} // namespace

CTextLayer::CTextLayer()
{
    m_nLayerType = kText;
}

int CTextLayer::ButtonDownL(CWidget* widget, CWidget*& capture, gCPoint& point)
{
    if (!m_pCanvas)
        return kErrNone;
    CTabletPoint at;
    at.x = float(point.x), at.y = float(point.y);
    m_pCanvas->Translate(at);
    if (!PointInText(gCPoint{int32_t(std::floor(at.x)), int32_t(std::floor(at.y))}))
        return kErrNone;
    m_fEditing = 1;
    capture = widget;
    return kErrHandled;
}

int CTextLayer::PointInText(gCPoint point) const
{
    return point.x >= m_rcText.left && point.x < m_rcText.right && point.y >= m_rcText.top &&
           point.y < m_rcText.bottom;
}

void CTextLayer::SetInitialTextOrigin(gCRPoint origin)
{
    m_ptOrigin = origin;
    const gCPoint at{int32_t(origin.x), int32_t(origin.y)};
    m_rcText = gCRect{at.x, at.y, at.x, at.y};
}

int CTextLayer::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (id >= CCurrentTextProperties::kIdBold && id <= CCurrentTextProperties::kIdRecord)
        return ExchangeProperty(id, const_cast<void*>(data), size, set);
    return CLayer::ProcessData(id, data, size, set);
}

int CTextLayer::ExchangeProperty(int id, void* data, int64_t size, int set)
{
    CCurrentTextProperties& p = m_Properties;
    switch (id) {
    case CCurrentTextProperties::kIdBold: return Exchange(p.m_fBold, data, size, set);
    case CCurrentTextProperties::kIdUnderline: return Exchange(p.m_fUnderline, data, size, set);
    case CCurrentTextProperties::kIdItalic: return Exchange(p.m_fItalic, data, size, set);
    case CCurrentTextProperties::kIdSize: return Exchange(p.m_rSize, data, size, set);
    case CCurrentTextProperties::kIdColour: return Exchange(p.m_pxColour, data, size, set);
    case CCurrentTextProperties::kIdAlignment: return Exchange(p.m_nAlignment, data, size, set);
    case CCurrentTextProperties::kIdOpacity: {
        float opacity = float(p.m_nOpacity) / 255.0f;
        const int rc = Exchange(opacity, data, size, set);
        if (!rc && set)
            p.m_nOpacity = uint8_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
        return rc;
    }
    case CCurrentTextProperties::kIdFont: {
        STextFont font{p.m_sFontName, p.m_nFontID};
        const int rc = Exchange(font, data, size, set);
        if (!rc && set)
            p.m_sFontName = font.m_sName, p.m_nFontID = font.m_nID;
        return rc;
    }
    case CCurrentTextProperties::kIdRecord:
        return set ? Exchange(p, data, size, set) : kErrNone;
    default:
        return kErrNone;
    }
}
