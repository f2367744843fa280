/*
 * Checks the integer lighting of single pixels, the setters behind it, the reading and writing of
 * light records, and the sphere preview with its hit testing and dragging. Where a value can be
 * worked out by hand the tests ask for it exactly; elsewhere they only bound it. Setters and Read
 * change a base light shared by the whole process, so the fixture resets it around each test.
 * Records are also assembled by hand, with lengths that may contradict their payload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/gCMemFile.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CLight.h"

namespace {

constexpr C3Point kFlat{0, 0, 16384};

// The base light is process-wide and reading a record changes it: every test
// starts from, and leaves, the initial white 0.2.
class LightTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBaseLight(); }
    void TearDown() override { ResetBaseLight(); }
    static void ResetBaseLight()
    {
        // White at 0.2 gives 255 * 256 * 0.2 = 13056 = 0x3300 per channel. A white surface
        // multiplies that by 255 + 1, and the shift down by 16 bits leaves the 0x33 expected
        // below.
        CLight::SetCorvaneColour(CPixel(0xFFFFFFFF));
        CLight::SetCorvaneStrength(0.2f);
    }
    static CLight Overhead()
    {
        CLight l;
        l.SetDirection({0, 0, 1});
        return l;
    }
};

TEST_F(LightTest, LightStraightAboveFlatNormalMapGivesFullValue)
{
    // Grey 0x40: base 0x3300 * 65, highlight 52429 * 65, diffuse
    // ((255 * 65537) >> 8) * 65: 0x81B24E in total.
    const CLight light = Overhead();
    for (const C3Point& n : std::vector<C3Point>(4, kFlat))
        EXPECT_EQ(CLight::LightPixel(&light, 1, n, CPixel(0xFF404040)).m_nValue, 0xFF818181u);

    CLight grazing;
    // Scaled to length 1, z is only about 0.0995, so the diffuse term drops to about a tenth of
    // the overhead one. The base alone gives 848640 >> 16 = 12.
    grazing.SetDirection({1, 0, 0.1f});
    const uint32_t nGrazing = CLight::LightPixel(&grazing, 1, kFlat, CPixel(0xFF404040)).Red();
    EXPECT_GT(nGrazing, 0x0Du); // more than the base light alone
    EXPECT_LT(nGrazing, 0x81u);
}

TEST_F(LightTest, TermsThatAddNothing)
{
    CLight away;
    away.SetDirection({0, 0, -1});
    CLight inactive = Overhead();
    inactive.m_fActive = 0;
    CLight dark = Overhead();
    dark.SetColour(CPixel(0x00FFFFFF));
    dark.SetPhongStrength(0);
    // Alpha 0 returns the pixel untouched, without even the base light, while an opaque white
    // pixel that no light reaches still ends at 0x33 per channel. The null pointer goes with a
    // count of 0 and must not be read.
    struct Case {
        const char* name;
        const CLight* pLight;
        int nCount;
        uint32_t nPixel;
        uint32_t nExpected;
    } cases[] = {
        {"alpha 0 unchanged", &inactive, 0, 0x00FFFFFF, 0x00FFFFFF},
        {"alpha 0 unchanged by a light", &away, 1, 0x00123456, 0x00123456},
        {"no lights: base only", nullptr, 0, 0xFFFFFFFF, 0xFF333333},
        {"facing away", &away, 1, 0xFFFFFFFF, 0xFF333333},
        {"inactive", &inactive, 1, 0xFFFFFFFF, 0xFF333333},
        {"colour alpha 0", &dark, 1, 0xFFFFFFFF, 0xFF333333},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLight::LightPixel(c.pLight, c.nCount, kFlat, CPixel(c.nPixel)).m_nValue, c.nExpected) << c.name;
}

TEST_F(LightTest, SaturationGoesWhiteOrSpills)
{
    // Each light alone takes white past 255, so the sum has to be clamped, not wrapped; alpha 0x80
    // passes through unlit.
    const CLight two[2] = {Overhead(), Overhead()};
    EXPECT_EQ(CLight::LightPixel(two, 2, kFlat, CPixel(0x80FFFFFF)).m_nValue, 0x80FFFFFFu);

    // A red light on a red surface: red overflows and spills into green and blue.
    CLight red = Overhead();
    red.SetColour(CPixel(0xFFFF0000));
    const CPixel px = CLight::LightPixel(&red, 1, kFlat, CPixel(0xFFFF0000));
    EXPECT_EQ(px.Red(), 0xFFu);
    EXPECT_GT(px.Green(), 0u);
    EXPECT_EQ(px.Green(), px.Blue());
}

TEST_F(LightTest, SettersDeriveFixedPoint)
{
    CLight l;
    l.SetPhongSize(0.6f);
    l.SetPhongStrength(0.8f);
    EXPECT_EQ(l.m_nPhongExponent, 42);
    EXPECT_EQ(l.m_nPhongStrength, 52429);
    // The length of 2 must be scaled away: straight overhead the halfway vector is {0, 0, 1},
    // stored as 65536. Setting the strength afterwards has to rework the stored diffuse vector,
    // 0.5 * 65536 = 32768.
    l.SetDirection({0, 0, 2});
    EXPECT_EQ(l.m_anHalfway[2], 65536);
    l.SetDiffuseStrength(0.5f);
    EXPECT_EQ(l.m_anDiffuse[2], 32768);
    l.SetDirection({0, 0, 0});
    EXPECT_EQ(l.m_anDiffuse[2], 0);
}

TEST_F(LightTest, RecordRoundTripAlsoSetsBaseLight)
{
    CLight out;
    out.SetDirection({1, 2, 3});
    out.SetColour(CPixel(0x80FF4020));
    out.SetDiffuseStrength(0.7f);
    out.SetPhongStrength(0.3f);
    out.SetPhongSize(0.25f);
    out.m_rPhongWeight = 0.9f;
    out.m_fMetallic = 0;
    out.m_fActive = 0;
    // Write stores the base light within the light's record, so it is set first. The reset after
    // writing ensures that the values checked at the end come from Read.
    CLight::SetCorvaneColour(CPixel(0xFF102030));
    CLight::SetCorvaneStrength(0.5f);
    gCMemFile mem;
    ASSERT_EQ(out.Write(&mem), 0);
    ResetBaseLight();

    mem.Rewind();
    CLight in;
    ASSERT_EQ(in.Read(&mem), 0);
    EXPECT_EQ(mem.GetFilePos(), mem.Length());
    EXPECT_FLOAT_EQ(in.m_ptDirection.y, out.m_ptDirection.y);
    EXPECT_EQ(in.m_pxColour, out.m_pxColour);
    EXPECT_EQ(in.m_nR, out.m_nR);
    EXPECT_FLOAT_EQ(in.m_rDiffuseStrength, 0.7f);
    EXPECT_EQ(in.m_anDiffuse[0], out.m_anDiffuse[0]);
    EXPECT_EQ(in.m_nPhongStrength, out.m_nPhongStrength);
    EXPECT_EQ(in.m_nPhongExponent, out.m_nPhongExponent);
    EXPECT_FLOAT_EQ(in.m_rPhongWeight, 0.9f);
    EXPECT_EQ(in.m_fMetallic, 0);
    EXPECT_EQ(in.m_fActive, 0);
    EXPECT_EQ(CLight::m_pxCorvaneColour.m_nValue, 0xFF102030u);
    EXPECT_FLOAT_EQ(CLight::m_rCorvaneStrength, 0.5f);
    // Red 0x10 at strength 0.5 is 16 * 256 * 0.5 = 2048, which Read must derive again.
    EXPECT_EQ(CLight::m_nCorvaneR, 0x10 * 256 / 2);
}

// A record built by hand: group tag and length, then children.
struct Child {
    int nTag;
    long long nLength;
    std::vector<uint8_t> payload;
};

// Each header takes 4 + 8 = 12 bytes, and a true nGroupLength counts the children with their
// headers but not the group's own header. Lengths are written as given, never compared with the
// payload, so a test can state false ones.
void WriteRecord(gCMemFile& mem, int nTag, long long nGroupLength, const std::vector<Child>& children)
{
    mem.WriteInt32(nTag);
    mem.WriteInt64(nGroupLength);
    for (const Child& c : children) {
        mem.WriteInt32(c.nTag);
        mem.WriteInt64(c.nLength);
        mem.WriteBlock(c.payload.data(), (long long)c.payload.size());
    }
    mem.Rewind();
}

constexpr int kLght = 0x6C676874;
constexpr int kActv = 0x61637476;
constexpr int kColr = 0x636F6C72;
constexpr int kDrct = 0x64726374;
constexpr int kDfst = 0x64667374;
const std::vector<uint8_t> kZero4(4, 0);

std::vector<uint8_t> Reals(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

TEST_F(LightTest, UnknownChildIsSkippedByItsLength)
{
    gCMemFile mem;
    // The unknown child takes 12 + 5 bytes and the active flag 12 + 4. The flag can only become 0
    // if the reader skips exactly 5 bytes, with no padding to an even length.
    WriteRecord(mem, kLght, 12 + 5 + 16, {{0x78787878, 5, std::vector<uint8_t>(5, 0xEE)}, {kActv, 4, kZero4}});
    CLight l;
    EXPECT_EQ(l.Read(&mem), 0);
    EXPECT_EQ(l.m_fActive, 0);
}

TEST_F(LightTest, MalformedRecordsAreRefused)
{
    struct Case {
        const char* name;
        int nTag;
        long long nGroupLength;
        std::vector<Child> children;
        int nExpected;
    } cases[] = {
        {"not a light", 0x6772616E, 16, {{kActv, 4, kZero4}}, kErrBadParam},
        {"negative child length", kLght, 16, {{kActv, -4, kZero4}}, kErrFileReadWrite},
        {"child past the group", kLght, 16, {{kActv, 40, kZero4}}, kErrFileReadWrite},
        {"group past the stream", kLght, 400, {{kActv, 4, kZero4}}, kErrFileReadWrite},
        {"negative group length", kLght, -1, {{kActv, 4, kZero4}}, kErrFileReadWrite},
        {"field shorter than its value", kLght, 14, {{kColr, 2, {1, 2}}}, kErrFileReadWrite},
        // A direction or strength that is not a number would reach the
        // preview's float-to-int conversions.
        {"direction not a number", kLght, 24, {{kDrct, 12, Reals({0, 0, NAN})}}, kErrFileReadWrite},
        {"infinite direction", kLght, 24, {{kDrct, 12, Reals({INFINITY, 1, 1})}}, kErrFileReadWrite},
        {"strength not a number", kLght, 16, {{kDfst, 4, Reals({NAN})}}, kErrFileReadWrite},
    };
    for (const Case& c : cases) {
        gCMemFile mem;
        WriteRecord(mem, c.nTag, c.nGroupLength, c.children);
        CLight l;
        EXPECT_EQ(l.Read(&mem), c.nExpected) << c.name;
        // Several refused records carry a flag of 0, such as the group that claims 400 bytes when
        // 16 follow. The light staying active shows that nothing of them was applied.
        EXPECT_EQ(l.m_fActive, 1) << c.name;
    }
    gCMemFile empty;
    CLight l;
    EXPECT_NE(l.Read(&empty), 0);
    EXPECT_EQ(l.Read(nullptr), kErrBadParam);
}

TEST_F(LightTest, PreviewLightsSphereAndFindsGlobes)
{
    CImage image(64, 64);
    CLight lights[2] = {Overhead(), CLight()};
    lights[1].SetDirection({1, 0, -0.2f}); // behind, at the right of the ring
    ASSERT_EQ(CLight::RenderPreview(&image, lights, 2, -1, -1), 0);
    {
        CImNav nav(&image);
        EXPECT_EQ(nav.Row(32)[32], CLight::LightPixel(lights, 2, kFlat, CLight::m_pxSphereColour));
        EXPECT_EQ(nav.Row(1)[1].m_nValue & 0xFFFFFF, CLight::m_pxBackgroundColour.m_nValue & 0xFFFFFF);
    }
    EXPECT_EQ(CLight::RenderPreview(nullptr, lights, 2, -1, -1), kErrOutOfMemory);

    // The centre is (42, 42), the sphere's radius 16 and half the square 32. Result -2 belongs to
    // a point 20 pixels out, between sphere and globe, and -1 to one about 42 pixels out, near the
    // corner.
    const gCRect rc{10, 10, 74, 74};
    // The front globe sits on the sphere's centre and wins over it.
    EXPECT_EQ(CLight::GetHitObject({42, 42}, lights, 2, rc), 0);
    EXPECT_EQ(CLight::GetHitObject({42 + 28, 42}, lights, 2, rc), 1); // orbit 0.9 * 32
    EXPECT_EQ(CLight::GetHitObject({42 + 20, 42}, lights, 2, rc), -2);
    EXPECT_EQ(CLight::GetHitObject({12, 12}, lights, 2, rc), -1);

    // Screen y grows downwards but a light's y upwards, so a point above the centre gives y near
    // +1. The light was behind the sphere and must stay there.
    CLight::MoveLight(7, {42, 42 - 100}, lights, 2, rc); // clamped to the last, pulled onto the ring
    EXPECT_NEAR(lights[1].m_ptDirection.y, 1.0f, 1e-3f);
    EXPECT_LT(lights[1].m_ptDirection.z, 0.0f);

    CLight::RotateLights({0, 0}, lights, 2);
    EXPECT_NEAR(lights[0].m_ptDirection.z, 1.0f, 1e-6f);
}

TEST_F(LightTest, BumpySphereTiltsNormalsOnlyInsideTheSphere)
{
    CLight lights[1] = {Overhead()};
    // These settings are static and the fixture does not reset them, so they are put back after
    // the renders. The checks until then use EXPECT, which carries on after a failure and lets the
    // restore run.
    CLight::m_nPreviewRenderFlags = 16; // the sphere layer alone
    auto render = [&](int32_t nAlgorithm) {
        CLight::m_nAlgorithm = nAlgorithm;
        CImage image(64, 64);
        CImNav(&image).Fill(CPixel(0xFF123456));
        EXPECT_EQ(CLight::RenderPreview(&image, lights, 1, -1, -1), 0);
        std::vector<uint32_t> pixels;
        CImNav nav(&image);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                pixels.push_back(nav.Row(y)[x].m_nValue);
        return pixels;
    };
    const std::vector<uint32_t> smooth = render(0), bumpy = render(1), again = render(1);
    CLight::m_nAlgorithm = 0;
    CLight::m_nPreviewRenderFlags = int32_t(0xFFFFFFFF);
    EXPECT_EQ(bumpy, again);
    int nChanged = 0;
    for (size_t i = 0; i < smooth.size(); ++i) {
        const float dx = float(i % 64) - 32, dy = float(i / 64) - 32;
        if (dx * dx + dy * dy > 17 * 17) { // beyond the sphere's rim (radius 16)
            EXPECT_EQ(smooth[i], bumpy[i]) << i;
        }
        nChanged += smooth[i] != bumpy[i];
    }
    // A disc of radius 16 covers about 804 pixels, so the bumps must alter a fair part of it.
    EXPECT_GT(nChanged, 100);
}

} // namespace
