#pragma once
#include "app/CColourHi.h"
#include "base/CTimer.h"
#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>
#include <vector>

class CCanvas;
class CImage;
class CPressNavs;
class CToolBase;
class gCStream;

// The base of the automatic painters: a painter paints a canvas stroke by
// stroke with an ordinary tool, feeding it synthetic stylus points, so that
// the result is made of real brush strokes. The base runs a painting (one
// block a heartbeat, five minutes at most, cancellation), sets the colour
// each stroke paints with and gives back the user's colour when the run
// ends, and drives the tool as the canvas's own stroke loop does. A whole
// run is one undo step. A derived painter decides where strokes go.
class CAutoPainterBase : public gCCmdTarget {
public:
    // The longest run.
    static constexpr int32_t kTimeLimitMs = 300000;
    // The pressure a stroke starts with.
    static constexpr float kStartPressure = 0.75f;
    // The pencil, whose last point takes the pressure of the one before.
    static constexpr int32_t kTypePencil = 4901;
    enum EData : int {
        kDataLayerHidden = int(0xFF0010D6),
        kDataPaintingRefused = int(0xFF0010D7),
        kDataLayerLocked = int(0xFF0010DD),
        kDataPrimaryPoint = int(0xFF001192),
        kDataMetallic = int(0xFF001081),
        kDataLayerChanged = int(0xFF001001),
        kDataDocumentModified = int(0xFF00000D),
    };

    CAutoPainterBase();
    ~CAutoPainterBase() override;

    // Starts a run on the canvas from the reference image: 0, or the first
    // failure (the run then is over and the colour given back).
    virtual int AutoPaint(CCanvas* canvas, CImage* reference);
    // One block of the run; the owner calls it on every heartbeat.
    virtual int BaseHeartbeat();
    // Ends the run: the derived painter's clean-up, the run's undo step
    // closed, the colour and metallicity given back.
    virtual int CancelPainting();
    virtual int PrepareToPaint() { return 0; }
    // 0 asks for more blocks; 2, 3 or 4 report the painting finished; any
    // other code is an error.
    virtual int PaintBlock() { return 0; }
    virtual int StopPainting() { return 0; }
    virtual int SaveData(gCStream& stream) { return SaveLocalData(stream); }
    virtual int SaveLocalData(gCStream&) { return 0; }
    // A group of tagged records of the given length.
    virtual int LoadData(gCStream& stream, int64_t length);
    // A stroke started at a point with a colour: 0 when it started. A stroke
    // that cannot start ends the run and answers non-zero, also where the
    // layer does not fit the canvas (kErrCancelled).
    virtual int PrepareForStroke(CToolBase* tool, const CTabletPoint& point, CPixel colour, float metallicity);
    virtual int AddStrokePoint(CToolBase* tool, const CTabletPoint& point);
    // The stroke ended at the point and painted.
    virtual int FinishStroke(CToolBase* tool, const CTabletPoint& point);
    virtual int ParseLoadBlock(gCStream& stream, int32_t tag, int64_t length)
    {
        return ParseLocalLoadBlock(stream, tag, length);
    }
    virtual int ParseLocalLoadBlock(gCStream&, int32_t, int64_t) { return 0; }

    int Painting() const { return m_fPainting; }
    CCanvas* Canvas() const { return m_pCanvas; }

protected:
    int32_t m_fPainting = 0;
    CTimer m_timPainting;
    int32_t m_nTimeLimit = kTimeLimitMs;
    CCanvas* m_pCanvas = nullptr;
    CImage* m_pReference = nullptr;
    CColourHi::CColourPoint m_cpSavedColour;
    float m_rSavedMetallicity = 0;

private:
    // The navigators of the stroke's layer; 5 when one cannot be locked.
    int BuildNavs();
    // A stroke operation that failed ends the run first.
    int Failed(int rc);
    // The layer refused with its message, as the canvas refuses a stroke: 0 when it may be painted.
    int RefuseLayer();

    std::unique_ptr<CPressNavs> m_pNavs;
    // The points of the stroke under way, painted when it ends.
    std::vector<CTabletPoint> m_aStrokePoints;
    float m_rStrokePressure = 0;
    int32_t m_fProtecting = 0;
    // A stroke of the run has been painted: the document is marked modified once.
    int32_t m_fPainted = 0;
};
