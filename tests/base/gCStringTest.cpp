/*
 * Checks gCString, a string of 16-bit units, together with its conversions to and from Mac Roman,
 * UTF-8, numbers and geometry types. S builds a string from a literal, and U copies the units out
 * where single code values matter. Tables of cases pin down the edge behaviour, such as clamped
 * indexes, empty input and odd number forms. Calls that can fail return a code and are expected to
 * leave the text unchanged, whereas operators have no code to return. Several tests also check the
 * capacity, because the growth steps are part of what they fix.
 */
#include "base/gCString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/ScopedMemoryFailure.h"

#include "support/TestStrings.h"

namespace {


// Copies by length and converts unit by unit, so the 16-bit units need no pointer cast.
std::u16string U(const gCString& s)
{
    return std::u16string(s.Units(), s.Units() + s.Length());
}

TEST(gCString, ZeroFieldsAreAValidEmptyString)
{
    gCString s;
    unsigned char zero[sizeof(gCString)] = {};
    // An object with only zero bytes equals a default-constructed one, so a new field with a
    // non-zero default would break this.
    EXPECT_EQ(std::memcmp(&s, zero, sizeof s), 0);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_STREQ(s.Ascii(), "");
    EXPECT_EQ(s.Int32(), 0);
    EXPECT_EQ(s.FindOneOf(S(u"a")), -1);
    // Units() gives a readable terminator even though the string has no text.
    EXPECT_EQ(s.Units()[0], 0);
    EXPECT_EQ(s.GetLeft(3).Capacity(), 0);
    gCString left = S(u"L"), right = S(u"R");
    // Code 1 means the source was empty, and both outputs keep what they held.
    EXPECT_EQ(s.SplitString(left, right, S(u"="), 0), 1);
    EXPECT_EQ(left, S(u"L"));
    EXPECT_EQ(right, S(u"R"));
}

TEST(gCString, CapacityGrowsInStepsOf16AndNeverShrinks)
{
    gCString s;
    for (int n = 1; n <= 33; ++n) {
        ASSERT_EQ(s.Insert('a', s.Length()), kErrNone);
        // One unit is reserved for the terminator: 15 units still fit in 16, and the 16th moves
        // the capacity to 32.
        EXPECT_EQ(s.Capacity(), n < 16 ? 16 : n < 32 ? 32 : 48) << n << " units";
    }
    // Assignment steps up one unit earlier than insertion. 14 units get 16, but 15 already get 32,
    // and 31 get 48.
    struct { const char16_t* text; int64_t capacity; } assigned[] = {
        {u"a", 16}, {u"abcdefghijklmn", 16}, {u"abcdefghijklmno", 32}, {u"abcdefghijklmnopqrstuvwxyz01234", 48}};
    for (auto& c : assigned)
        EXPECT_EQ(S(c.text).Capacity(), c.capacity) << std::u16string(c.text).size() << " units";

    gCString abc = S(u"abc");
    const uint16_t* storage = abc.Units();
    // Assigning empty text keeps the buffer, so both the capacity and the address stay the same.
    abc = u"";
    EXPECT_EQ(abc.Length(), 0);
    EXPECT_EQ(abc.Capacity(), 16);
    EXPECT_EQ(abc.Units(), storage);
}

TEST(gCString, OutOfMemoryLeavesTheTextAsItWas)
{
    gCString s = S(u"abcdefghijklmn"); // capacity 16: room for one more unit
    const gCString two = S(u"xy");
    gCString joined = S(u"old");
    {
        const ScopedMemoryFailure noMemory;
        // Two more units would make 16 plus the terminator, one more than the capacity of 16, so
        // memory is needed.
        EXPECT_EQ(s.Insert(two, 0), kErrOutOfMemory);
        EXPECT_EQ(s.PadString(40, '0', 1), kErrOutOfMemory);
        // The operator cannot return a code. Its failure shows only as an empty result, which also
        // replaces the old text of joined.
        joined = s + two;
    }
    EXPECT_EQ(s, S(u"abcdefghijklmn"));
    EXPECT_EQ(s.Capacity(), 16);
    EXPECT_EQ(joined.Length(), 0);
}

TEST(gCString, AssignmentAndInsertionFromItself)
{
    gCString s = S(u"abc");
    // The source is the string being changed: a, then the whole abc, then bc. The inserted text
    // must be the one from before the change.
    s.Insert(s, 1);
    EXPECT_EQ(s, S(u"aabcbc"));
    // The pointer leads into the string's own buffer, so the assignment has to cope with
    // overlapping source and target.
    s = s.Units() + 2;
    EXPECT_EQ(s, S(u"bcbc"));
    EXPECT_EQ(s.Replace(s, S(u"x")), 1);
    EXPECT_EQ(s, S(u"x"));
}

TEST(gCString, Int32AndInt64)
{
    // A minus sign starts the number again, so 12-34 gives -34. An upper-case A counts as ten even
    // in decimal, so 1A is 1 * 10 + 10 = 20, while a lower-case a ends the number. Values wrap at
    // 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    struct { const char16_t* text; int32_t value; } cases[] = {
        {u" 42 ", 42}, {u"-0x1f", -31}, {u"0x000000100", 256}, {u"12-34", -34}, {u"1A", 20},
        {u"7 apples", 7}, {u"1a", 1}, {u"", 0}, {u" \t\r\n", 0}, {u"0XfF", 255}, {u"4294967297", 1},
        {u"0x0FFFFFFFF", -1}};
    for (auto& c : cases)
        EXPECT_EQ(S(c.text).Int32(), c.value) << S(c.text).Utf8();
    EXPECT_EQ(S(u"-9223372036854775807").Int64(), -9223372036854775807LL);
    EXPECT_EQ(S(u"0x0FFFFFFFFFF").Int64(), 0xFFFFFFFFFFLL);
}

TEST(gCString, IsIntegerAndIsReal)
{
    // A lone minus passes both tests, and 12x4F passes as hexadecimal. These tests are stricter
    // than the conversion: 1-2 is refused here, though Int32() takes a number from text of that
    // form.
    struct { const char16_t* text; int integer; int real; } cases[] = {
        {u"-", 1, 1}, {u"12x4F", 1, 1}, {u"x12", 0, 0}, {u"12x4x", 0, 0}, {u"", 0, 0}, {u"1-2", 0, 0},
        {u"1.5e-3", 0, 1}, {u"1.5a", 0, 0}, {u"-1.25", 0, 1}, {u"1-.5", 0, 0}, {u"1.5e3-", 0, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(S(c.text).IsInteger(), c.integer) << S(c.text).Utf8();
        EXPECT_EQ(S(c.text).IsReal(), c.real) << S(c.text).Utf8();
    }
}

TEST(gCString, HexadecimalFormsAndRoundTrip)
{
    // The prefix is 0x0, followed by two digits for each byte of the type, so 0x0A becomes 0x0 and
    // 0A.
    EXPECT_EQ(gCString::GetHex((unsigned char)0x0A), S(u"0x00A"));
    EXPECT_EQ(gCString::GetHex((unsigned char)0xAB), S(u"0x0AB"));
    EXPECT_EQ(gCString::GetHex((unsigned short)0xBEEF), S(u"0x0BEEF"));
    EXPECT_EQ(gCString::GetHex(0x1Fu), S(u"0x00000001F"));
    // The short form drops leading zeros but keeps the whole prefix. For the value 0 only the
    // prefix is left.
    EXPECT_EQ(gCString::GetHexShort(0x100u), S(u"0x0100"));
    EXPECT_EQ(gCString::GetHexShort(0x1Fu), S(u"0x01F"));
    EXPECT_EQ(gCString::GetHexShort(0u), S(u"0x0"));
    EXPECT_EQ(gCString::GetHexShort(~0ull), S(u"0x0FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(gCString::GetHex(0x1Fu).Capacity(), 16);
    // The text is only 0x01, but the room depends on the type: a 64-bit value can need 3 + 16
    // units and a terminator, which is more than 16.
    EXPECT_EQ(gCString::GetHexShort(1ull).Capacity(), 32);
    for (uint32_t v : {0u, 1u, 0x1Fu, 0x100u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        // From 0x80000000 upwards Int32() returns a negative number, so the cast back to unsigned
        // is needed for the comparison.
        EXPECT_EQ(uint32_t(gCString::GetHex(v).Int32()), v);
        EXPECT_EQ(uint32_t(gCString::GetHexShort(v).Int32()), v);
    }
    EXPECT_EQ(uint64_t(gCString::GetHexShort(0xFEDCBA9876543210ull).Int64()), 0xFEDCBA9876543210ull);
}

TEST(gCString, NumbersAsText)
{
    gCString s = S(u"n=");
    // The plus operator leaves s alone, which is why the additions further down still start from
    // n=.
    EXPECT_EQ(s + -5, S(u"n=-5"));
    EXPECT_EQ(s + 4000000000u, S(u"n=4000000000"));
    EXPECT_EQ(s + 0.5f, S(u"n=0.5"));
    EXPECT_EQ(s + 1e6f, S(u"n=1e+06"));
    // Floats are written with six significant digits, so 1234567 loses its last one.
    EXPECT_EQ(s + 1234567.0f, S(u"n=1.23457e+06"));
    s += 7;
    s += 0.25f;
    EXPECT_EQ(s, S(u"n=70.25"));
    // The lowest 64-bit value is built by subtraction because its positive counterpart does not
    // fit in the type.
    EXPECT_EQ(gCString(-9223372036854775807LL - 1), S(u"-9223372036854775808"));
    EXPECT_EQ(gCString(5LL).Capacity(), 32);

    // A count of decimals gives a fixed number of places, so 1 becomes 1.0. With -1 only the
    // digits needed are written.
    struct { float value; int decimals; const char16_t* text; } reals[] = {
        {3.14159f, 2, u"3.14"}, {1.0f, 1, u"1.0"}, {2.5f, -1, u"2.5"}, {-0.0001f, -1, u"-0.0001"}};
    for (auto& r : reals) {
        ASSERT_EQ(s.SetReal(r.value, r.decimals), kErrNone);
        EXPECT_EQ(s, S(r.text));
    }
    // 31 digits, a point and 60 decimals would make 92 characters. The call is refused and the
    // previous number stays.
    EXPECT_EQ(s.SetReal(1e30f, 60), kErrBadParam);
    EXPECT_EQ(s, S(u"-0.0001"));
}

TEST(gCString, GeometryAsTextAndBack)
{
    EXPECT_EQ(gCString(gCPoint{3, -4}), S(u"3, -4"));
    EXPECT_EQ(gCString(gCRRect{0.5f, 1, 20, 1e6f}), S(u"0.5, 1, 20, 1e+06"));
    EXPECT_EQ(gCString(C3RPoint{1.5f, 0, -2}), S(u"1.5, 0, -2"));

    // A missing second number reads as 0, and the first one is kept.
    const gCPoint pt = S(u"12").Point();
    EXPECT_EQ(pt.x, 12);
    EXPECT_EQ(pt.y, 0);
    const gCRPoint rpt = S(u"1.5, -2e3").RPoint();
    EXPECT_FLOAT_EQ(rpt.x, 1.5f);
    EXPECT_FLOAT_EQ(rpt.y, -2000.0f);
    // A rectangle is stricter than a point: with three of four numbers none is used. The OR below
    // is 0 only if all four members are.
    const gCRect zeros = S(u"1, 2, 3").Rect();
    EXPECT_EQ(zeros.left | zeros.top | zeros.right | zeros.bottom, 0);

    const gCRect rc = gCString(gCRect{-1, 2, 300, 4000}).Rect();
    EXPECT_EQ(rc.left, -1);
    EXPECT_EQ(rc.bottom, 4000);
    // Spaces around the commas are accepted and the fourth number is ignored, so the sum is 1 + 2
    // + 3.
    const C3Point p3 = S(u" 1 ,2, 3, 99").Point3D();
    EXPECT_EQ(p3.x + p3.y + p3.z, 6);
    const gCRRect rr = gCString(gCRRect{0.25f, -1.5f, 1e-3f, 7}).RRect();
    EXPECT_FLOAT_EQ(rr.left, 0.25f);
    EXPECT_FLOAT_EQ(rr.right, 1e-3f);
    EXPECT_FLOAT_EQ(S(u"+2.5, 1").RPoint().x, 2.5f);
}

TEST(gCString, MacRomanBothWays)
{
    char bytes[256];
    // Byte value i sits at index i - 1, because 0 would end the text. The last slot holds the
    // terminator, which the comparison of 256 bytes includes.
    for (int i = 1; i < 256; ++i)
        bytes[i - 1] = char(i);
    bytes[255] = 0;
    gCString s;
    ASSERT_EQ(s.CopyStringFromBuffer(bytes), kErrNone);
    ASSERT_EQ(s.Length(), 255);
    EXPECT_EQ(std::memcmp(s.Ascii(), bytes, 256), 0);
    // The index is one less than the byte value, as in the loop above. 0xDB is the euro sign in
    // Mac Roman.
    EXPECT_EQ(s.Units()[0xDB - 1], 0x20AC);
    EXPECT_EQ(s.Units()[0xF0 - 1], 0xF8FF);

    // The 0 byte ends the text before the given count of 5 does. The literal is split so that b is
    // not read as part of the hexadecimal escape.
    ASSERT_EQ(s.CopyStringFromBuffer("\x8A" "b" "\0zz", 5), kErrNone);
    EXPECT_EQ(U(s), std::u16string(u"\u00E4b"));
    // A character that Mac Roman lacks becomes one question mark, even when it takes two units
    // like the second one here.
    EXPECT_STREQ(S(u"a\u4E2D\U0001F600b").Ascii(), "a??b");

    // The first 65535 bytes hold no 0 byte. The call gives up and keeps the old text instead of
    // searching on.
    std::string noZero(65535, 'a');
    EXPECT_EQ(s.CopyStringFromBuffer(noZero.data()), kErrBadParam);
    EXPECT_EQ(U(s), std::u16string(u"\u00E4b"));
    std::string longText(70000, 'b');
    ASSERT_EQ(s.CopyString(longText.c_str()), kErrNone);
    // Ascii() cuts its result at 2047 characters, so it is not suited to passing on long text.
    EXPECT_EQ(std::strlen(s.Ascii()), 2047u);
}

TEST(gCString, Utf8BridgeNormalisesToNfc)
{
    gCString s;
    // The letter e and the combining accent merge into one unit, so the length can differ from the
    // number of characters in the input.
    ASSERT_EQ(s.CopyStringUtf8("e\xCC\x81t\xC3\xA9"), kErrNone);
    EXPECT_EQ(U(s), std::u16string(u"\u00E9t\u00E9"));
    // 0xC3 needs a continuation byte and the bracket is none, so the whole input is refused.
    EXPECT_EQ(s.CopyStringUtf8("bad \xC3("), kErrBadParam);
    EXPECT_EQ(U(s), std::u16string(u"\u00E9t\u00E9"));
    EXPECT_EQ(S(u"x\U0001F600").Utf8(), "x\xF0\x9F\x98\x80");
    // Half of a surrogate pair has no UTF-8 form and comes out as the replacement character
    // U+FFFD.
    EXPECT_EQ(S(u"\xD800z").Utf8(), "\xEF\xBF\xBDz");
}

TEST(gCString, AsciiBuffersAreNotSharedBetweenThreads)
{
    const gCString a = S(u"first thread's text"), b = S(u"the second one, longer than the first");
    // A buffer shared by both threads would be overwritten between the conversion and the
    // comparison. The two texts differ in content and length so that this shows. Each thread
    // counts in its own variable, which is read only after the join.
    auto convert = [](const gCString& s, const char* expected, int& failures) {
        for (int i = 0; i < 20000; ++i)
            failures += std::strcmp(s.Ascii(), expected) != 0;
    };
    int failuresA = 0, failuresB = 0;
    std::thread ta(convert, std::cref(a), "first thread's text", std::ref(failuresA));
    std::thread tb(convert, std::cref(b), "the second one, longer than the first", std::ref(failuresB));
    ta.join();
    tb.join();
    EXPECT_EQ(failuresA + failuresB, 0);
}

TEST(gCString, SplitAtSeparator)
{
    gCString left, right;
    EXPECT_EQ(S(u"key=value").SplitString(left, right, S(u"="), 0), 0);
    EXPECT_EQ(left, S(u"key"));
    EXPECT_EQ(right, S(u"value"));
    // Code 2 means the separator was not found: the whole text goes to the left and the right is
    // emptied.
    EXPECT_EQ(S(u"key").SplitString(left, right, S(u"="), 0), 2);
    EXPECT_EQ(left, S(u"key"));
    EXPECT_EQ(right.Length(), 0);
    // The last argument 1 also removes the CR at the end of the right part.
    EXPECT_EQ(S(u"id|text\r").SplitString(left, right, S(u"|"), 1), 0);
    EXPECT_EQ(right, S(u"text"));
    // With that argument an empty left part leaves the right one empty too, although x follows the
    // separator and the code is still 0.
    EXPECT_EQ(S(u"=x").SplitString(left, right, S(u"="), 1), 0);
    EXPECT_EQ(left.Length() + right.Length(), 0);

    gCString self = S(u"a::b");
    // The source is also the left output, so the right part must not be lost when the left one is
    // stored.
    EXPECT_EQ(self.SplitString(self, right, S(u"::"), 0), 0);
    EXPECT_EQ(self, S(u"a"));
    EXPECT_EQ(right, S(u"b"));
}

TEST(gCString, SplitIntoArray)
{
    gCArray<gCString> parts;
    parts.Add(S(u"kept"));
    // Parts are appended behind what the array holds, and the result is the new total, here 1 + 4.
    // Empty parts count, including the one after the last comma.
    EXPECT_EQ(S(u"a,,b,").SplitString(parts, ','), 5);
    const char16_t* expected[] = {u"kept", u"a", u"", u"b", u""};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(parts[i], S(expected[i])) << i;
    gCArray<gCString> words;
    EXPECT_EQ(S(u"x y\tz").SplitString(words, S(u" \t")), 3);
    // Empty text adds no part and returns 0, although three parts were stored by the call before.
    EXPECT_EQ(S(u"").SplitString(words, ','), 0);
}

TEST(gCString, SubStrings)
{
    const gCString s = S(u"abcdef");
    // GetMid takes a start and a count, GetSubString a first and a last index, both included.
    // Values outside the text are clamped: -3 to 1 gives ab. The Clip calls drop that many units
    // where GetLeft and GetRight would keep them.
    struct { gCString got; const char16_t* expected; } cases[] = {
        {s.GetLeft(2), u"ab"}, {s.GetLeft(99), u"abcdef"}, {s.GetRight(2), u"ef"}, {s.GetRight(0), u""},
        {s.GetMid(1, 3), u"bcd"}, {s.GetMid(4, 9), u"ef"}, {s.GetMid(6, 1), u""}, {s.GetMid(1, 0), u""},
        {s.GetSubString(-3, 1), u"ab"}, {s.GetSubString(4, 99), u"ef"}, {s.GetSubString(3, 2), u""},
        {s.GetClipLeft(4), u"ef"}, {s.GetClipLeft(6), u""}, {s.GetClipRight(4), u"ab"}, {s.GetClipRight(7), u""},
        {S(u"one two").GetFirstWord(), u"one"}, {S(u"one").GetFirstWord(), u"one"},
        {s.GetRemoveChar(1, 2), u"adef"}, {s.GetRemoveChar(4, 99), u"abcd"}, {s.GetReverse(), u"fedcba"}};
    for (auto& c : cases)
        EXPECT_EQ(c.got, S(c.expected));
    gCString w = S(u"word\trest");
    w.FirstWord();
    EXPECT_EQ(w, S(u"word"));
}

TEST(gCString, Search)
{
    const gCString s = S(u"a,b;c,d");
    EXPECT_EQ(s.FindOneOf(S(u";,")), 1);
    EXPECT_EQ(s.FindOneOf(S(u"")), -1);
    // The start index 2 is itself searched, and the result counts from the beginning of the text,
    // not from the start index.
    EXPECT_EQ(s.FindOneOfFrom(2, S(u";,")), 3);
    EXPECT_EQ(s.FindOneOfFrom(7, S(u",")), -1);
    EXPECT_EQ(s.FindOneOfFromEnd(S(u";,")), 5);
    EXPECT_EQ(S(u"abcabc").FindFromEnd(S(u"bc")), 4);
    EXPECT_EQ(S(u"abcabc").FindFromEnd(S(u"")), -1);
    EXPECT_EQ(S(u"abcabc").FindFromEnd(S(u"cb")), -1);
}

TEST(gCString, Editing)
{
    gCString s = S(u"aaaa");
    // Replaced text is not searched again. Otherwise aaaa would shrink further here, and the next
    // call, which puts aa for a, would never end.
    EXPECT_EQ(s.Replace(S(u"aa"), S(u"a")), 2);
    EXPECT_EQ(s, S(u"aa"));
    EXPECT_EQ(s.Replace(S(u"a"), S(u"aa")), 2);
    EXPECT_EQ(s, S(u"aaaa"));
    s = u"abc";
    // The form with position and count returns an error code, not a number of replacements. A
    // count of 0 inserts, and a count past the end stops at the end.
    EXPECT_EQ(s.Replace(0, 0, S(u"xy")), kErrNone);
    EXPECT_EQ(s, S(u"xyabc"));
    EXPECT_EQ(s.Replace(3, 99, S(u"Z")), kErrNone);
    EXPECT_EQ(s, S(u"xyaZ"));
    // Only the low 16 bits of the character are used, so 0x10062 becomes 0x62, the letter b.
    EXPECT_EQ(s.Replace('a', 0x10062u), 1);
    EXPECT_EQ(s, S(u"xybZ"));
    s.Insert(0x1002D, 99);
    EXPECT_EQ(s, S(u"xybZ-"));

    s = u"a,b,";
    s.Strip(',');
    EXPECT_EQ(s, S(u"ab"));
    s = u"a-b_c";
    s.Strip(S(u"_-"));
    EXPECT_EQ(s, S(u"abc"));
    s.RepeatChar('z', 3);
    EXPECT_EQ(s, S(u"zzz"));
    EXPECT_EQ(gCString::GetRepeatChar('q', 0).Length(), 0);

    s = u"42";
    // The first argument is the total width, and the last one chooses the side: 0 pads on the
    // left, 1 on the right.
    EXPECT_EQ(s.PadString(5, '0', 0), kErrNone);
    EXPECT_EQ(s, S(u"00042"));
    EXPECT_EQ(s.PadString(7, '.', 1), kErrNone);
    EXPECT_EQ(s, S(u"00042.."));
    s = u"123456";
    // Text that is already longer than the width is reported and not cut.
    EXPECT_EQ(s.PadString(5, '0', 0), kErrGeneric);
    EXPECT_EQ(s, S(u"123456"));
}

TEST(gCString, Trimming)
{
    gCString s = S(u"  ab");
    s.TrimLeft(' ');
    EXPECT_EQ(s, S(u"ab"));
    EXPECT_EQ(s.Length(), 2);
    const gCString set = S(u" \t,");
    // Only the ends are trimmed, so the space between a and b stays although it is in the set.
    EXPECT_EQ(S(u"\t, a b ,").GetTrim(set), S(u"a b"));
    EXPECT_EQ(S(u", a ,").GetTrimLeft(set), S(u"a ,"));
    EXPECT_EQ(S(u", a ,").GetTrimRight(set), S(u", a"));
    EXPECT_EQ(S(u"xxaxx").GetTrim('x'), S(u"a"));
    EXPECT_EQ(S(u"  a ").GetTrim(S(u"")), S(u"  a "));
    EXPECT_EQ(S(u"xxx").GetTrim('x').Length(), 0);

    s = u"set  \tvalue";
    // The prefix goes together with the spaces and the tab behind it. A prefix longer than the
    // text or in another case does not match and changes nothing.
    EXPECT_EQ(s.StartsWith_ThenTrim(S(u"set")), 1);
    EXPECT_EQ(s, S(u"value"));
    EXPECT_EQ(s.StartsWith_ThenTrim(S(u"values")), 0);
    EXPECT_EQ(s.StartsWith_ThenTrim(S(u"Val")), 0);
    EXPECT_EQ(s, S(u"value"));
}

TEST(gCString, CaseAndLetters)
{
    gCString s = S(u"Stra\u00DFe \u00E9");
    s.ToUpper();
    // The sharp s becomes two letters, so the text grows by one unit, and lower case does not
    // bring the old spelling back.
    EXPECT_EQ(U(s), std::u16string(u"STRASSE \u00C9"));
    s.ToLower();
    EXPECT_EQ(U(s), std::u16string(u"strasse \u00E9"));
    s = u"hello BIG\tworld";
    // A tab does not start a new word, so world keeps its small letter. The rest of each word is
    // lowered.
    s.WordToUpper();
    EXPECT_EQ(s, S(u"Hello Big\tworld"));
    // Only unaccented letters remain, in upper case, so the accented one is dropped.
    EXPECT_EQ(S(u"a1-b\u00E9Z9").GetPureAlpha(), S(u"ABZ"));
    EXPECT_EQ(S(u"a1-b\u00E9Z9").GetPureAlphaNumeric(), S(u"A1BZ9"));

    // An empty string sorts after other text, although the shorter ab sorts before abc. The
    // full-width A, U+FF21, comes before a while the accented E comes after it, so this is not
    // plain code order.
    struct { const char16_t* a; const char16_t* b; int sign; } order[] = {
        {u"Apple", u"apple", 0}, {u"", u"a", 1}, {u"a", u"", -1}, {u"", u"", 0},
        {u"abc", u"ABD", -1}, {u"abc", u"ab", 1}, {u"\u00C9", u"a", 1}, {u"\uFF21", u"a", -1}};
    for (auto& c : order) {
        // Only the sign of the result counts, so the check reduces it to -1, 0 or 1.
        const int r = gCString::CompareStringsNoCase(S(c.a), S(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << S(c.a).Utf8() << " vs " << S(c.b).Utf8();
    }
}

TEST(gCString, FormatTakesLiteralFormats)
{
    gCString s;
    // The argument for %s is Mac Roman, so byte 0x8A becomes U+00E4, while the format itself is
    // 16-bit text.
    ASSERT_EQ(s.Format(u"%d items, %ld left, %s \u00E9", 3, 1234567890123L, "a\x8A"), kErrNone);
    EXPECT_EQ(U(s), std::u16string(u"3 items, 1234567890123 left, a\u00E4 \u00E9"));
    ASSERT_EQ(s.Format(u"[%5.1f|%-4s|%03u|%X|%g|100%%]", 2.25, "ab", 7u, 255u, 0.5), kErrNone);
    // 2.25 lies exactly halfway between 2.2 and 2.3 and is rounded to the even digit.
    EXPECT_EQ(s, S(u"[  2.2|ab  |007|FF|0.5|100%]"));
    // The unknown %q makes the whole call fail, and nothing of the part before it is stored.
    EXPECT_EQ(s.Format(u"%d %q", 1), kErrBadParam);
    EXPECT_EQ(s, S(u"[  2.2|ab  |007|FF|0.5|100%]"));
}

TEST(gCString, PascalStrings)
{
    char text[8] = "abc";
    // The conversion works in place and returns the same pointer. The length byte 3 takes the room
    // the terminator frees, so four bytes are enough both ways.
    EXPECT_EQ(gC2PStr(text), text);
    EXPECT_EQ(std::memcmp(text, "\x03" "abc", 4), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(gP2CStr(reinterpret_cast<unsigned char*>(text))), "abc");
    char empty[1] = "";
    // An empty string needs one byte, as 0 is both its terminator and its length.
    EXPECT_EQ(gC2PStr(empty)[0], 0);
    EXPECT_EQ(gC2PStr(nullptr), nullptr);
    EXPECT_EQ(gP2CStr(nullptr), nullptr);
}

} // namespace
