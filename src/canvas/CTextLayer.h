#pragma once
#include "base/gCGeometry.h"
#include "canvas/CCurrentTextProperties.h"
#include "canvas/CLayer.h"

class CWidget;

// A text layer in its least form: a paint layer of type 4 that knows where
// its text starts, the area its text covers, whether its text is being
// edited and the properties of its text. It answers the text property ids
// the text tool sends; laying out and editing the text itself is not here.
class CTextLayer : public CLayer {
public:
    CTextLayer();

    // A press on the canvas widget (widget coordinates): inside its text it
    // starts editing, takes the capture and gives 2; elsewhere 0.
    int ButtonDownL(CWidget* widget, CWidget*& capture, gCPoint& point);
    // Non-zero when the canvas point lies in the area its text covers.
    int PointInText(gCPoint point) const;
    // Where a new text starts (canvas coordinates); the text area is empty there.
    void SetInitialTextOrigin(gCRPoint origin);
    gCRPoint TextOrigin() const { return m_ptOrigin; }
    // 0 leaves text editing.
    void SetEditable(int editable) { m_fEditing = editable != 0; }
    int32_t Editing() const { return m_fEditing; }
    // The area (canvas coordinates, right and bottom exclusive) its text covers.
    void SetTextArea(const gCRect& area) { m_rcText = area; }
    const CCurrentTextProperties& Properties() const { return m_Properties; }

    // The text property ids: a set applies the value, a get writes it into
    // the data; a whole record is taken as it stands. Others go to the paint layer.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CLayer::ProcessData;

private:
    int ExchangeProperty(int id, void* data, int64_t size, int set);

    gCRPoint m_ptOrigin;
    gCRect m_rcText;
    int32_t m_fEditing = 0;
    CCurrentTextProperties m_Properties;
};
