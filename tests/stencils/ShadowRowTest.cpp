// The shadow's and the light's row loops: the vector forms equal the
// references bit for bit on random rows of odd widths, and the references
// follow their rules.
#include "stencils/ShadowRow.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Random words, a third of them clear (alpha 0) so that both branches run.
std::vector<uint32_t> Words(std::mt19937& rng, size_t n)
{
    std::vector<uint32_t> v(n);
    // A clear word still carries random low 24 bits, so clear does not mean zero in these rows.
    for (uint32_t& w : v)
        w = rng() % 3 == 0 ? rng() & 0xFFFFFFu : uint32_t(rng());
    return v;
}

// Takes one draw per byte, so the order of calls on a generator decides which data each row gets.
std::vector<uint8_t> Bytes(std::mt19937& rng, size_t n)
{
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
        b = uint8_t(rng());
    return v;
}

} // namespace

TEST(ShadowRow, VectorsMatchTheReferenceOnRandomRows)
{
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failing width fails
    // again on the next run.
    std::mt19937 rng(107);
    // Each case runs the vector form (true) or the reference on the same
    // inputs of width n and returns the bytes it wrote.
    using Run = std::function<std::vector<uint32_t>(bool vector, int32_t n, uint32_t seed)>;
    // Widens byte results so that all cases can share one return type and one comparison.
    const auto words = [](const std::vector<uint8_t>& b) { return std::vector<uint32_t>(b.begin(), b.end()); };
    const std::vector<std::pair<std::string, Run>> cases = {
        {"ShadowPixels",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             const auto s = Bytes(r, size_t(n));
             // The range is 0 to 256 inclusive, so both ends of a scale in 256ths can come up.
             const uint32_t amount = r() % 257;
             // The element past n holds a known 7 and is returned too: if one form writes beyond
             // the width, the comparison fails.
             std::vector<uint32_t> out(size_t(n) + 1, 7u);
             (v ? ShadowRow::ShadowPixels : ShadowRow::ScalarShadowPixels)(out.data(), s.data(), amount, n);
             return out;
         }},
        {"ScaleAlphas",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             // This loop works in place, so the guard is an extra random word, equal in both runs
             // because the seed is.
             auto row = Words(r, size_t(n) + 1);
             const uint32_t k = r() % 257;
             (v ? ShadowRow::ScaleAlphas : ShadowRow::ScalarScaleAlphas)(row.data(), k, n);
             return row;
         }},
        {"BoxAlphas",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             // Four rows of 4 * n words, each followed by 3 spare ones: a loop that advances by 4
             // * n instead of stride would read the wrong pixels.
             const size_t stride = 4 * size_t(n) + 3;
             const auto pixels = Words(r, 4 * stride);
             std::vector<uint8_t> out(size_t(n) + 1, 7);
             (v ? ShadowRow::BoxAlphas : ShadowRow::ScalarBoxAlphas)(out.data(), pixels.data(), stride, n);
             return words(out);
         }},
        {"LerpRows",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             const auto p = Bytes(r, size_t(n)), q = Bytes(r, size_t(n));
             std::vector<uint8_t> out(size_t(n) + 1, 7);
             (v ? ShadowRow::LerpRows : ShadowRow::ScalarLerpRows)(out.data(), p.data(), q.data(), r() % 257, n);
             return words(out);
         }},
        {"Quadruple",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             // One input more than n, since the last group of four outputs runs toward the value
             // after it.
             const auto in = Bytes(r, size_t(n) + 1);
             std::vector<uint8_t> out(4 * size_t(n) + 1, 7);
             (v ? ShadowRow::Quadruple : ShadowRow::ScalarQuadruple)(out.data(), in.data(), n);
             return words(out);
         }},
        {"WidenAndLowBytes",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             const auto in = Bytes(r, size_t(n));
             const auto packed = Words(r, size_t(n));
             std::vector<uint32_t> wide(size_t(n) + 1, 7u);
             std::vector<uint8_t> low(size_t(n) + 1, 7);
             (v ? ShadowRow::WidenBytes : ShadowRow::ScalarWidenBytes)(wide.data(), in.data(), n);
             (v ? ShadowRow::LowBytes : ShadowRow::ScalarLowBytes)(low.data(), packed.data(), n);
             // Joins both outputs, guards included, so that one comparison covers the two loops.
             wide.insert(wide.end(), low.begin(), low.end());
             return wide;
         }},
        {"CoverageWords",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             const auto c = Bytes(r, size_t(n));
             std::vector<uint32_t> out(size_t(n) + 1, 7u);
             (v ? ShadowRow::CoverageWords : ShadowRow::ScalarCoverageWords)(out.data(), c.data(), n);
             return out;
         }},
        {"Light",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             auto row = Words(r, size_t(n) + 1);
             const auto below = Words(r, size_t(n)), above = Words(r, size_t(n));
             (v ? ShadowRow::Light : ShadowRow::ScalarLight)(row.data(), below.data(), above.data(), n);
             return row;
         }},
        {"Shade",
         [&](bool v, int32_t n, uint32_t seed) {
             std::mt19937 r(seed);
             auto row = Words(r, size_t(n) + 1);
             // The colour's top byte is random as well, so both forms must treat it alike.
             const uint32_t colour = r(), base = r() % 2 ? 0xFFFFFFu : 0x808080u;
             (v ? ShadowRow::Shade : ShadowRow::ScalarShade)(row.data(), colour, base, n);
             return row;
         }},
    };
    for (const auto& [name, run] : cases)
        for (int32_t n : {0, 1, 2, 3, 7, 15, 17, 31, 33, 65, 257, 1001}) {
            // Drawn once and handed to both runs, each of which seeds its own generator from it.
            // Drawing from rng inside a case would give the two forms different inputs.
            const uint32_t seed = uint32_t(rng());
            ASSERT_EQ(run(true, n, seed), run(false, n, seed)) << name << " width " << n;
        }
}

// Expected values worked out by hand, because the comparison above would also pass if both forms
// were wrong in the same way.
TEST(ShadowRow, ReferencesFollowTheirRules)
{
    uint32_t shadow[2];
    const uint8_t values[] = {255, 100};
    ShadowRow::ScalarShadowPixels(shadow, values, 148, 2);
    // 255 * 148 / 256 is 147.4 and 100 * 148 / 256 is 57.8; the expected 147 and 57 are both
    // rounded down.
    EXPECT_EQ(shadow[0], 147u << 24) << "black, the alpha scaled";
    EXPECT_EQ(shadow[1], 57u << 24);

    uint8_t quad[8];
    const uint8_t pair[] = {0, 200, 100};
    // From 0 to 200 the steps are 50, from 200 to 100 they are -25. The third input is only a
    // target and starts no group of its own.
    ShadowRow::ScalarQuadruple(quad, pair, 2);
    EXPECT_EQ(std::vector<int>(quad, quad + 8), (std::vector<int>{0, 50, 100, 150, 200, 175, 150, 125}));

    // Light: flat gives 128, a rise toward the lower right lightens.
    uint32_t row[3] = {0xFF000000u, 0x00000000u, 0xFF000000u};
    // The heights sit in bits 8 to 15. For column 0, below[1] holds 200 and counts half, 100,
    // while above[0] holds 40 and takes off 20, giving 208 in bits 16 to 23 with the alpha kept.
    const uint32_t below[3] = {0, 0xFF00C800u, 0xFF00C800u}, above[3] = {0xFF002800u, 0, 0};
    ShadowRow::ScalarLight(row, below, above, 3);
    EXPECT_EQ(row[0], 0xFF000000u | ((128 + 100 - 20) << 16));
    EXPECT_EQ(row[1], 0u) << "a clear pixel takes no light";
    EXPECT_EQ(row[2], 0xFF000000u | ((128 + 100 - 0) << 16)) << "the last column is its own right neighbour";

    // Shade: 128 leaves the colour, 0 darkens by half, 255 moves half way to the base.
    uint32_t lit[3] = {0x80800000u, 0x40000000u, 0xC0FF0000u};
    // Each word brings its light in bits 16 to 23, where ScalarLight leaves it, and its alpha on
    // top, which must come through unchanged.
    ShadowRow::ScalarShade(lit, 0xC8640Au, 0xFFFFFFu, 3);
    EXPECT_EQ(lit[0], 0x80C8640Au);
    // The half is not exact: 200 becomes 99, 100 becomes 50 and 10 becomes 5.
    EXPECT_EQ(lit[1], 0x40633205u);
    // Toward 255 the channels gain 27 of 55, 77 of 155 and 122 of 245, so 200, 100 and 10 end at
    // 227, 177 and 132.
    EXPECT_EQ(lit[2], 0xC0E3B184u);
}
