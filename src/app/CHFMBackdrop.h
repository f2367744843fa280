#pragma once
#include "base/gCGeometry.h"
#include "widgets/CBackdrop.h"
#include <cstdint>
#include <memory>

class CImage8;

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
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    int ToggleWindowSize();
    int ShowNoPaintIcon(int32_t id);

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

private:
    int ViewKey(int32_t key);
    int AnswerKey(CWidget*& taker, int32_t key);

    CWidget* m_pCanvasArea = nullptr;
    CWidget* m_pMaskBase = nullptr;
    std::unique_ptr<CImage8> m_pEdgeMap;
    std::unique_ptr<CImage> m_pSelectionEdgeMap;
    gCRect m_rcMarquee;
    int32_t m_fMarqueeShown = 1;
    int32_t m_nFeetState = 0;
    int32_t m_nZoomSteps = 0;
    int32_t m_nRotateSteps = 0;
    SNotice m_cLastNotice;
    int m_nNoticesShown = 0;
    gCPoint m_ptRememberedSize{-1, -1};
};
