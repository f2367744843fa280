#pragma once
#include "base/ErrorCodes.h"
#include "framework/CTabletPoint.h"
#include <cstdint>

// The latest sample of the pen as the view stored it, handed out with the
// user's pressure curve applied. It keeps no queue of points.
class CTabletServices {
public:
    // Ends a stroke loop: drops the mouse events piled up during the stroke.
    class CTabletQueueFlusher {
    public:
        explicit CTabletQueueFlusher(CTabletServices* services) : m_pServices(services) {}
        ~CTabletQueueFlusher() {
            if (m_pServices)
                m_pServices->FlushQueue();
        }
        CTabletQueueFlusher(const CTabletQueueFlusher&) = delete;
        CTabletQueueFlusher& operator=(const CTabletQueueFlusher&) = delete;

    private:
        CTabletServices* m_pServices;
    };

    CTabletServices();

    int SetupServices() { return kErrNone; }
    // fromPen 0: a mouse's sample, whose pressure is only its button state.
    void SetMacData(const CTabletPoint& point, int fromPen = 1) {
        m_Sample = point;
        m_fSampleFromPen = fromPen;
    }
    void GetMacData(CTabletPoint& point) const { point = m_Sample; }
    // The sample with the pressure curve applied: 0 with a pen's pressure
    // reading, 1 without one (the pressure then is the effective weight itself).
    int GetPoint(CTabletPoint& point) const;
    // Whether the pen tip (left button) is down now.
    int ButtonDown() const;
    // Forgets the stored pressure and drops the waiting mouse events.
    void FlushQueue();
    void SetNumericInput(int numericInput) { m_nNumericInput = numericInput; }
    int NumericInput() const { return m_nNumericInput; }
    // Set to 1 by the stroke loops before they take points.
    void SetStrokeFlag(int stroke) { m_fStroke = stroke; }
    int StrokeFlag() const { return m_fStroke; }
    // 1 when a pen is attached; only 0 is meaningful.
    int IsWacomTablet() const;

    // The weight of the pressure curve that the given weights give, each
    // taken inside (0, 1) so that the curve stays finite.
    static float EffectiveWeight(float global, float local);

    // The stylus identity made from a proximity's unique id and device
    // number: the halves of the unique id swapped, the device in bits 16-31.
    static uint64_t StylusIdentity(uint64_t uniqueId, uint16_t deviceId);
    static int IsAirbrush(uint64_t stylusIdentity) { return (stylusIdentity & 0xF06) == 0x902; }

    static float m_rGlobalWeight; // the user's weight from the preferences
    static float m_rLocalWeight;  // the weight of the current tool or stroke

private:
    // Kept for the other users of the services; no operation here reads them.
    uint64_t m_aWords[2] = {0, 0};
    float m_aPairA[2] = {1.0f, 1.0f};
    CTabletPoint m_Sample;
    int32_t m_fSampleFromPen = 1;
    uint64_t m_nWord = 0;
    int32_t m_fStroke = 0;
    int32_t m_nNumericInput = 0;
    float m_aPairB[2] = {1.0f, 1.0f};
};
