#pragma once
#include "base/CTimeStep.h"
#include "base/gCGeometry.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPaneTransition.h"
#include <cstdint>
#include <memory>

class CWidget;

// The older base of a pane that lives in the main window and slides
// between an in and an out position: a click on its grip slides it to the
// other one. It has no frame, no palette window and no panel state; it
// shows and hides at once or through a transition.
class CPV2Pane : public CPV3UIBaseObject {
public:
    // The window's size changed (value: the address of the new size, a gCPoint).
    static constexpr int kDataWindowSize = int(0xFF001061);
    // How far a press on the grip nudges the root, how far the release may
    // wander from the grip, and the slide's pace.
    static constexpr int kGripNudge = 3, kGripSlack = 4;
    static constexpr float kSlideMsPerUnit = 1.5f;

    CPV2Pane();
    // Only unregisters: the root belongs to its parent.
    ~CPV2Pane() override;

    // Builds the root of the type from m_nRootID at scale 1 in the parent
    // (null: the main window's backdrop), finds the grip and installs the
    // handlers: LocalSetup's answer, 22 for a missing root or grip, or the
    // parent's refusal.
    int SetupRoot(gCCmdTarget* target, CWidget* parent);
    // To state 0 (in) or 1 (out), at once or sliding.
    int SlidePane(int state, int animate);
    int Visible() const;
    virtual int Show(int animate, int redraw, int64_t value, gCCmdTarget* target);
    virtual int Hide(int animate, int redraw, int64_t value);
    virtual int TemporaryShow(int animate, int redraw, int64_t value, gCCmdTarget* target)
    {
        return Show(animate, redraw, value, target);
    }
    virtual int TemporaryHide(int animate, int redraw, int64_t value) { return Hide(animate, redraw, value); }

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

    CWidget* Root() const { return m_pRoot; }
    CWidget* Grip() const { return m_pGrip; }
    int SlideState() const { return m_nSlideState; }
    CTimeStep* StepX() const { return m_pStepX.get(); }
    CTimeStep* StepY() const { return m_pStepY.get(); }
    CTransitionWidget* Transition() const { return m_Transition.Widget(); }

    // The handlers (user data: the pane).
    static int GripClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int RootHeart(void* user, CWidget* widget);
    static int SlideHeart(void* user, CWidget* widget);
    static int AnimationHeart(void* user, CWidget* widget);

protected:
    virtual int LocalSetup() { return 0; }
    virtual int ProcessLocalData(int id, const void* data, int64_t size, int set) { return 0; }
    virtual int DoGripInitialEvent();
    virtual int UndoGripInitialEvent();
    virtual int LocalSlidePane(int state, int animate) { return 0; }
    virtual int PaneAboutToSlide(int state) { return 0; }
    virtual int PaneFinishedSlide() { return 0; }
    virtual int CanShow() { return 1; }
    virtual int PrepareForShow(int animate, int redraw, int64_t value) { return 0; }
    virtual int PrepareForHide(int animate, int redraw, int64_t value) { return 0; }
    virtual int DoPostHideOperations(int64_t value) { return 0; }
    virtual int HideAnimationComplete() { return 0; }
    virtual int DoPostShowOperations() { return 0; }
    virtual int SetPositionForNewWindowSize(gCPoint size, int) { return 0; }

    int32_t m_nRootID = -1;
    int32_t m_nGripID = -1;
    uint32_t m_nRootType;
    CWidget* m_pRoot = nullptr;
    CWidget* m_pGrip = nullptr;
    gCCmdTarget* m_pTarget = nullptr;
    int32_t m_nSlideState = 0;
    gCRPoint m_ptSlideIn{-1.0f, -1.0f};
    gCRPoint m_ptSlideOut{-1.0f, -1.0f};
    int32_t m_fModal = 0;
    float m_rShowSeconds = 0.25f;
    float m_rHideSeconds = 0.2f;
    int32_t m_nTransition = 0;

private:
    CWidget* BuildRoot();
    gCRPoint StatePosition(int state) const;
    int HandleGripPress();
    int AdvanceSlide();
    int FinishTransition();
    void PlaceRoot(float x, float y, int redraw);
    bool Animates(int animate) const;

    std::unique_ptr<CTimeStep> m_pStepX;
    std::unique_ptr<CTimeStep> m_pStepY;
    CPaneTransition m_Transition;
};
