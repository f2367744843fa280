#pragma once
#include "base/gCGeometry.h"
#include "guides/CPerspectiveView.h"
#include "raster/CImage8.h"
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CImNav;
class CImNav8;

// The perspective guides over the view: an 8-bit coverage mask as large as
// the canvas widget, drawn once whenever the set or the view changes (the
// horizon, a star at each vanishing point, each wall's lines and grid, the
// grid closing in a shaded wedge where its lines crowd), and the view's
// pixels tinted with the set's colour through it. While the perspective is
// edited the active wall pulses between two colours over 500 ms.
class CPerspectiveOverlay {
public:
    // What the mask holds: every guide, or the active wall's outline alone
    // (tinted with the pulse colour while the guides are edited).
    enum EContent { kGuides, kActiveWall };
    explicit CPerspectiveOverlay(EContent content = kGuides) : m_eContent(content) {}

    // Lines closer than this (view pixels) end the wall grid.
    static constexpr double kClosest = 1.2;
    static constexpr int32_t kMaxDepth = 100;
    static constexpr uint32_t kPulseLow = 0xFF700000u, kPulseHigh = 0xFFC0C0FFu;

    // Draws the mask of the set (mappings current for the view); s is the
    // interface scale.
    static void RenderMask(const CPerspectiveSet& set, const CPerspectiveView& view, float s, CImNav8& nav);
    // The active vanishing point's star and the active wall's outline: its
    // base line and the lines to the point (or to its extent line).
    static void RenderActiveWall(const CPerspectiveSet& set, const CPerspectiveView& view, float s, CImNav8& nav);
    // The active wall's area of the view (empty without an active point).
    static gCRect ActiveWallArea(const CPerspectiveSet& set, const CPerspectiveView& view, float s);
    // The pulse colour at a value 0..1 of its ping-pong.
    static uint32_t PulseColour(float value);
    // The ping-pong's value 0..1..0 over a second at a time in microseconds,
    // in steps of 20 ms so that the bands of one frame agree.
    static float PulseValue(int64_t micros);

    // Redraws the mask when key (the set and view as bytes) differs from the
    // last one; false when the mask could not be made.
    bool Update(const std::vector<uint8_t>& key, const CPerspectiveSet& set, const CPerspectiveView& view,
                gCPoint widgetSize, float s);
    // Whether the mask was drawn for this key.
    bool Current(const std::vector<uint8_t>& key) const { return m_pMask && m_aKey == key; }
    // Tints the band (widget coordinates, nav over it) through the mask;
    // opacity 0..255.
    void Tint(const gCRect& rc, CImNav& nav, uint32_t colour, int32_t opacity) const;
    const CImage8* Mask() const { return m_pMask.get(); }
    std::mutex& Lock() { return m_Lock; }

private:
    EContent m_eContent;
    std::unique_ptr<CImage8> m_pMask;
    std::vector<uint8_t> m_aKey;
    std::mutex m_Lock;
};
