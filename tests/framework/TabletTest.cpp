#include "framework/CTabletServices.h"
#include "TestApp.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Keeps the class-wide weights and the eraser flag from leaking between tests.
class TabletTest : public ::testing::Test {
protected:
    void TearDown() override {
        CTabletServices::m_rGlobalWeight = 0.5f;
        CTabletServices::m_rLocalWeight = 0.5f;
        CTabletPoint::m_fInverted = 0;
    }

    // Stores a sample with the given pressure and reads it back through the curve.
    int Curve(float global, float local, float pressure, CTabletPoint& out) {
        CTabletServices::m_rGlobalWeight = global;
        CTabletServices::m_rLocalWeight = local;
        CTabletPoint in;
        in.pressure = pressure;
        m_Services.SetMacData(in);
        return m_Services.GetPoint(out);
    }

    CTabletServices m_Services;
};

struct CurveCase {
    float global, local, pressure, expected;
};

TEST_F(TabletTest, PressureCurveReshapesReadings) {
    const CurveCase cases[] = {
        {0.5f, 0.5f, 0.37f, 0.37f},  // default weights pass the pressure through
        {0.5f, 0.25f, 0.8f, 0.5f},   // a = 0.25: factor 0.625
        {0.5f, 0.75f, 0.8f, 1.0f},   // a = 0.75: factor 1.5, capped at full pressure
        {0.5f, 0.75f, 0.4f, 0.6f},
        {0.25f, 0.5f, 0.8f, 0.5f},   // g = 0.25 bends l = 0.5 down to a = 0.25
        {0.5f, 0.5f, -0.5f, 0.0f},   // a negative reading gives no pressure
        {0.5f, 0.5f, -999.0f, 0.0f}, // still a reading: above -1000
    };
    for (const CurveCase& c : cases) {
        CTabletPoint out;
        EXPECT_EQ(Curve(c.global, c.local, c.pressure, out), 0) << c.global << " " << c.local << " " << c.pressure;
        EXPECT_NEAR(out.pressure, c.expected, 1e-6f) << c.global << " " << c.local << " " << c.pressure;
    }
    EXPECT_FLOAT_EQ(CTabletServices::EffectiveWeight(0.25f, 0.5f), 0.25f);
}

TEST_F(TabletTest, ExtremeWeightsKeepTheCurveFinite) {
    // Weights of 0 and 1 (or nonsense) from the preferences once made 1/g
    // infinite or 0/0; each weight is now taken inside (0, 1).
    const float weights[] = {0.0f, 1.0f, -3.0f, 7.0f, NAN, INFINITY};
    for (float g : weights)
        for (float l : weights) {
            float a = CTabletServices::EffectiveWeight(g, l);
            EXPECT_TRUE(std::isfinite(a) && a > 0 && a < 1) << g << " " << l << " -> " << a;
            CTabletPoint out;
            Curve(g, l, 0.5f, out);
            EXPECT_TRUE(out.pressure >= 0 && out.pressure <= 1) << g << " " << l;
        }
    EXPECT_EQ(CTabletServices::m_rGlobalWeight, INFINITY); // the stored setting itself is left alone
}

TEST_F(TabletTest, SampleFieldsCopiedAndSpareCleared) {
    CTabletPoint in{12.5f, -3.0f, 0.6f, 0.8f, 0.3f, 9.0f, 0.25f, 0.4f};
    m_Services.SetMacData(in);
    CTabletPoint stored, out;
    m_Services.GetMacData(stored);
    EXPECT_EQ(stored.spare, 9.0f);
    ASSERT_EQ(m_Services.GetPoint(out), 0);
    EXPECT_EQ(out.x, 12.5f);
    EXPECT_EQ(out.y, -3.0f);
    EXPECT_FLOAT_EQ(out.pressure, 0.6f);
    EXPECT_EQ(out.tilt, 0.8f);
    EXPECT_EQ(out.direction, 0.3f);
    EXPECT_EQ(out.spare, 0.0f);
    EXPECT_EQ(out.rotation, 0.25f);
    EXPECT_EQ(out.wheel, 0.4f);
}

TEST_F(TabletTest, WithoutReadingPressureIsWeightAndEraserCleared) {
    CTabletPoint stored, out;
    m_Services.GetMacData(stored);
    EXPECT_EQ(stored.pressure, -1000.0f);
    EXPECT_EQ(stored.tilt, 1.0f);
    EXPECT_EQ(stored.wheel, 1.0f);

    CTabletPoint::m_fInverted = 1;
    EXPECT_EQ(m_Services.GetPoint(out), 1);
    EXPECT_EQ(CTabletPoint::m_fInverted, 0);
    EXPECT_FLOAT_EQ(out.pressure, 0.5f);

    CTabletServices::m_rLocalWeight = 0.75f;
    EXPECT_EQ(m_Services.GetPoint(out), 1);
    EXPECT_FLOAT_EQ(out.pressure, 0.75f);
}

TEST_F(TabletTest, FlushForgetsTheReading) {
    CTabletPoint in, out;
    in.pressure = 0.7f;
    m_Services.SetMacData(in);
    {
        CTabletServices::CTabletQueueFlusher none(nullptr);
        CTabletServices::CTabletQueueFlusher flusher(&m_Services);
        EXPECT_EQ(m_Services.GetPoint(out), 0);
    }
    m_Services.GetMacData(out);
    EXPECT_EQ(out.pressure, -2000.0f);
    CTabletPoint::m_fInverted = 1;
    EXPECT_EQ(m_Services.GetPoint(out), 1);
    EXPECT_EQ(CTabletPoint::m_fInverted, 0);
}

TEST_F(TabletTest, ButtonDownAsksTheApplication) {
    EXPECT_EQ(m_Services.ButtonDown(), 0); // no application
    struct PenDownApp : TestApp {
        int LButtonDown() const override { return 1; }
    } app;
    EXPECT_EQ(m_Services.ButtonDown(), 1);
}

TEST_F(TabletTest, StylusIdentityAndAirbrush) {
    // Halves of the unique id swapped, the device number in bits 16-31.
    EXPECT_EQ(CTabletServices::StylusIdentity(0x1122334455667788ull, 0xABCD), 0x55667788ABCD3344ull);
    EXPECT_EQ(CTabletServices::StylusIdentity(0x0000090200001234ull, 0), 0x0000123400000902ull);
    const struct {
        uint64_t id;
        int airbrush;
    } tools[] = {{0x902, 1}, {0x912, 1}, {0x100000902ull, 1}, {0x802, 0}, {0x822, 0}, {0x906, 0}};
    for (const auto& t : tools)
        EXPECT_EQ(CTabletServices::IsAirbrush(t.id), t.airbrush) << std::hex << t.id;
}

TEST_F(TabletTest, TabletAndQueueAreTheDesktops) {
    platform::HeadlessBackend& desktop = UseHeadlessBackend();
    EXPECT_EQ(m_Services.IsWacomTablet(), 0); // no pen known yet
    desktop.SetPendingMouseEvents(3);
    desktop.SetPendingKeyEvents(2);
    {
        CTabletServices::CTabletQueueFlusher flusher(&m_Services);
    }
    EXPECT_EQ(desktop.PendingMouseEvents(), 0);
    EXPECT_EQ(desktop.PendingKeyEvents(), 2); // only mouse events go
}

} // namespace
