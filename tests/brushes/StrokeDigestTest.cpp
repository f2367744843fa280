// Every brush paints, cell for cell, what it painted when these digests were
// taken: along a curve at a small and a large size, on a bare layer, over wet
// stripes, over them with the transparency locked and through a mask, on one
// thread and in bands on four processors alike. A faster brush must leave
// every digest as it is.
#include "BrushCases.h"
#include "BrushStroke.h"
#include "base/gMaths.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string_view>

using namespace brushstroke;

namespace {

// A failure's trace shows this value as a number, from 0 for kBare to 3 for kMasked. kWet, kLocked
// and kMasked start from the same stripes and differ only in the lock or the mask laid on top. A
// new ground also needs its name in the printf at the end of the test, where the last branch calls
// whatever is left over "Masked".
enum class EGround { kBare, kWet, kLocked, kMasked };

// The brush must be spelled exactly as a name in kBrushCases, since Paint finds it by that text.
// The size goes straight into the tool's m_rSize. The digest belongs to that brush, size and
// ground together, so changing one of them makes it stale.
struct SDigestCase {
    const char* brush;
    float size;
    EGround ground;
    uint64_t digest;
};

// Paint does the work for one row: Ground sets the two hooks the base fixture keeps, then Stroke
// runs a newly made tool along Curve. One fixture serves the whole table, so what one row sets is
// still there for the next unless Ground or Paint sets it again.
class StrokeDigest : public BrushStrokeTest {
protected:
    // Time stands still: the brushes' rules on time (the render budget, a
    // spray held in place) never cut into the stroke.
    void SetUp() override
    {
        BrushStrokeTest::SetUp();
        platform::PlatformBackend::Get().UseClock(&m_Clock);
    }
    // The backend is reached through a static Get() and was handed only the address of m_Clock,
    // which dies with the fixture. The address is taken back here so that no later test reads a
    // destroyed clock.
    void TearDown() override { platform::PlatformBackend::Get().UseClock(nullptr); }

    // Two periods of a sine across the canvas.
    static std::vector<gCRPoint> Curve()
    {
        std::vector<gCRPoint> points;
        // Both ends are included, which gives 35 points. One period is 68 wide, so x = 12, 80 and
        // 148 lie on the middle line y = 80, while x = 28 gives 80 + 20 * sin(1.478), about 99.9.
        // The path stays between y = 60 and 100 and so crosses the mask's step at y = 80.
        for (int x = 12; x <= 148; x += 4)
            points.push_back(gCRPoint{float(x), 80 + 20 * std::sin(4 * 3.14159265f * float(x - 12) / 136)});
        return points;
    }

    // The mask is filled at once, but the layer and the navs change only later, when the stored
    // hooks run. The function returns void because ASSERT_EQ leaves it with a bare return, which
    // would not compile in a function with a result.
    void Ground(EGround ground)
    {
        // The ground is captured by value because the lambda is kept in a member and outlives this
        // call, when a reference to the parameter would dangle.
        m_PrepareLayer = [ground](CLayer& layer) {
            if (ground == EGround::kBare)
                return;
            // A masked ground leaves the lock off. At the shared size of 0.3, a brush's locked row
            // therefore tests the lock alone and its masked row the mask alone.
            layer.m_fPreserveTransparency = ground == EGround::kLocked ? 1 : 0;
            CPaintCellNav nav(&layer.m_Cells, nullptr);
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kSide; ++x) {
                    const CPaintCell cell = Stripe(x, y);
                    nav.SetRandomCell(x, y, &cell);
                }
        };
        // Cleared for every row because the fixture is shared: oil's masked row is followed by a
        // knife soft row on kWet, which would otherwise still paint through the mask.
        m_PrepareNavs = nullptr;
        if (ground != EGround::kMasked)
            return;
        // Masked from none to whole in steps across the canvas, so that
        // tiles are partly masked and some cells wholly.
        ASSERT_EQ(m_Mask.SetSize(kSide, kSide), kErrNone);
        m_pMaskNav = std::make_unique<CImNav16>(&m_Mask);
        // Each step of 8 columns adds 16, each step of 40 rows adds 8, and the shift moves the sum
        // into the high byte. At x = 20, y = 60 that is 2 * 16 + 1 * 8 = 40, stored as 10240. The
        // cap must come before the shift: x = 128 gives at least 256, and 256 << 8 is 65536, which
        // uint16_t would turn into 0, leaving the most masked end unmasked.
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                m_pMaskNav->Row(y)[x] = uint16_t(std::min(255, (x / 8) * 16 + (y / 40) * 8) << 8);
        m_PrepareNavs = [this](CLayerNavs& navs) {
            // Made anew each time the hook runs, so that cells kept during one stroke do not reach
            // the next.
            m_pSaved = std::make_unique<CLayer>(kSide, kSide);
            m_pSavedNav = std::make_unique<CPaintCellNav>(&m_pSaved->m_Cells, nullptr);
            // The navs get raw pointers while the fixture keeps ownership, so both objects must
            // stay in place until the stroke is done.
            navs.m_pMaskNav = m_pMaskNav.get();
            navs.m_pMaskCellNav = m_pSavedNav.get();
        };
    }

    // Sets the ground and makes the image source and the tool anew on each call, so that painting
    // a row twice never starts with a tool that has already been used. Without that, a run in
    // bands could differ from the single one merely because of what the tool remembered.
    std::vector<CPaintCell> Paint(const SDigestCase& c)
    {
        InitSinCosLut();
        Ground(c.ground);
        for (const SBrushCase& b : kBrushCases) {
            // The row holds a plain pointer, and the string_view makes this a comparison of
            // characters instead of addresses. The first matching name wins.
            if (std::string_view(b.name) != c.brush)
                continue;
            // Declared before the tool because make takes it by reference: it has to last through
            // the stroke, and locals are destroyed in reverse order, the tool first.
            SImageSource source;
            std::unique_ptr<CToolBase> tool = b.make(source);
            // Set after make, so that the row's size replaces whatever size the tool came with.
            tool->m_rSize = c.size;
            return Stroke(*tool, Curve());
        }
        // Reached when no name matches, for instance after a brush is renamed. ADD_FAILURE fails
        // the test without ending it, so an empty result still goes back to the caller.
        ADD_FAILURE() << "no brush " << c.brush;
        return {};
    }

    // Nothing in this fixture moves it on, and that is what holds time still.
    platform::ManualClock m_Clock;
    // Declared before m_pMaskNav, which is built on its address: members are destroyed in reverse
    // order, so the nav goes first. m_pSaved and m_pSavedNav follow the same rule.
    CImage16 m_Mask;
    std::unique_ptr<CImNav16> m_pMaskNav;
    std::unique_ptr<CLayer> m_pSaved;
    std::unique_ptr<CPaintCellNav> m_pSavedNav;
};

// A brush is checked only if it has rows here; adding it to kBrushCases is not enough. A full set
// is seven rows: bare at two sizes, wet at three, locked and masked at one. The eraser and the
// knives share a single digest on kBare, so on an empty layer neither the choice among them nor
// the size changes the result. Four knife soft rows stand here twice with equal digests, and a new
// digest for one must go into both.
const SDigestCase kDigests[] = {
    {"oil", 0.08f, EGround::kBare, 0x03EB69040E0FC70Du},
    {"oil", 0.6f, EGround::kBare, 0x7CADF79F3C9496E8u},
    {"oil", 0.08f, EGround::kWet, 0x013CBDD8EB260AD7u},
    {"oil", 0.6f, EGround::kWet, 0x273CE166DF59B898u},
    {"oil", 1.5f, EGround::kWet, 0xBA35CF85935022C1u},
    {"oil", 0.3f, EGround::kLocked, 0xFF811BA163C669A2u},
    {"oil", 0.3f, EGround::kMasked, 0xF96916EB5973DBA3u},
    {"knife soft", 0.08f, EGround::kWet, 0xD68022FAA780471Eu},
    {"knife soft", 0.6f, EGround::kWet, 0x4E794321FFB66F2Fu},
    {"knife soft", 0.3f, EGround::kLocked, 0x7D2D8D6B6BA5E6FCu},
    {"knife soft", 0.3f, EGround::kMasked, 0x7259556826B5650Eu},
    {"crayon", 0.08f, EGround::kBare, 0x9C6D92E7B2607E02u},
    {"crayon", 0.6f, EGround::kBare, 0x4E9B78BFAA4FB386u},
    {"crayon", 0.08f, EGround::kWet, 0xED7E4CF5953210F5u},
    {"crayon", 0.6f, EGround::kWet, 0xFE009CC6F43E1932u},
    {"crayon", 1.5f, EGround::kWet, 0xA5B2583DD69B4F1Bu},
    {"crayon", 0.3f, EGround::kLocked, 0x21DCA5ADE91CD15Cu},
    {"crayon", 0.3f, EGround::kMasked, 0xEF2D5FFBEEA15BC5u},
    {"eraser", 0.08f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"eraser", 0.6f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"eraser", 0.08f, EGround::kWet, 0x55A5F64BC497C4FAu},
    {"eraser", 0.6f, EGround::kWet, 0xEF973B48312B9CF2u},
    {"eraser", 1.5f, EGround::kWet, 0x0E2ED7407BBC099Au},
    {"eraser", 0.3f, EGround::kLocked, 0x1299A5FE4CA7FD3Cu},
    {"eraser", 0.3f, EGround::kMasked, 0x021269B6A3BF41AAu},
    {"tube", 0.08f, EGround::kBare, 0x5731595040791445u},
    {"tube", 0.6f, EGround::kBare, 0xFC21CBD64245C9ABu},
    {"tube", 0.08f, EGround::kWet, 0xE44313D6E0D78520u},
    {"tube", 0.6f, EGround::kWet, 0xE2A5E7C639FD4777u},
    {"tube", 1.5f, EGround::kWet, 0x3A930D6C84302742u},
    {"tube", 0.3f, EGround::kLocked, 0x3C87AE6847D5DF4Eu},
    {"tube", 0.3f, EGround::kMasked, 0xFD3884408AC2C5B8u},
    {"roller", 0.08f, EGround::kBare, 0xC8031390781A1853u},
    {"roller", 0.6f, EGround::kBare, 0x6E7798ECE132B104u},
    {"roller", 0.08f, EGround::kWet, 0xD902316F6A528088u},
    {"roller", 0.6f, EGround::kWet, 0x97518CFCD4DA614Du},
    {"roller", 1.5f, EGround::kWet, 0x094CC306D6CBE3BEu},
    {"roller", 0.3f, EGround::kLocked, 0xCC31AC48A8ACF15Cu},
    {"roller", 0.3f, EGround::kMasked, 0x08EF76AFBC1B9F52u},
    {"knife scrape", 0.08f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife scrape", 0.6f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife scrape", 0.08f, EGround::kWet, 0xD5B9E1075B6E45D1u},
    {"knife scrape", 0.6f, EGround::kWet, 0x8D037A2AC8D1871Cu},
    {"knife scrape", 1.5f, EGround::kWet, 0x00E2C612BD1A4472u},
    {"knife scrape", 0.3f, EGround::kLocked, 0xE9F82705F72A2F14u},
    {"knife scrape", 0.3f, EGround::kMasked, 0xD04ECBD785A0E8A4u},
    {"knife edge", 0.08f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife edge", 0.6f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife edge", 0.08f, EGround::kWet, 0x54F61BC802A87ADDu},
    {"knife edge", 0.6f, EGround::kWet, 0x25A0C927AA6E7E77u},
    {"knife edge", 1.5f, EGround::kWet, 0xF7E9DEB4C6DC8F80u},
    {"knife edge", 0.3f, EGround::kLocked, 0x0E3A2BCEFC107150u},
    {"knife edge", 0.3f, EGround::kMasked, 0xAA9360E32D0D5A2Bu},
    {"knife soft", 0.08f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife soft", 0.6f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife soft", 0.08f, EGround::kWet, 0xD68022FAA780471Eu},
    {"knife soft", 0.6f, EGround::kWet, 0x4E794321FFB66F2Fu},
    {"knife soft", 1.5f, EGround::kWet, 0x5C0F38BD6E6B6F5Du},
    {"knife soft", 0.3f, EGround::kLocked, 0x7D2D8D6B6BA5E6FCu},
    {"knife soft", 0.3f, EGround::kMasked, 0x7259556826B5650Eu},
    {"knife blur", 0.08f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife blur", 0.6f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife blur", 0.08f, EGround::kWet, 0x88BE56D54CEED462u},
    {"knife blur", 0.6f, EGround::kWet, 0xDEE9AD25052C1684u},
    {"knife blur", 1.5f, EGround::kWet, 0x3DD5CC7FB4DD52CFu},
    {"knife blur", 0.3f, EGround::kLocked, 0x1A02CAFCB49A95C6u},
    {"knife blur", 0.3f, EGround::kMasked, 0xD354296CC0A02CC0u},
    {"knife mix", 0.08f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife mix", 0.6f, EGround::kBare, 0xD5EABDA9CD10A325u},
    {"knife mix", 0.08f, EGround::kWet, 0x83D148EDEDA8F10Cu},
    {"knife mix", 0.6f, EGround::kWet, 0x9B35946D4AA60699u},
    {"knife mix", 1.5f, EGround::kWet, 0x97FEB894015F1EF9u},
    {"knife mix", 0.3f, EGround::kLocked, 0x5E82FA86AF57EF87u},
    {"knife mix", 0.3f, EGround::kMasked, 0x300C68FF69AC49F2u},
    {"ink pen", 0.08f, EGround::kBare, 0xEA5959A72C5110F0u},
    {"ink pen", 0.6f, EGround::kBare, 0xC7DD5FAC00BC3611u},
    {"ink pen", 0.08f, EGround::kWet, 0x5D10365FBE7FDD98u},
    {"ink pen", 0.6f, EGround::kWet, 0xC24520B442601B1Eu},
    {"ink pen", 1.5f, EGround::kWet, 0x28FD5E427A43EF13u},
    {"ink pen", 0.3f, EGround::kLocked, 0xF6F86A30DAAC7D85u},
    {"ink pen", 0.3f, EGround::kMasked, 0x6E42F4D5320DCB68u},
    {"felt pen", 0.08f, EGround::kBare, 0x8B55C2231A4AFF22u},
    {"felt pen", 0.6f, EGround::kBare, 0x8D3C33852683CD53u},
    {"felt pen", 0.08f, EGround::kWet, 0x0593A8D230E552FDu},
    {"felt pen", 0.6f, EGround::kWet, 0xD6C251406AC84121u},
    {"felt pen", 1.5f, EGround::kWet, 0x7A3E03B768EBC629u},
    {"felt pen", 0.3f, EGround::kLocked, 0xB6193895922BB598u},
    {"felt pen", 0.3f, EGround::kMasked, 0xC569E47892926B34u},
    {"shaded pencil", 0.08f, EGround::kBare, 0xDD3EEA36A413AF81u},
    {"shaded pencil", 0.6f, EGround::kBare, 0x88F89756C1488292u},
    {"shaded pencil", 0.08f, EGround::kWet, 0x942D24748C4CB253u},
    {"shaded pencil", 0.6f, EGround::kWet, 0x96EE0B3BB6B0D3C4u},
    {"shaded pencil", 1.5f, EGround::kWet, 0xA509B567FA1B4CE7u},
    {"shaded pencil", 0.3f, EGround::kLocked, 0xC9DA0A63BE657A46u},
    {"shaded pencil", 0.3f, EGround::kMasked, 0xA1F964D070DA50BBu},
    {"precise pencil", 0.08f, EGround::kBare, 0x5758330F3F16E3EBu},
    {"precise pencil", 0.6f, EGround::kBare, 0x1B53F605C0B2743Cu},
    {"precise pencil", 0.08f, EGround::kWet, 0xFDB5F9AA60D9A2AFu},
    {"precise pencil", 0.6f, EGround::kWet, 0x7F894BEF03544EC2u},
    {"precise pencil", 1.5f, EGround::kWet, 0x3B61AC250675260Bu},
    {"precise pencil", 0.3f, EGround::kLocked, 0xEE10315C7E1902D6u},
    {"precise pencil", 0.3f, EGround::kMasked, 0x0ACF280B2B052BA2u},
    {"airbrush", 0.08f, EGround::kBare, 0x958D7482011452A2u},
    {"airbrush", 0.6f, EGround::kBare, 0x7FCA5BAC47D5932Au},
    {"airbrush", 0.08f, EGround::kWet, 0x6CA9922F0176F264u},
    {"airbrush", 0.6f, EGround::kWet, 0x3DDA6292C70706B6u},
    {"airbrush", 1.5f, EGround::kWet, 0x90C8D391F557FAFDu},
    {"airbrush", 0.3f, EGround::kLocked, 0x70E1CE758BE3BA42u},
    {"airbrush", 0.3f, EGround::kMasked, 0x69E4227229933073u},
    {"watercolour", 0.08f, EGround::kBare, 0xC5D37E1589225800u},
    {"watercolour", 0.6f, EGround::kBare, 0x0A6298E92B6C6B1Fu},
    {"watercolour", 0.08f, EGround::kWet, 0x4AB0B8623C0BF54Fu},
    {"watercolour", 0.6f, EGround::kWet, 0xDE1B94B80F1671B7u},
    {"watercolour", 1.5f, EGround::kWet, 0x70D6191DBA8BC30Au},
    {"watercolour", 0.3f, EGround::kLocked, 0x7E148B2C293872E8u},
    {"watercolour", 0.3f, EGround::kMasked, 0x5E29D27B30A1473Cu},
    {"watercolour at pen-up", 0.08f, EGround::kBare, 0x4A2497ADE612B843u},
    {"watercolour at pen-up", 0.6f, EGround::kBare, 0x8D4092F1E9027CA4u},
    {"watercolour at pen-up", 0.08f, EGround::kWet, 0x5E19877C85F36985u},
    {"watercolour at pen-up", 0.6f, EGround::kWet, 0x3BB9B0662E507AB0u},
    {"watercolour at pen-up", 1.5f, EGround::kWet, 0x26A23EF0E96CFEB5u},
    {"watercolour at pen-up", 0.3f, EGround::kLocked, 0x6D28E06E26CC9D57u},
    {"watercolour at pen-up", 0.3f, EGround::kMasked, 0xEAA0A6FE14BB4139u},
    {"clone", 0.08f, EGround::kBare, 0xDEA8DF34331DBA68u},
    {"clone", 0.6f, EGround::kBare, 0x444800CB7B214C53u},
    {"clone", 0.08f, EGround::kWet, 0x6CA1B172C58968BAu},
    {"clone", 0.6f, EGround::kWet, 0xD95737FF55DB16D7u},
    {"clone", 1.5f, EGround::kWet, 0x720523DD28CE79E1u},
    {"clone", 0.3f, EGround::kLocked, 0xA61C39CF632CE094u},
    {"clone", 0.3f, EGround::kMasked, 0x2204904D28CDA500u},
    {"glitter", 0.08f, EGround::kBare, 0xEE34202600A01941u},
    {"glitter", 0.6f, EGround::kBare, 0xE6348155D0F7C96Cu},
    {"glitter", 0.08f, EGround::kWet, 0x483B31A932E2754Cu},
    {"glitter", 0.6f, EGround::kWet, 0x8C43520EB5FFED8Fu},
    {"glitter", 1.5f, EGround::kWet, 0xD5F55FE9CBB93B2Fu},
    {"glitter", 0.3f, EGround::kLocked, 0xC8D94E2F5B7DF184u},
    {"glitter", 0.3f, EGround::kMasked, 0xB878C62F2A3E2267u},
    {"gloop pen", 0.08f, EGround::kBare, 0x181F85ACFAFAACCCu},
    {"gloop pen", 0.6f, EGround::kBare, 0x3AC0ACADF4C0B295u},
    {"gloop pen", 0.08f, EGround::kWet, 0x6284E85D4D012A04u},
    {"gloop pen", 0.6f, EGround::kWet, 0x123974D32A014967u},
    {"gloop pen", 1.5f, EGround::kWet, 0x6D75E1D8B3F47126u},
    {"gloop pen", 0.3f, EGround::kLocked, 0x384D2ED4F0D00D4Fu},
    {"gloop pen", 0.3f, EGround::kMasked, 0xF9713611C0180710u},
};

TEST_F(StrokeDigest, EveryBrushPaintsWhatItPaintedBefore)
{
    for (const SDigestCase& c : kDigests) {
        SCOPED_TRACE(testing::Message() << c.brush << " " << c.size << " " << int(c.ground));
        // The bool is ignored, so each call paints the same row whatever the helper passes. Only
        // the cells the helper returns are digested.
        const std::vector<CPaintCell> single = ExpectBandsMatch([&](bool) { return Paint(c); });
        const uint64_t digest = Digest(single);
        // EXPECT lets the loop go on after a mismatch, so a single run shows every row that
        // differs.
        EXPECT_EQ(digest, c.digest);
        // Printed in the table's own form, to replace the old row when a change in the picture is
        // intended. With %g the float 0.08f, inexact as a double, comes out as 0.08 again, and
        // %016 keeps leading zeros, as in 0x00E2C612BD1A4472.
        if (digest != c.digest)
            std::printf("    {\"%s\", %gf, EGround::k%s, 0x%016" PRIX64 "u},\n", c.brush, double(c.size),
                        c.ground == EGround::kBare     ? "Bare"
                        : c.ground == EGround::kWet    ? "Wet"
                        : c.ground == EGround::kLocked ? "Locked"
                                                       : "Masked",
                        digest);
    }
}

} // namespace
