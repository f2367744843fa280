/*
 * Moves text between CRichText objects through the backend's headless clipboard, or offers raw
 * flavours by hand and pastes those. The clipboard belongs to the platform backend and not to the
 * fixture, so its contents and its unavailable flag would carry over between tests; SetUp resets
 * both and TearDown clears the flag again. Text() and Make() turn literals into texts and back, so
 * results can be compared as plain strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/ErrorCodes.h"
#include "formats/CRichText.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessClipboard.h"

namespace {

class RichTextClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pClip = dynamic_cast<platform::HeadlessClipboard*>(&platform::PlatformBackend::Get().Clipboard());
        ASSERT_NE(m_pClip, nullptr);
        m_pClip->SetUnavailable(false);
        m_pClip->Clear();
    }
    void TearDown() override { m_pClip->SetUnavailable(false); }
    void OfferText(const char* type, const std::string& s) { m_pClip->Offer(type, {s.begin(), s.end()}); }
    platform::HeadlessClipboard* m_pClip = nullptr;
};

CRichText Make(const char16_t* s)
{
    CRichText rt;
    rt.Insert(reinterpret_cast<const uint16_t*>(s), 0);
    // Insert pushes a run that starts at the insertion point along with the text, so the first run
    // is set back to 0 to cover the new characters.
    rt.GetCharacterProperty(0)->m_nStart = 0;
    return rt;
}

std::u16string Text(const CRichText& rt)
{
    return std::u16string(reinterpret_cast<const char16_t*>(rt.Text().Units()), size_t(rt.Length()));
}

} // namespace

TEST_F(RichTextClipboard, CopyThenPasteCarriesTheStyles)
{
    CRichText rt = Make(u"abc\u00e9");
    rt.ApplyCharacterProperty(CRichText::eBold, 1, 1, 3);
    // With first 3 cut down to last 1, just the bold "b" is copied, which is why "xy" becomes
    // "xby" below.
    ASSERT_EQ(rt.DoCopy(3, 1), kErrNone) << "first is clamped to last";
    CRichText into = Make(u"xy");
    ASSERT_EQ(into.DoPaste(1), kErrNone);
    EXPECT_EQ(Text(into), u"xby");
    EXPECT_EQ(into.CharPropAt(into.GetCharPropIndexForChar(1)).m_fBold, 1);
    EXPECT_EQ(into.CharPropAt(into.GetCharPropIndexForChar(2)).m_fBold, 0);
    ASSERT_EQ(rt.DoCopy(0, 3), kErrNone);
    std::vector<uint8_t> plain;
    ASSERT_EQ(m_pClip->GetFlavour("text/plain;charset=utf-8", plain), 0);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "abc\xc3\xa9");
    CRichText again = Make(u"!");
    ASSERT_EQ(again.DoPaste(0), kErrNone);
    EXPECT_EQ(Text(again), u"abc\u00e9!");
}

TEST_F(RichTextClipboard, PlainTextIsTidied)
{
    // Line breaks at the ends are dropped and an inner CR LF becomes a single CR. The last row's
    // lone byte E9 is not valid UTF-8, so plain "text/plain" has to be read as a single-byte
    // encoding.
    struct SCase {
        const char* type;
        std::string offered;
        std::u16string inserted;
    } cases[] = {
        {"text/plain;charset=utf-8", "\r\nabc\r\n", u"abc"},
        {"UTF8_STRING", "a\r\nb", u"a\rb"},
        {"text/plain", "caf\xe9", u"caf\u00e9"},
    };
    for (const SCase& c : cases) {
        m_pClip->Clear();
        OfferText(c.type, c.offered);
        EXPECT_EQ(CRichText().CanPaste(), 1);
        CRichText rt;
        ASSERT_EQ(rt.DoPaste(0), kErrNone) << c.type;
        EXPECT_EQ(Text(rt), c.inserted) << c.type;
    }
}

TEST_F(RichTextClipboard, EmptyOrUnavailableClipboards)
{
    CRichText rt = Make(u"ab");
    EXPECT_EQ(rt.CanPaste(), 0);
    EXPECT_EQ(rt.DoPaste(0), kErrHandled);
    m_pClip->SetUnavailable(true);
    EXPECT_EQ(rt.CanPaste(), 2);
    EXPECT_EQ(rt.DoPaste(0), kErrHandled);
    EXPECT_EQ(rt.DoCopy(0, 1), kErrBusy);
    // The clipboard is still unavailable here, yet copying from an empty text succeeds because
    // there is nothing to put on it.
    CRichText empty;
    EXPECT_EQ(empty.DoCopy(0, 1), kErrNone);
}

TEST_F(RichTextClipboard, BrokenRtfFallsBackToTheText)
{
    // Neither group is closed, so reading the RTF fails; the word "broken" must not remain in the
    // text when the paste turns to the other flavour.
    OfferText("text/rtf", "{\\rtf1 {\\b broken");
    OfferText("UTF8_STRING", "fine");
    CRichText rt;
    ASSERT_EQ(rt.DoPaste(0), kErrNone);
    EXPECT_EQ(Text(rt), u"fine");
}
