#pragma once
#include "app/CBackboneParts.h"
#include "canvas/CXFormOverlay.h"

// The backbone's transform overlay: it installs the overlay the canvases
// use for as long as it lives, and answers the overlay's backbone data:
// whether a transform is in progress, the overlay itself, the end of the
// transform (applied or cancelled, by the edit's owner or another
// document), the pixel snapping of its offset and
// the fixed steps (mirrors and turns).
class CXFormOverlayModule : public CBackboneModule {
public:
    static constexpr int kDataEndTransform = int(0xFF00114F);
    static constexpr int kDataTransformActive = int(0xFF001150);
    static constexpr int kDataStep = int(0xFF001159);
    static constexpr int kDataOverlay = int(0xFF00115A);
    static constexpr int kDataCommit = int(0xFF001184);
    static constexpr int kDataDocumentChanged = int(0xFF001215);
    static constexpr int kDataPixelSnap = int(0xFF001156);

    CXFormOverlayModule();
    ~CXFormOverlayModule() override;
    CXFormOverlayModule(const CXFormOverlayModule&) = delete;
    CXFormOverlayModule& operator=(const CXFormOverlayModule&) = delete;

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    CXFormOverlay& Overlay() { return m_Overlay; }

private:
    CXFormOverlay m_Overlay;
};
