#pragma once
#include "base/CTimeStep.h"
#include "base/CTimer.h"
#include "base/gCGeometry.h"
#include "raster/CRandom.h"
#include "widgets/CBackdrop.h"
#include <cstdint>
#include <memory>

class CImage8;
class gCStream;

// The root widget of the main window: it connects the widget tree to the
// backbone, keeps the window title, takes the keys no widget took, keeps
// its edge maps as large as itself and shows the short refusal notices.
class CHFMBackdrop : public CBackdrop {
public:
    // Framework key codes this backdrop answers.
    enum EKey : int32_t {
        kKeyPageUp = -250, kKeyPageDown = -249, kKeyF4 = -245, kKeyF11 = -238, kKeyF12 = -237,
        kKeyF13 = -236, kKeyF14 = -235, kKeyF15 = -234, kKeyF16 = -233, kKeyF17 = -232, kKeyF20 = -229,
        kKeyEscape = 27,
    };
    static constexpr int32_t kMinSide = 30;
    // The ids of the refusal notices.
    static constexpr int32_t kFirstNoticeId = int32_t(0xFF0010D6), kLastNoticeId = int32_t(0xFF0010E0);
    static constexpr uint32_t kDefaultBackground = 0xFF535353;
    // A refusal notice: the message and icon frame an id shows.
    struct SNotice {
        int32_t nMessage = 0;
        int32_t nIcon = 0;
    };

    CHFMBackdrop();
    // The main backdrop built from its named record; null on failure.
    static CHFMBackdrop* CreateFromRes(const gCString& name, float scale);
    ~CHFMBackdrop() override;

    int SetupInterface() override;
    int UpdateWindowTitle();
    int SetSize(int width, int height, int repaint) override;
    int KeyDown(CWidget*& taker, uint32_t key) override;
    // The heartbeat, then, more than kRolloverMs after the last time, the
    // cursor for the widget under the pointer (none while a palette
    // window's widget is under it).
    int PassHeartbeat() override;
    static constexpr uint32_t kRolloverMs = 5;
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    int ToggleWindowSize();
    // One tick of the footprint animation: while it is on, footprints
    // walk across the backdrop in legs from edge to edge, one every 50
    // pixels and at most one every 200 ms, in the primary colour tinted by
    // a texture laid over the backdrop.
    void DoFeet();
    // The feet stop walking and the backdrop is drawn without them.
    void StopFeet();
    // The walk's first leg (DoFeet starts it in the second after the
    // animation was switched on) and one footprint of it: 0, or the error
    // that stopped the animation (an image that cannot be loaded).
    void StartFeetWalk();
    int FeetStep();
    // The end of a new leg that starts at from: a random point on a random
    // edge of a width x height backdrop, moved to the opposite edge when it
    // would lie on the edge the leg starts on.
    static gCRPoint NextFeetLegEnd(CRandom& random, gCRPoint from, float width, float height);
    // Where footprint n of a leg lies at a progress (0..1) along it: 20
    // pixels to the left of the line for even n, to the right for odd n.
    static gCRPoint FootprintPlace(gCRPoint from, gCRPoint to, float progress);
    // The footprint's colour where the texture (a sample of it) covers it.
    static CPixel TintFootprint(CPixel colour, CPixel texture);
    // Seeds the animation's random numbers (tests repeat a walk with it).
    void SeedFeet(uint32_t w0, uint32_t w1) { m_cRandom.w0 = w0, m_cRandom.w1 = w1; }
    int32_t FeetImageID() const { return m_nFeetImageID; }
    float FeetProgress() const { return m_rFeetProgress; }

    // Shows the notice of an id (NoticeFor) for about a second and a half,
    // then fades it out; a notice already showing is left alone. 0, or the
    // error of making the notice from its resources.
    int ShowNoPaintIcon(int32_t id);
    // The notice's opacity for its time step's value v: v itself while it
    // fades (1..254), 0 once it has run out, else unchanged (-1).
    static int32_t NoticeOpacity(float v);
    // Preferences record 0xFF003022 holds the main window's menu-bar state;
    // other records are not the backdrop's.
    int ReadPersistency(int32_t record, gCStream* stream);
    // Grows the edge map to at least the backdrop's size and the given one
    // (and, unless shrinking is allowed, its own size): 0 or the failure.
    int ProcessScriptSetEdgeMapSize(int32_t width, int32_t height, int32_t allowShrink);

    // The notice of an id; ids outside the table show message 0 with icon 0.
    static SNotice NoticeFor(int32_t id);
    // The window size that leaves the desktop: 90 % of the backdrop, at
    // least 640 x 480.
    static gCPoint SmallerWindowSize(gCPoint backdrop);

    const SNotice& LastNotice() const { return m_cLastNotice; }
    int NoticesShown() const { return m_nNoticesShown; }
    CImage8* EdgeMap() const { return m_pEdgeMap.get(); }
    CImage* SelectionEdgeMap() const { return m_pSelectionEdgeMap.get(); }
    int32_t FeetState() const { return m_nFeetState; }
    CWidget* NoticeWidget() const { return m_pNoticeWidget; }
    // The selection marquee: the view pixels its edge map covers, and
    // whether the marquee may be shown.
    const gCRect& MarqueeBounds() const { return m_rcMarquee; }
    // The widget the canvas lives in, over the whole backdrop.
    CWidget* CanvasArea() const { return m_pCanvasArea; }
    void SetMarqueeBounds(const gCRect& bounds) { m_rcMarquee = bounds; }
    int32_t MarqueeShown() const { return m_fMarqueeShown; }
    void SetMarqueeShown(int32_t shown) { m_fMarqueeShown = shown; }

private:
    int ViewKey(int32_t key);
    int AnswerKey(CWidget*& taker, int32_t key);
    int MakeNoticeWidget();
    // Sized to the whole backdrop, and kept so when it is resized.
    static void FillBackdrop(CWidget& widget);
    CPixel FootprintColour(gCRPoint place);
    int StampFootprint(gCRPoint place, float angle, CPixel colour);
    int FillNotice(const SNotice& notice);
    static int NoticeHeart(void* self, CWidget* notice);

    CWidget* m_pCanvasArea = nullptr;
    CWidget* m_pMaskBase = nullptr;
    std::unique_ptr<CImage8> m_pEdgeMap;
    std::unique_ptr<CImage> m_pSelectionEdgeMap;
    gCRect m_rcMarquee;
    int32_t m_fMarqueeShown = 1;
    int32_t m_nFeetState = 0;
    CTimer m_cFeetStartTimer;
    CTimer m_cFeetStepTimer;
    gCRPoint m_ptFeetFrom{0, 0};
    gCRPoint m_ptFeetTo{0, 0};
    float m_rFeetProgress = 0;
    CRandom m_cRandom;
    int32_t m_nFeetImageID = 0;
    int32_t m_nZoomSteps = 0;
    int32_t m_nRotateSteps = 0;
    CWidget* m_pNoticeWidget = nullptr; // owned by the widget tree
    CTimeStep m_cNoticeStep{1750, 1750, 1, 1, 1};
    SNotice m_cLastNotice;
    int m_nNoticesShown = 0;
    gCPoint m_ptRememberedSize{-1, -1};
    CTimer m_cRolloverTimer;
};
