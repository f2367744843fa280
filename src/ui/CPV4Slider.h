#pragma once
#include "base/gCBaseObject.h"
#include "base/gCString.h"
#include "ui/CPV3Control.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CPV3TextEdit;
class CWidgetEffectGradient;

// How a slider shows its 0..1 position: the shown range (min to max), as a
// percentage or not, in whole numbers or with one decimal, with a unit (a
// string's part 2, or the text given; "_" for none), whether drag steps are
// reported as changes, and whether the fill runs from the middle.
class CPV4SliderCreator : public gCBaseObject {
public:
    CPV4SliderCreator(int32_t unitStringID = -1, int32_t percent = 1, int32_t wholeNumbers = 1, float min = 0.0f,
                      float max = 1.0f, int32_t liveUpdate = 1);

    int32_t m_nUnitStringID;
    int32_t m_fPercent;
    int32_t m_fWholeNumbers;
    float m_rMin;
    float m_rMax;
    gCString m_sLabel; // empty: the string of the control's id
    gCString m_sUnit;
    int32_t m_fLiveUpdate;
    int32_t m_fCentred = 0;
};

// The horizontal value slider of the panes: a label, a press area holding
// the track (its over-effect 1 is the fill up to the grip) and the grip, and
// a value field that opens for typing. A press on the track puts the grip's
// middle under the pointer and follows it; the grip drags from where it was
// taken. Each change goes to the owner as kDataValueChanged, or during a drag
// without live update as kDataValueChanging followed by one final change.
// Holders set the position silently with kDataValue, or from a shown value's
// text with kDataTypedValue (reported).
class CPV4Slider : public CPV3Control {
public:
    enum EWidgetID : uint32_t { kLabel = 150321, kPressArea = 150322, kTrack = 150323, kCentreMark = 150324,
                                kGrip = 150326, kValueField = 150327, kEditButton = 150328 };
    static constexpr uint32_t kStrPercent = 3000000273u;
    static constexpr int kDataTypedValue = int(0xFF001065);
    // The standard layout, interface units.
    static constexpr float kLabelWidth = 110, kValueWidth = 56, kGripWidth = 10, kTrackHeight = 6;

    CPV4Slider();
    ~CPV4Slider() override;

    // Lays the slider's parts out in the row, from left to right: label,
    // press area (of the id: track, centre mark, grip), value field and its
    // edit button, leaving `trailing` units free at the right: 0, or 24 when
    // a part cannot be made.
    static int BuildWidgets(CWidget* row, float labelWidth = kLabelWidth, uint32_t pressAreaID = kPressArea,
                            float trailing = 0);

    // The data is the address of a CPV4SliderCreator, or 0 for a whole
    // 0 % to 100 % slider. Always 0: missing parts are skipped.
    int LocalSetup(int64_t data) override;
    int RebuildContents(int redraw) override;
    int UpdateForSizeChange(int redraw) override { return RebuildContents(redraw); }
    int SetActive(int active, int apply, int redraw) override;
    int Active() override { return WidgetActive(); }
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;
    // Opens the value field for typing, its text selected or not.
    int DoValueEdit(int select) override;
    int EndValueEdit(int redraw);
    // The press area's left-button handler goes on the widget of the id.
    void InstallRootClick(uint32_t pressAreaID);

    // Stores the position unclamped and brings the text, fill and grip up to
    // date (the grip given, or looked up).
    virtual int UpdateValue(float position, int redraw, CWidget* grip);
    float DisplayValue() const;
    float InternalValue(float shown) const;
    // The shown value as text, without the unit.
    gCString ValueText() const;
    // A typed text as a position: its leading number (a text that does not
    // begin with one is `empty`), as a percentage when so, within the range.
    float TypedPosition(const gCString& text, float empty) const;

    float Position() const { return m_rPosition; }
    // Off: a drag reports its steps as changes in progress and one final
    // change when let go (a pane's AddSlider turns it on).
    void SetLiveUpdate(int live) { m_fLiveUpdate = live ? 1 : 0; }
    int Dragging() const { return m_fDragging; }
    const CPV4SliderCreator* Creator() const { return m_pCreator.get(); }
    const gCString& Unit() const { return m_sUnit; }
    CPV3TextEdit* Edit() const { return m_pEdit.get(); }
    int TravelStart() const { return m_nTravelStart; }
    int TravelEnd() const { return m_nTravelEnd; }

    // Tab and Shift-Tab in the value field open these controls' fields.
    CPV3Control* m_pNextControl = nullptr;
    CPV3Control* m_pPrevControl = nullptr;

    static int RootClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int GripClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int EntryButton(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int TextEditKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key);
    static int TextEditMessage(void* user, CWidget* widget, uint32_t message, void* data, uint64_t value);

protected:
    // The creator copied in (the default one for 0), its range in order.
    void TakeCreator(int64_t data);
    // The track, its centre mark and the grip's travel.
    void FindTrack();
    // The label, the value field, its edit button and the grip.
    void SetupParts();
    // The owner hears of the position: kDataValueChanged or kDataValueChanging.
    int Report(int id);
    int ReportStep() { return Report(m_fLiveUpdate ? kDataValueChanged : kDataValueChanging); }
    CWidget* FindPart(uint32_t id) const;

    int32_t m_fLiveUpdate = 1;
    int32_t m_fDragging = 0;
    float m_rPosition = 0.0f;
    gCString m_sUnit;
    std::unique_ptr<CPV4SliderCreator> m_pCreator;
    int32_t m_nTravelStart = 0;
    int32_t m_nTravelEnd = 0;
    std::unique_ptr<CPV3TextEdit> m_pEdit;
    CWidget* m_pTrack = nullptr; // the tree owns it

private:
    void ChooseUnit();
    void SetLabel();
    void ShowFieldText(int redraw);
    void UpdateFill();
    CWidgetEffectGradient* Fill() const;
    int Follow(CWidget* modal, CWidget* grip, CWidget* frame, std::optional<int> last,
               const std::function<float(int)>& positionAt);
    int PressTrack(CWidget* area);
    int DragGrip(CWidget* grip, gCPoint point);
    // Typed text taken: position set, field closed, change reported.
    void CommitTyped(float empty);
    int HandleEditKey(CWidget*& taker, uint32_t key);
    int HandleEditMessage(uint32_t message);
    bool EditingNow() const;
};
