#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "widgets/CWidget.h"

// A widget that fills its rectangle with one colour, the client colour,
// through the plain blend (mode 0) or one of the layer mix modes (1 to 27).
// The base of the widgets that have pixels of their own; its record reader
// also reads the effect chunks of every widget derived from it.
class CCoWidget : public CWidget {
public:
    static constexpr uint32_t kLastBlendMode = 27;

    CCoWidget() = default;
    ~CCoWidget() override = default;

    uint32_t TypeID() const override;
    static CCoWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CCoWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    // The widget covers its whole rectangle: opaque when its opacity reaches the threshold.
    int OpaquePixel(gCPoint& point) override;
    // The top-left part shared with the mask gets the client colour's alpha
    // (255 with the opaque-blit flag). 0, or 5 when the mask cannot be locked.
    int GetAlpha(CImage8* mask) override;
    int SetFromResData(gCFile* file) override;

    virtual void SetClientColour(CPixel colour, int redraw);
    virtual CPixel GetClientColour() { return m_pxClientColour; }
    virtual int BlendMode() const { return m_nBlendMode; }
    // 0; 6 for a mode above 27 (it has no mix procedure), the mode unchanged.
    virtual int SetBlendMode(int mode, int redraw);

    // The client colour, the effect chunks ('brde', 'ctot', 'glow', 'grdf',
    // 'shad'), then the base widget's chunks.
    int ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder);

    // The colour drawn at the opacity: alpha scaled by it, or opaque with the opaque-blit flag.
    static CPixel DrawingColour(CPixel colour, uint32_t opacity, int opaqueBlit);
    // Fills or blends the locked rectangle with c by the plain blend procedure.
    static void PaintRect(class CImNav& nav, CPixel colour);
    // Fills the top-left part of the mask shared with a w x h rectangle with the value.
    static int FillAlpha(CImage8* mask, int32_t w, int32_t h, uint8_t value);

protected:
    // Reads a whole record with the given chunk reader (into the holder),
    // then the children.
    template <class THolder, class TParse>
    int ReadRecord(gCFile* file, THolder& holder, TParse parse);
    template <class TParse>
    int ReadRecord(gCFile* file, TParse parse);

    CPixel m_pxClientColour{0xFFFFFFFF};
    int32_t m_nBlendMode = 0;
};
