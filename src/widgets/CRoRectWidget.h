#pragma once
#include <cstdint>

#include "widgets/CImWidget.h"

// The panel shape: a rectangle in the client colour with antialiased
// rounded corners, an optional border and an optional title bar in the
// border colour. The shape is rendered into the image of the image widget
// at every size change or rebuild; lengths are kept in device pixels and
// set and read in user-interface units.
class CRoRectWidget : public CImWidget {
public:
    enum ECorner : uint32_t { kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8 };

    CRoRectWidget() = default;
    ~CRoRectWidget() override = default;

    uint32_t TypeID() const override;
    static CRoRectWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CRoRectWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    int AdjustForScaleChange(float oldScale, int recalc) override;
    int SetFromResData(gCFile* file) override;
    // The shape is the only content: images and frames are not taken.
    int SetImage(CImage* image, int resize, int redraw) override;
    int SetImageList(gCImageList* list) override;
    int SetImage(int index, int resize, int redraw) override;
    int AdvanceFrame(int resize, int redraw) override;
    int MakeContents() override;

    virtual float Radius() const { return m_rRadius / m_rUIScale; }
    virtual float BorderWidth() const { return m_rBorderWidth / m_rUIScale; }
    virtual float TitleBarHeight() const { return m_rTitleBarHeight / m_rUIScale; }
    virtual int SetRadius(float radius, int rebuild, int redraw);
    virtual int SetBorderWidth(float width, int rebuild, int redraw);
    virtual int SetTitleBarHeight(float height, int rebuild, int redraw);
    virtual CPixel BorderColour() const { return m_pxBorderColour; }
    virtual int SetBorderColour(CPixel colour, int rebuild, int redraw);
    virtual uint32_t CornerFlags() const { return m_nCornerFlags; }
    virtual int SetCornerFlags(uint32_t flags, int rebuild, int redraw);
    virtual int AddCornerFlags(uint32_t flags, int rebuild, int redraw);
    virtual int RemoveCornerFlags(uint32_t flags, int rebuild, int redraw);
    using CCoWidget::SetClientColour;
    virtual int SetClientColour(CPixel colour, int rebuild, int redraw);

    // With rebuild: a new image of the widget's size and the shape drawn
    // again, effects fed again; then the client area invalidated.
    int ApplyChanges(int rebuild, int redraw);
    int ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder);

private:
    void DrawBands(class CImNav& nav) const;
    void DrawCorners(class CImNav& nav) const;

    float m_rRadius = 20.0f;
    float m_rBorderWidth = 0.0f;
    float m_rTitleBarHeight = 0.0f;
    CPixel m_pxBorderColour{0xFF000000};
    uint32_t m_nCornerFlags = 0xF;
};
