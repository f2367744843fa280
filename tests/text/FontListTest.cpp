/*
 * Checks how CFontServices lists the font families, clones a text widget, makes one display widget
 * per font and compares names. The listing test uses the machine's real fontconfig setup and needs
 * DejaVu Sans installed; another test swaps in an empty configuration to see the case without
 * fonts. The list from EnumFonts also serves as the expected result for the display widgets.
 */
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "base/PathTestSupport.h"
#include "text/CFontServices.h"
#include "text/CTxWidget.h"

namespace {

bool Contains(const gCArray<gCString>& names, const char16_t* name)
{
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == Str(name))
            return true;
    return false;
}

// Runs the block with an empty font configuration, so that no font is installed.
template <class Block>
void WithoutFonts(Block block)
{
    ASSERT_TRUE(FcInit());
    // Takes a reference of its own to the current configuration, which keeps it alive while the
    // empty one replaces it, so that it can be put back afterwards.
    FcConfig* saved = FcConfigReference(nullptr);
    FcConfig* empty = FcConfigCreate();
    FcConfigSetCurrent(empty);
    // The current setting holds its own reference, so this drops just the local one.
    FcConfigDestroy(empty);
    block();
    FcConfigSetCurrent(saved);
    FcConfigDestroy(saved);
}

TEST(FontServices, ListsTheInstalledFamiliesAfterWhatIsThere)
{
    gCArray<gCString> names;
    names.Add(Str(u"first"));
    ASSERT_EQ(CFontServices::EnumFonts(names), 0);
    ASSERT_GT(names.GetSize(), 1);
    EXPECT_EQ(names[0], Str(u"first"));
    EXPECT_TRUE(Contains(names, u"DejaVu Sans"));
    // Index 0 is the entry put in above, so the first pair compared is 1 and 2. Comparing
    // neighbours catches a family listed twice in a row.
    for (int i = 2; i < names.GetSize(); ++i)
        EXPECT_FALSE(names[i] == names[i - 1]) << names[i].Utf8();
}

TEST(FontServices, CloneCopiesEverySettingButTheFont)
{
    CTxWidget tmpl;
    tmpl.SetText(Str(u"Sample"), 0, 0);
    tmpl.SetAutoSizeImage(1);
    tmpl.SetClientColour(CPixel(0xFF112233), 0);
    tmpl.SetFontPixelHeight(14, 1, 1);
    tmpl.SetJustify(2, 0, 0);
    // The values 1, 0, 1 read back as bold, italic and underline, so a clone that swapped italic
    // with either of the others would fail.
    tmpl.SetTextFace(1, 0, 1, 0, 0);
    tmpl.SetWordWrap(1, 0, 0);
    tmpl.SetOrientation(3, 0, 0);
    tmpl.SetKerningScale(1.25f, 0, 0);
    tmpl.SetLineSpaceScale(0.75f, 0, 0);
    tmpl.SetAspect(2.0f, 0, 0);
    tmpl.SetVisibility(1, 0);
    tmpl.SetActive(0);
    tmpl.SetOpacity(128, 0);
    tmpl.SetStayInParent(1);
    tmpl.SetOpaqueThreshold(7);
    tmpl.SetOpaqueBlit(1);
    tmpl.SetCanGetFocus(1);
    tmpl.Positioner().m_rWidth = 120;
    tmpl.Positioner().m_rHeight = 24;
    tmpl.SetFontName(Str(u"DejaVu Serif"), 1, 1);

    std::unique_ptr<CTxWidget> clone(CFontServices::CloneTxWidget(tmpl));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->String(), Str(u"Sample"));
    EXPECT_EQ(clone->AutoSizeImage(), 1);
    EXPECT_EQ(clone->GetClientColour(), CPixel(0xFF112233));
    EXPECT_EQ(clone->FontPixelHeight(), 14);
    // The size was set in pixels, so the point height reads 0.
    EXPECT_EQ(clone->FontPointHeight(), 0.0f);
    EXPECT_EQ(clone->Justify(), 2);
    EXPECT_EQ(clone->Bold(), 1);
    EXPECT_EQ(clone->Italic(), 0);
    EXPECT_EQ(clone->Underline(), 1);
    EXPECT_EQ(clone->WordWrap(), 1);
    EXPECT_EQ(clone->Orientation(), 3u);
    EXPECT_EQ(clone->KerningScale(), 1.25f);
    EXPECT_EQ(clone->LineSpaceScale(), 0.75f);
    EXPECT_EQ(clone->Aspect(), 2.0f);
    EXPECT_EQ(clone->Visible(), 1);
    EXPECT_EQ(clone->Active(), 0);
    EXPECT_EQ(clone->Opacity(), 128u);
    EXPECT_EQ(clone->StayInParent(), 1);
    EXPECT_EQ(clone->OpaqueThreshold(), 7u);
    EXPECT_EQ(clone->OpaqueBlit(), 1);
    EXPECT_EQ(clone->CanGetFocus(), 1);
    EXPECT_EQ(clone->Positioner().m_rWidth, 120);
    EXPECT_EQ(clone->Positioner().m_rHeight, 24);
    // The font name is left out of the copy, so the template's DejaVu Serif must not turn up here.
    EXPECT_FALSE(clone->FontName() == tmpl.FontName());
}

TEST(FontServices, DisplayWidgetsOnePerFontInOrder)
{
    CTxWidget tmpl;
    tmpl.SetFontPixelHeight(12, 1, 1);
    gCArray<gCString> names;
    ASSERT_EQ(CFontServices::EnumFonts(names), 0);
    gCArray<CTxWidget*> widgets;
    ASSERT_EQ(CFontServices::MakeFontDisplayWidgets(tmpl, widgets), 0);
    ASSERT_EQ(widgets.GetSize(), names.GetSize());
    for (int i = 0; i < widgets.GetSize(); ++i) {
        EXPECT_EQ(widgets[i]->FontName(), names[i]);
        EXPECT_EQ(widgets[i]->FontPixelHeight(), 12);
        // The array holds plain pointers, and freeing the widgets is left to the caller.
        delete widgets[i];
    }
}

TEST(FontServices, NoFontsGiveNoWidgets)
{
    WithoutFonts([] {
        CTxWidget tmpl;
        gCArray<CTxWidget*> widgets;
        // Finding no font is a success with an empty array, not an error.
        EXPECT_EQ(CFontServices::MakeFontDisplayWidgets(tmpl, widgets), 0);
        EXPECT_EQ(widgets.GetSize(), 0);
    });
}

TEST(FontServices, CompareStrings)
{
    // The sign is the opposite of strcmp's: the result is the first differing unit of b minus that
    // of a, so Arial against Bitstream gives 66 - 65 = 1. An empty string is a case of its own,
    // giving 1 or -1 rather than the 65 of the letter A.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"", u"", 0},
        {u"", u"Arial", 1},
        {u"Arial", u"", -1},
        {u"Arial", u"Arial", 0},
        {u"Arial", u"Bitstream", 'B' - 'A'},
        {u"Bitstream", u"Arial", 'A' - 'B'},
        {u"Arial", u"Arial Black", ' '}, // a ends first: b's unit minus 0
        {u"Arial Black", u"Arial", -' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFontServices::CompareStrings(Str(c.a), Str(c.b), nullptr), c.expected);
}

} // namespace
