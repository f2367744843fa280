// The values of command events: written by their type's rule and read back
// exactly, and any other text refused.
#include "base/ErrorCodes.h"
#include "support/TestStrings.h"
#include "ui/CCommandEvent.h"
#include <gtest/gtest.h>

namespace {

TEST(CommandEventTest, EachTypeIsWrittenByItsRuleAndReadBackAsItWas)
{
    // Of takes the type, two whole numbers and a real, and each type writes the parts it uses:
    // LayerTwoOp joins both numbers, LayerProp the first number and the real. The integer rows
    // take the largest uint32 and the smallest int32. A pixel is written as 0x0 and eight digits,
    // so 0xFF102030 becomes 0x0FF102030.
    const struct {
        SCommandValue value;
        const char* pType;
        const char* pText;
    } cases[] = {
        {SCommandValue::Of(SCommandValue::kNone, 0), "", ""},
        {SCommandValue::Of(SCommandValue::kUInt32, 4294967295), "uint32", "4294967295"},
        {SCommandValue::Of(SCommandValue::kInt32, -2147483648LL), "int32", "-2147483648"},
        {SCommandValue::Of(SCommandValue::kReal, 0, 0, 0.5f), "real", "0.5"},
        {SCommandValue::Of(SCommandValue::kReal, 0, 0, 1.0e20f), "real", "1e+20"},
        {SCommandValue::Of(SCommandValue::kFlag, 1), "flag", "true"},
        {SCommandValue::Of(SCommandValue::kFlag, 0), "flag", "false"},
        {SCommandValue::Of(SCommandValue::kPixel, 0xFF102030), "Pixel", "0x0FF102030"},
        {SCommandValue::Of(SCommandValue::kLayerTwoOp, 3, 3000000061), "LayerTwoOp", "3, 3000000061"},
        {SCommandValue::Of(SCommandValue::kLayerProp, 2, 0, 0.25f), "LayerProp", "2, 0.25"},
        {SCommandValue::Of(SCommandValue::kToolID, 4900), "ToolID", "4900"},
    };
    for (const auto& c : cases) {
        const SCommandEvent event = c.value.Event(3001000393u);
        EXPECT_EQ(event.nCommand, 3001000393u);
        EXPECT_EQ(event.sType.Utf8(), c.pType);
        EXPECT_EQ(event.sValue.Utf8(), c.pText);
        SCommandValue read;
        ASSERT_EQ(read.Parse(event.sType, event.sValue), kErrNone) << c.pText;
        // All four fields are compared, including those the type does not write, so parsing must
        // leave the unused ones as Of set them.
        EXPECT_EQ(read.eType, c.value.eType) << c.pText;
        EXPECT_EQ(read.nFirst, c.value.nFirst) << c.pText;
        EXPECT_EQ(read.nSecond, c.value.nSecond) << c.pText;
        EXPECT_EQ(read.rValue, c.value.rValue) << c.pText;
    }
}

TEST(CommandEventTest, ATextThatIsNotExactlyAValueOfItsTypeIsRefusedAndChangesNothing)
{
    // Each text breaks one rule: 2147483648 is one past the largest int32, 1e400 is too large for
    // a real, and 0x0FF10203040 has more digits than a pixel holds. Type names must match exactly,
    // so a trailing space or capitals are refused too.
    const struct {
        const char16_t* pType;
        const char16_t* pText;
    } cases[] = {
        {u"uint32", u""},          {u"uint32", u"+1"},        {u"uint32", u" 1"},      {u"int32", u"2147483648"},
        {u"int32", u"1.0"},        {u"real", u""},            {u"real", u"0,5"},       {u"real", u"-inf"},
        {u"real", u"1e400"},       {u"flag", u"1"},           {u"flag", u"True"},      {u"Pixel", u"0x"},
        {u"Pixel", u"0xGG"},       {u"Pixel", u"0x0FF10203040"}, {u"LayerTwoOp", u"1"},  {u"LayerTwoOp", u"1, 2, 3"}, {u"LayerTwoOp", u"1, -1"},
        {u"LayerProp", u"x, 1"},   {u"ToolID", u"(Knife)"},   {u"ToolID", u"4900 Knife)"}, {u"", u"1"},
        {u"uint32 ", u"1"},        {u"UINT32", u"1"},
    };
    for (const auto& c : cases) {
        // Starts as a valid value of 77, so that a parser which stored its type or number before
        // finding the error would be caught.
        SCommandValue value = SCommandValue::Of(SCommandValue::kInt32, 77);
        EXPECT_EQ(value.Parse(S(c.pType), S(c.pText)), kErrBadParam) << S(c.pType).Utf8() << " " << S(c.pText).Utf8();
        EXPECT_EQ(value.eType, SCommandValue::kInt32);
        EXPECT_EQ(value.nFirst, 77);
    }
    // A text longer than any value is refused before it is read.
    std::u16string digits(300, u'1');
    SCommandValue value;
    EXPECT_EQ(value.Parse(S(u"uint32"), S(digits.c_str())), kErrBadParam);
}

} // namespace
