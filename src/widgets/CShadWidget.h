#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "widgets/CCoWidget.h"

// A soft shadow: the widget's rectangle in the client colour (black by
// default) with an alpha that falls off along a Gaussian toward the chosen
// sides. The alpha is the product of a table across the width and one down
// the height, rebuilt when the widget is drawn after a change.
class CShadWidget : public CCoWidget {
public:
    enum EShadowLocation : uint32_t { kTop = 0x1, kBottom = 0x2, kLeft = 0x4, kRight = 0x8 };

    CShadWidget();
    ~CShadWidget() override = default;

    uint32_t TypeID() const override;
    static CShadWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CShadWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // Only marks the tables for rebuilding.
    int SizeChanged() override;
    int SetFromResData(gCFile* file) override;
    int ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder);

    virtual uint32_t GetShadowLocation() const { return m_nShadowLocation; }
    virtual int SetShadowLocation(uint32_t bits, int redraw);
    virtual int AddShadowLocation(uint32_t bits, int redraw);
    virtual int ClearShadowLocation(uint32_t bits, int redraw);
    // In device pixels, not scaled; negative: the falloff spans the axis.
    virtual float ShadowRadius() const { return m_rShadowRadius; }
    virtual int SetShadowRadius(float radius, int redraw);
    // 0 (nothing done for an empty widget) or 5.
    virtual int RebuildLUT();

    const float* HorizontalTable() const { return m_lutHorizontal.m_pData; }
    const float* VerticalTable() const { return m_lutVertical.m_pData; }

private:
    int Changed(int redraw);
    void FillTable(float* p, int32_t n, bool nearEnd, bool farEnd) const;

    uint32_t m_nShadowLocation = kBottom;
    CMemBlockT<float> m_lutHorizontal;
    CMemBlockT<float> m_lutVertical;
    int32_t m_fLUTDirty = 1;
    float m_rShadowRadius = -1.0f;
};
