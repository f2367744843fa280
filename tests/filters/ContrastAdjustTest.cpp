// The contrast and colour adjustment: the colour function's table of
// cases, the rows (plain and vector) against the function, and on a small
// painting: Flatten, clear cells with height, and the kept record.
#include "AdjustFixture.h"
#include "CellRowsKit.h"
#include "filters/CContrastDlg.h"
#include "filters/ColourAdjust.h"
#include "raster/CColourSpace.h"
#include <random>
#include <vector>

namespace {

using ColourAdjust::SParams;

// Arguments follow the order of the SParams members: contrast, brightness, saturation, hue shift,
// then the Colourize switch and its hue. With the last two omitted, Colourize is off.
SParams Params(float c, float b, float s, float h, int colourize = 0, float hue = 0)
{
    return SParams{c, b, s, h, colourize, hue};
}

// Pins exact pixels, alpha included. At contrast -1 every channel falls to the middle, 127.5, and
// brightness 0.5 moves it half-way to 255: 191.25, stored as 0xBF. At contrast 1 channels go to
// the end on their side of the middle, so 0x40 and 0x20 become 0 and 0xC0 becomes 255. Pure red
// has lightness 0.5, hence the grey 0x80.
TEST(ColourAdjust, TheColourFunctionsCases)
{
    struct SCase {
        const char* sWhat;
        SParams params;
        uint32_t nIn, nOut;
    };
    const SCase cases[] = {
        {"zeros", Params(0, 0, 0, 0), 0xC0123456u, 0xC0123456u},
        {"zeros with colourize", Params(0, 0, 0, 0, 1, 0.3f), 0xFF808080u, 0xFF808080u},
        {"brightness 1", Params(0, 1, 0, 0), 0x80123456u, 0x80FFFFFFu},
        {"brightness -1", Params(0, -1, 0, 0), 0x80C0A0F0u, 0x80000000u},
        {"contrast -1 at brightness 0.5", Params(-1, 0.5f, 0, 0), 0xFF10E060u, 0xFFBFBFBFu},
        {"contrast 1", Params(1, 0, 0, 0), 0xFF40C020u, 0xFF00FF00u},
        {"saturation -1 keeps the lightness", Params(0, 0, -1, 0), 0xFFFF0000u, 0xFF808080u},
        {"colourize leaves black", Params(0, 0, 0.5f, 0, 1, 0.6f), 0xFF000000u, 0xFF000000u},
        {"colourize leaves white", Params(0, 0, 0.5f, 0, 1, 0.6f), 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"colourize needs saturation", Params(0, 0, 0, 0.25f, 1, 0.6f), 0xFF808080u, 0xFF808080u},
        {"clear", Params(0.5f, 0.5f, 0.5f, 0.5f), 0x00FFFFFFu, 0u},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ColourAdjust::Adjust(c.nIn, c.params), c.nOut) << c.sWhat;
}

// Checks in HLS what the exact table can't show. Results pass through 8-bit channels before they
// are measured, so the comparisons need tolerances.
TEST(ColourAdjust, SaturationHueAndColourizeMoveTheHLSValues)
{
    // Indices in the result are 0 hue, 1 lightness, 2 saturation, each as a fraction of 1.
    const auto hls = [](uint32_t p) {
        float h, l, s;
        CColourSpace::RGBtoHLS(float(p >> 16 & 0xFF) / 255, float(p >> 8 & 0xFF) / 255, float(p & 0xFF) / 255, h, l, s);
        return std::vector<float>{h, l, s};
    };
    // Saturation 1 saturates fully, the lightness kept.
    const uint32_t pink = 0xFFC08080u;
    const auto full = hls(ColourAdjust::Adjust(pink, Params(0, 0, 1, 0)));
    EXPECT_NEAR(full[2], 1.0f, 0.01f);
    EXPECT_NEAR(full[1], hls(pink)[1], 0.01f);
    // Colourize at saturation 0.5 gives grey the current hue at saturation 0.25.
    const auto grey = hls(ColourAdjust::Adjust(0xFF808080u, Params(0, 0, 0.5f, 0, 1, 0.6f)));
    EXPECT_NEAR(grey[0], 0.6f, 0.01f);
    EXPECT_NEAR(grey[2], 0.25f, 0.02f);
    // A coloured pixel keeps its own hue under Colourize; a hue shift of a
    // half turn either way gives one result.
    EXPECT_NEAR(hls(ColourAdjust::Adjust(pink, Params(0, 0, 0.5f, 0, 1, 0.6f)))[0], 0.0f, 0.01f);
    // Shifts of 0.5 and -0.5 lie one whole turn apart, so the pixels must match exactly, without a
    // tolerance.
    for (const uint32_t p : {pink, 0xFF3070A0u, 0xFF20E020u})
        EXPECT_EQ(ColourAdjust::Adjust(p, Params(0, 0, 0, 0.5f)), ColourAdjust::Adjust(p, Params(0, 0, 0, -0.5f))) << p;
}

// Plain rows are compared with the vector rows first, then with Adjust cell by cell, so the second
// check vouches for both forms.
TEST(ColourAdjust, RowsEqualTheColourFunctionPlainAndVector)
{
    std::mt19937 random(103);
    // Covers contrast and brightness alone, saturation and hue alone, then all of them with
    // Colourize, the last row at the ends of the ranges.
    const SParams table[] = {Params(0, 0, 0, 0),         Params(0.4f, -0.3f, 0, 0),   Params(-0.7f, 0.8f, 0, 0),
                             Params(0, 0, -0.6f, 0.2f),  Params(0.2f, 0.3f, 0.5f, -0.9f, 1, 0.1f),
                             Params(-1, -1, 1, 1, 1, 1)};
    for (const SParams& params : table) {
        // Both row forms share these tables while Adjust takes the raw settings, so an error in
        // building the tables shows as a difference from Adjust.
        const ColourAdjust::STables tables = ColourAdjust::MakeTables(params);
        // Odd widths leave cells over after any even-sized vector step; width 1 may be nothing but
        // remainder.
        for (const int32_t n : {1, 5, 17, 63}) {
            std::vector<CPaintCell> source(static_cast<size_t>(n));
            for (CPaintCell& c : source) {
                // About a third of the cells get height 0.
                c = CPaintCell{uint32_t(random()), uint16_t(random() % 3 ? random() : 0), 0, 0};
                // Clears only the alpha in about a quarter of the cells; the colour bits stay, so
                // a row that drops or keeps them wrongly is noticed.
                if (random() % 4 == 0)
                    c.m_nColour &= 0xFFFFFFu;
            }
            std::vector<CPaintCell> plain(source.size()), vector(source.size());
            ColourAdjust::AdjustRowScalar(source.data(), plain.data(), n, tables);
            ColourAdjust::AdjustRow(source.data(), vector.data(), n, tables);
            ASSERT_EQ(plain, vector) << params.rContrast << " n " << n;
            for (size_t i = 0; i < source.size(); ++i) {
                const CPaintCell& c = source[i];
                // An empty cell must pass through with its colour bits untouched, whereas a clear
                // cell that has height goes through Adjust like painted ones.
                const uint32_t expected = c.IsEmpty() ? c.m_nColour : ColourAdjust::Adjust(c.m_nColour, params);
                ASSERT_EQ(plain[i].m_nColour, expected) << i;
                // The adjustment changes colour alone; the rest of the cell must come out as it
                // went in.
                ASSERT_EQ(plain[i].SecondWord(), c.SecondWord()) << i;
            }
        }
    }
}

// The per-pixel hue and saturation step in vector code, and the tables
// alone, give the plain rows' bits on every target, for the sliders' edges
// and random settings.
TEST(ColourAdjust, VectorRowsEqualThePlainRowsOnEveryTarget)
{
    std::mt19937 random(1030);
    // The distribution's upper end is exclusive, so the exact setting 1 comes from the fixed list
    // below.
    std::uniform_real_distribution<float> slider(-1.0f, 1.0f), hue(0.0f, 1.0f);
    std::vector<SParams> table = {Params(0, 0, 0, 0),          Params(0.4f, -0.3f, 0, 0),
                                  Params(0, 0, 1, 0),          Params(0, 0, -1, 0),
                                  Params(0, 0, 0, 1),          Params(0, 0, 0, -1),
                                  Params(0, 0, 0.5f, 0, 1, 0), Params(1, 1, 1, 0.5f, 1, 1),
                                  Params(-1, -1, -1, -0.5f, 1, 0.999f)};
    for (int i = 0; i < 12; ++i)
        table.push_back(Params(slider(random), slider(random), slider(random), slider(random), int(random() % 2),
                               hue(random)));
    for (const SParams& params : table) {
        const ColourAdjust::STables tables = ColourAdjust::MakeTables(params);
        // A failed assertion inside the helper leaves only its own callback, so this loop still
        // goes on to the next settings; the text names the sliders that failed.
        cellrows::ExpectVectorRowsEqualPlain(
            [&](const CPaintCell* from, CPaintCell* to, int32_t n) { ColourAdjust::AdjustRowScalar(from, to, n, tables); },
            [&](const CPaintCell* from, CPaintCell* to, int32_t n) { ColourAdjust::AdjustRow(from, to, n, tables); },
            cellrows::EdgeColour, random,
            "c " + std::to_string(params.rContrast) + " b " + std::to_string(params.rBrightness) + " s " +
                std::to_string(params.rSaturation) + " h " + std::to_string(params.rHueShift));
    }
}

class ContrastAdjust : public AdjustFixture<CTestPane<CContrastDlg>> {};

// No sliders are set, so Flatten works alone: evenly high paint keeps its colour and loses its
// height and last two bytes.
TEST_F(ContrastAdjust, FlattenWritesTheLookAsFlatPaintAndLeavesClearPlaces)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF406080u, 700, 0x41, 5});
    const CPaintCell clear{0x00000000u, 900, 0, 0};
    // Must follow the full-canvas paint, which would otherwise cover this corner.
    Paint(0, 0, 3, 3, clear);
    m_Pane.SetFlatten(1);
    ASSERT_EQ(Accept(), kErrNone);
    EXPECT_EQ(Cell(20, 20), (CPaintCell{0xFF406080u, 0, 0, 0}));
    EXPECT_EQ(Cell(1, 1), clear);
}

TEST_F(ContrastAdjust, ClearCellsWithHeightTakeColourZeroAndRedoKeepsTheRecord)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF406080u, 700, 0x41, 5});
    // White under alpha 0 makes the change visible: the colour must become 0 while height 900
    // stays.
    Paint(0, 0, 3, 3, CPaintCell{0x00FFFFFFu, 900, 0, 0});
    m_Pane.SetParams(Params(0, 1, 0, 0));
    ASSERT_EQ(Accept(), kErrNone);
    EXPECT_EQ(Cell(20, 20), (CPaintCell{0xFFFFFFFFu, 700, 0x41, 5}));
    EXPECT_EQ(Cell(1, 1), (CPaintCell{0, 900, 0, 0}));
    const std::vector<CPaintCell> bright = Cells();
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cell(20, 20), (CPaintCell{0xFF406080u, 700, 0x41, 5}));
    // Brightness -1 would turn the paint black if redo read the pane again; matching the bright
    // cells proves it replays the recorded settings.
    m_Pane.SetParams(Params(0, -1, 0, 0));
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), bright);
}

} // namespace
