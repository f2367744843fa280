/*
 * Writes gradient files into memory byte by byte and checks what CGradientManager::ReadGradient
 * makes of them: colours, positions, midpoints, opacities, names and error codes. V5 writes the
 * frame of a version 5 file and calls back for each gradient's body, ColourStop adds colour stops
 * to such a body, and Read hands the bytes to the reader. Item counts are written by hand, so a
 * well-formed body must hold just as many items as it declares.
 */
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"

using namespace gradient_test;

namespace {

int Read(const BE& be, gCArray<CPVGradient>& out)
{
    gCMemFile s;
    s.WriteBlock(be.b.data(), int64_t(be.b.size()));
    s.Rewind();
    return CGradientManager::ReadGradient(s, out);
}

// A version 5 file whose gradient list holds the gradients built by fill.
template <class F>
BE V5(uint32_t nGradients, F&& fill)
{
    BE be;
    be.start(5).u32(16).uni(u"").key("null").u32(1);
    be.item("GrdL", "VlLs").u32(nGradients);
    for (uint32_t i = 0; i < nGradients; ++i) {
        // Each list entry is an outer object whose single item is the gradient object itself. fill
        // starts right after the type code, so it must write that object's own header, with its
        // item count, before any item.
        be.code("Objc").object("Grdn", 1).key("Grad").code("Objc");
        fill(be, i);
    }
    return be;
}

void ColourStop(BE& be, const char* cls, std::vector<std::pair<const char*, double>> comps, const char* type,
                uint32_t location)
{
    // Colour, location and midpoint make three items; 'Type' is the fourth, left out when type is
    // null.
    be.code("Objc").object("Clrt", type ? 4 : 3);
    be.item("Clr ", "Objc").object(cls, uint32_t(comps.size()));
    for (auto& [k, v] : comps)
        be.item(k, "doub").dbl(v);
    if (type)
        be.item("Type", "enum").key("Clry").key(type);
    be.item("Lctn", "long").u32(location).item("Mdpn", "long").u32(50);
}

} // namespace

TEST(PhotoshopGradient, Version3ReplacesTheArray)
{
    gCArray<CPVGradient> out;
    // One gradient is there beforehand: a file with no gradients leaves it alone, while the five
    // cases below take its place, so the count is then 5 and not 6.
    out.Add(CPVGradient());
    BE empty;
    empty.start(3).u16(0);
    EXPECT_EQ(Read(empty, out), kErrNone);
    EXPECT_EQ(out.GetSize(), 1);

    // Stop types 0, 1 and 5 become colour types 0, 1 and 2. The last grey, 9000, lies past the
    // full 4096 and is held at 1.
    struct Case {
        unsigned model, c[4], type;
        float r, g, b;
        int colourType;
    } cases[] = {
        {0, {65535, 0, 32768, 0}, 0, 1, 0, 32768 / 65535.0f, 0},
        {2, {65535, 65535, 65535, 0}, 1, 0, 0, 0, 1},           // CMYK stored inverted: black ink only
        {2, {0, 65535, 65535, 65535}, 5, 0, 1, 1, 2},           // cyan ink only
        {8, {2048, 0, 0, 0}, 0, 0.5f, 0.5f, 0.5f, 0},           // grey out of 4096
        {8, {9000, 0, 0, 0}, 0, 1, 1, 1, 0},
    };
    BE be;
    be.start(3).u16(uint32_t(std::size(cases)));
    for (const Case& c : cases)
        V3Gradient(be, "Caf\x8E", c.model, c.c, c.type);
    ASSERT_EQ(Read(be, out), kErrNone);
    ASSERT_EQ(out.GetSize(), int(std::size(cases)));
    EXPECT_EQ(out[0].m_Name.Utf8(), "Caf\xC3\xA9"); // Mac OS Roman 0x8E is e acute
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& p = out[int(i)].m_aColourPoints[0];
        EXPECT_NEAR(p.m_aColour[0], cases[i].r, 1e-4);
        EXPECT_NEAR(p.m_aColour[1], cases[i].g, 1e-4);
        EXPECT_NEAR(p.m_aColour[2], cases[i].b, 1e-4);
        EXPECT_EQ(p.m_nColourType, cases[i].colourType);
        // V3Gradient puts the colour stop at 2048 of 4096 with midpoint 25 per cent. Its
        // transparency stop at 5000 is held at the end, 1.0, and its opacity 51 of 255 is 0.2.
        EXPECT_FLOAT_EQ(p.m_rPosition, 0.5f);
        EXPECT_FLOAT_EQ(p.m_rMidpoint, 0.25f);
        const auto& a = out[int(i)].m_aAlphaPoints[0];
        EXPECT_FLOAT_EQ(a.m_rPosition, 1.0f);
        EXPECT_FLOAT_EQ(a.m_rOpacity, 0.2f);
    }
}

TEST(PhotoshopGradient, Version5AppendsAndDropsNoiseGradients)
{
    const BE be = V5(3, [](BE& b, uint32_t i) {
        if (i == 1) {
            // A noise gradient: dropped at its form, its other items passed over.
            b.object("Grdn", 4).item("Nm  ", "TEXT").uni(u"Noise").item("GrdF", "enum").key("GrdF").key("ClNs");
            b.item("Rndm", "long").u32(7).item("Mnm ", "VlLs").u32(2).code("long").u32(0).code("long").u32(0);
            return;
        }
        b.object("Grdn", 5).item("Nm  ", "TEXT").uni(i ? u"Second" : u"First");
        b.item("GrdF", "enum").key("GrdF").key("CstS").item("Intr", "doub").dbl(2048);
        b.item("Clrs", "VlLs").u32(i ? 1 : 3);
        // Components come in each class's own unit: 51 of 255 gives green 0.2, brightness 50 with
        // saturation 0 and no hue item gives grey 0.5, and the grey 0.25 is taken as it is.
        // Location 5000 is past 4096 and ends at 1.0.
        ColourStop(b, "RGBC", {{"Rd  ", 255}, {"Grn ", 51}, {"Bl  ", 0}}, "UsrS", 0);
        if (!i) {
            ColourStop(b, "HSBC", {{"Strt", 0}, {"Brgh", 50}}, nullptr, 2048);
            ColourStop(b, "Grsc", {{"Gry ", 0.25}}, "BckC", 5000);
        }
        b.item("Trns", "VlLs").u32(2);
        b.code("Objc").object("TrnS", 3).item("Opct", "UntF").code("#Prc").dbl(50);
        b.item("Lctn", "long").u32(0).item("Mdpn", "long").u32(50);
        // An opacity in a unit other than per cent is not used: the stop reads as fully opaque,
        // 1.0, not 0.5.
        b.code("Objc").object("TrnS", 1).item("Opct", "UntF").code("#Pxl").dbl(50);
    });
    gCArray<CPVGradient> out;
    out.Add(CPVGradient());
    ASSERT_EQ(Read(be, out), kErrNone);
    ASSERT_EQ(out.GetSize(), 3);
    const CPVGradient& first = out[1];
    EXPECT_EQ(first.m_Name.Utf8(), "First");
    EXPECT_EQ(out[2].m_Name.Utf8(), "Second");
    EXPECT_FLOAT_EQ(first.m_rSmooth, 0.5f);
    ASSERT_EQ(first.m_aColourPoints.GetSize(), 3);
    EXPECT_FLOAT_EQ(first.m_aColourPoints[0].m_aColour[1], 0.2f);
    EXPECT_EQ(first.m_aColourPoints[0].m_nColourType, 0);
    EXPECT_FLOAT_EQ(first.m_aColourPoints[1].m_rPosition, 0.5f);
    EXPECT_EQ(first.m_aColourPoints[1].m_nColourType, 1); // no 'Type' item
    EXPECT_FLOAT_EQ(first.m_aColourPoints[1].m_aColour[0], 0.5f);
    EXPECT_FLOAT_EQ(first.m_aColourPoints[2].m_rPosition, 1.0f);
    EXPECT_EQ(first.m_aColourPoints[2].m_nColourType, 2);
    EXPECT_FLOAT_EQ(first.m_aColourPoints[2].m_aColour[2], 0.25f);
    ASSERT_EQ(first.m_aAlphaPoints.GetSize(), 2);
    EXPECT_FLOAT_EQ(first.m_aAlphaPoints[0].m_rOpacity, 0.5f);
    EXPECT_FLOAT_EQ(first.m_aAlphaPoints[1].m_rOpacity, 1.0f);
}

TEST(PhotoshopGradient, RefusedFilesAndLimits)
{
    gCArray<CPVGradient> out;
    BE v4, other, type, component;
    v4.start(4).u16(0);
    other.code("8BGX").u16(3).u16(0);
    type = V5(1, [](BE& b, uint32_t) { b.object("Grdn", 1).item("Intr", "long").u32(1); });
    component = V5(1, [](BE& b, uint32_t) {
        b.object("Grdn", 1).item("Clrs", "VlLs").u32(1);
        ColourStop(b, "RGBC", {{"Xyz ", 1}}, nullptr, 0);
    });
    // Four refusals: version 4, a wrong signature, a smoothness stored as a long instead of a
    // double, and a component name that RGBC does not have.
    for (const BE* refused : {&v4, &other, &type, &component})
        EXPECT_EQ(Read(*refused, out), kErrInvalidFile);
    // Counts above 32000 end the reading as a success with what was read.
    const BE many = V5(1, [](BE& b, uint32_t) { b.object("Grdn", 1).item("Clrs", "VlLs").u32(32001); });
    out.RemoveAll();
    EXPECT_EQ(Read(many, out), kErrNone);
    EXPECT_EQ(out.GetSize(), 1);
    // A truncated file gives the read's error.
    BE cut = V5(1, [](BE& b, uint32_t) { b.object("Grdn", 1).item("Nm  ", "TEXT").uni(u"Cut"); });
    // The last unit of the name goes while its length still says 3, so the read runs out inside
    // the text.
    cut.b.resize(cut.b.size() - 2);
    EXPECT_NE(Read(cut, out), kErrNone);
}
