#pragma once
#include <cstdint>

#include "widgets/CImWidget.h"

// A widget that draws no pixels of its own ('blwg'): it blurs the colours
// of what has already been composited under it, within the area drawn.
class CBlurWidget : public CImWidget {
public:
    CBlurWidget() = default;
    ~CBlurWidget() override = default;

    uint32_t TypeID() const override;
    static CBlurWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CBlurWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    // The target's colours within the rectangle are blurred in place
    // (alpha kept); nothing with opacity 0. 0, or 5 when the blur fails.
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;

    virtual float BlurRadius() const { return m_rBlurRadius; }
    virtual int VariableWidthBlur() const { return m_fVariableWidthBlur; }
    // A new value is stored and invalidates the widget; the same value only
    // honours the redraw flag. The variable width is kept but not drawn.
    virtual void SetBlurRadius(float radius, int redraw);
    virtual void SetVariableWidthBlur(int variable, int redraw);

private:
    // A value that differs (a NaN always does) is stored and invalidates.
    template <class T>
    void ChangeSetting(T& setting, T value, int redraw)
    {
        if (value == setting) {
            if (redraw)
                PassRedraw();
            return;
        }
        setting = value;
        InvalidateClient(redraw);
    }

    float m_rBlurRadius = 4.0f;
    int32_t m_fVariableWidthBlur = 0;
};
