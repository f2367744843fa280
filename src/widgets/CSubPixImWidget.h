#pragma once
#include <cstdint>

#include "widgets/CImWidget.h"

class CImNav;

// An image widget placed at fractional positions ('sbwg'). It keeps a
// source picture and renders it, shifted by the fractional part of its
// position, into its own image one pixel wider and taller than the
// picture. Every move raises the stored rectangle's far edge by one pixel
// first, so that the layout sees a change of size and renders the
// contents again (SizeChanged) for the new offset.
class CSubPixImWidget : public CImWidget {
public:
    CSubPixImWidget() = default;
    ~CSubPixImWidget() override;

    uint32_t TypeID() const override;
    static CSubPixImWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CSubPixImWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    using CImWidget::MoveRelative;
    using CImWidget::SetImage;
    using CImWidget::SetPosition;
    // One pixel more each way than asked, for the shifted picture's spill.
    int SetSize(int width, int height, int redraw) override;
    int SetPosition(int x, int y, int redraw) override;
    int SetXPos(int x, int redraw) override;
    int SetYPos(int y, int redraw) override;
    int MoveRelative(int dx, int dy, int redraw) override;
    int SizeChanged() override;
    // The source's size plus one pixel; 0 without a source.
    int ResizeAroundImage(int redraw) override;
    // The image (null allowed) becomes the source, stretched to the
    // widget's size first with the stretch-on-set flag. The contents are
    // rendered by the next change of size or position.
    int SetImage(CImage* image, int resize, int redraw) override;
    int MakeContents() override;

    virtual int SetPosition(float x, float y, int redraw);
    virtual int SetPosition(const gCRPoint& point, int redraw);
    virtual int SetXPos(float x, int redraw);
    virtual int SetYPos(float y, int redraw);
    virtual int MoveRelative(float dx, float dy, int redraw);
    virtual int MoveRelative(const gCRPoint& delta, int redraw);

    float XPos() const { return m_rX; }
    float YPos() const { return m_rY; }
    CImage* SourceImage() const { return m_pSourceImage; }

private:
    void ReleaseSource();
    // The shifted picture when exactly one axis has a fraction f (1..255).
    void ShiftOneAxis(CImNav& own, const CImNav& source, int32_t w, int32_t h, uint32_t f, bool across);

    float m_rX = 0.0f;
    float m_rY = 0.0f;
    CImage* m_pSourceImage = nullptr;
};
