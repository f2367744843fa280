#pragma once
#include <cstdint>

#include "raster/CGaussianPyramid.h"
#include "widgets/CImWidget.h"

// Shows a source picture rotated and scaled about the centre of its own
// image ('rtwg'). The own image (the image widget's, at the widget's size)
// is the output; the source is sampled bilinearly, through a Gaussian
// pyramid of it when it is shrunk to half size or less.
//
// The owner sets the angle and the scale directly; a change reaches the
// image through the rebuild flag or SourceContentChanged.
class CRotaterWidget : public CImWidget {
public:
    CRotaterWidget() = default;
    ~CRotaterWidget() override;

    uint32_t TypeID() const override;
    static CRotaterWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CRotaterWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    // Renders the whole own image first when the rebuild flag is set.
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // 0 without an own image or a source to render; clears the rebuild
    // flag once the own image is rendered.
    int MakeContents() override;

    // The widget owns the source from here on: a new one (not null, not the
    // current one: 6) replaces and deletes the old one unless a pool holds it.
    int SetSourceImage(CImage* image, int redraw);
    // The whole source changed: the pyramid is rebuilt and the image
    // rendered again before it is next drawn.
    int SourceContentChanged(int redraw);
    // A rectangle of the source changed (source pixels): the part of the
    // image it maps to is rendered again at once unless a rebuild waits.
    int SourceContentChanged(const gCRect& changed, int redraw);
    // The own image cleared and rendered whole; 0 without a source.
    int MakeSourceImage();
    // Renders the part of the own image that the rectangle holds.
    int MakeSourceImage(const gCRect& area);

    // Source point to the widget point where it is drawn, and back.
    gCRPoint UnTranslateR(const gCRPoint& source) const;
    gCRPoint TranslateR(const gCRPoint& widget) const;
    gCPoint UnTranslate(const gCPoint& source) const;
    gCPoint Translate(const gCPoint& widget) const;

    CImage* SourceImage() const { return m_pSourceImage; }
    int RebuildPending() const { return m_fRebuild; }
    void SetRebuild() { m_fRebuild = 1; }
    const CGaussianPyramid& Pyramid() const { return m_Pyramid; }

    // Rotation of the source (radians) and its extra scale, written by the owner.
    float m_rAngle = 0.0f;
    float m_rScale = 1.0f;

private:
    // The scale of the source in the own image along both axes.
    float SourceScale() const;
    void ReleaseSource();

    CImage* m_pSourceImage = nullptr;
    int32_t m_fRebuild = 1;
    CGaussianPyramid m_Pyramid;
};
