#pragma once
#include <cstdint>

#include "widgets/CImWidget.h"

// A widget that freezes what lies beneath it ('stwg'). Live, it draws
// nothing. GoStatic composites its rectangle once and keeps what lay under
// it in its own image (which must exist at the widget's size); from then
// on it draws that image as an opaque widget, so that nothing beneath need
// be drawn again, until UnStatic.
class CStaticWidget : public CImWidget {
public:
    CStaticWidget() = default;
    ~CStaticWidget() override = default;

    uint32_t TypeID() const override;
    static CStaticWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CStaticWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;

    // 0 (also without a parent or a backdrop, staying live), or the failing
    // result of the pass, which leaves the widget live.
    int GoStatic();
    void UnStatic();
    int IsStatic() const { return m_fStatic; }

private:
    // Copies the target's pixels of the rectangle into the own image.
    int Capture(const gCRect& rect, CImage* image);

    int32_t m_fStatic = 0;
    int32_t m_fCapturing = 0;
};
