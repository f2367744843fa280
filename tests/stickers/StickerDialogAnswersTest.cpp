// The colour, shadow and opacity items of a placed sticker's menu: what the
// dialogs start from, and what their answers change on the named sticker.
#include "StickerPainting.h"
#include "canvas/CStickerInstanceProp.h"
#include "stickers/IStickerPrompts.h"

#include <cmath>

namespace {

using M = CStickerManager;

// The interface's string prompt as the manager sees it: it remembers the
// question and answers for any sender it was told asked about opacity.
class FakePrompts : public IStickerPrompts {
public:
    // Nothing is answered here: the question is recorded, and the test later sends the reply
    // itself through Answer().
    int AskOpacity(const gCString& percent, int32_t layer, int32_t sticker, gCCmdTarget* target) override
    {
        m_sAsked = percent;
        m_nLayer = layer;
        m_nSticker = sticker;
        m_pTarget = target;
        return kErrNone;
    }
    bool IsOpacityPrompt(const void* sender) const override { return sender == &m_nPromptTag; }
    int ShowFloatingSheet(const CStickerSheetBase::SheetID&) override { return kErrNone; }

    const void* Prompt() const { return &m_nPromptTag; }
    gCString m_sAsked;
    int32_t m_nLayer = -1, m_nSticker = -1;
    gCCmdTarget* m_pTarget = nullptr;

private:
    // Its address stands for the prompt; the value is not read.
    int m_nPromptTag = 0;
};

class StickerDialogAnswers : public StickerPainting {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StickerPainting::SetUp());
        ASSERT_NO_FATAL_FAILURE(AddLayer());
        gCRect changed;
        // The stickers stand at (50, 60) and (130, 60), so tests can name them as 0 and 1 and use
        // one to show that a change to the other leaves it alone.
        for (int32_t i = 0; i < 2; ++i) {
            CStickerLayer::Param p = m_Param;
            p.m_nStickerIndex = i;
            p.m_ptOrigin = gCRPoint{50.0f + 80.0f * float(i), 60};
            ASSERT_EQ(m_pLayer->AddStickerInstance(p, changed, 0), kErrNone);
        }
        M::SetPrompts(&m_Prompts);
    }
    void TearDown() override
    {
        // The manager was given the address of m_Prompts, so it is taken back before the fixture,
        // and m_Prompts with it, is destroyed.
        M::SetPrompts(nullptr);
        StickerPainting::TearDown();
    }
    int32_t LayerIndex() { return Document().Canvas().LayerManager().IndexOfEntry(m_pLayer); }
    // The layer and sticker index in the record say which sticker to fetch, so they are set before
    // the call fills in the rest. The check is an EXPECT because an ASSERT cannot leave a function
    // that returns a value.
    CStickerInstanceProp Read(int32_t sticker)
    {
        CStickerInstanceProp prop;
        prop.m_nLayerIndex = LayerIndex();
        prop.m_nStickerIndex = sticker;
        EXPECT_EQ(gCCmdTarget::GetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop),
                  kErrNone);
        return prop;
    }
    void Choose(uint32_t item, int32_t sticker)
    {
        ASSERT_EQ(M::Current()->HandlePopupSelection(M::kStickerMenu, item, sticker, LayerIndex()), kErrHandled);
    }
    // The answer travels as an integer, so its type goes unchecked. The id must match what it
    // points to: a gCString for kAnswerText, an SShadowSettings for kAnswerShadow, a colour point
    // for kAnswerColour.
    int Answer(uint32_t id, const void* sender, const void* answer)
    {
        return M::Current()->ProcessData(int(id), sender, int64_t(intptr_t(answer)), 1);
    }

    FakePrompts m_Prompts;
};

TEST_F(StickerDialogAnswers, TheOpacityAnswerIsAWholePercentageLimitedToTheRange)
{
    Choose(M::kItemOpacity, 1);
    EXPECT_EQ(m_Prompts.m_sAsked, Text("100")) << "the prompt starts from the sticker's opacity";
    EXPECT_EQ(m_Prompts.m_nLayer, LayerIndex());
    EXPECT_EQ(m_Prompts.m_nSticker, 1);
    EXPECT_EQ(m_Prompts.m_pTarget, M::Current()) << "the answer comes back to the manager";
    struct Case { const char* text; float opacity; };
    // One choice of the menu item serves all six answers. Numbers are held to 0 to 100 and divided
    // by 100, so 250 gives 1 and 37 gives 0.37; text without a number counts as 0. The closing 100
    // puts the opacity back to 1 for the checks below.
    for (const Case& c : {Case{"250", 1.0f}, Case{"-5", 0.0f}, Case{"37", 0.37f}, Case{"0", 0.0f}, Case{"abc", 0.0f},
                          Case{"100", 1.0f}}) {
        const gCString text = Text(c.text);
        ASSERT_EQ(Answer(M::kAnswerText, m_Prompts.Prompt(), &text), kErrNone);
        EXPECT_FLOAT_EQ(Read(1).m_rOpacityVariation, c.opacity) << c.text;
    }
    EXPECT_FLOAT_EQ(Read(0).m_rOpacityVariation, 1.0f) << "the other sticker keeps its opacity";

    const gCString text = Text("20");
    // The address of another variable makes IsOpacityPrompt() say no, and the answer of 20 is
    // passed over without an error.
    int otherPrompt = 0;
    ASSERT_EQ(Answer(M::kAnswerText, &otherPrompt, &text), kErrNone);
    EXPECT_FLOAT_EQ(Read(1).m_rOpacityVariation, 1.0f) << "a prompt that asked something else changes nothing";
    Choose(M::kItemOpacity, 1);
    EXPECT_EQ(m_Prompts.m_sAsked, Text("100"));
}

TEST_F(StickerDialogAnswers, TheShadowDialogStartsFromTheStickersShadowAndItsAnswerReplacesIt)
{
    const uint32_t otherShadow = Read(1).m_nShadowColour;
    CStickerInstanceProp prop = Read(0);
    prop.m_nShadowColour = 0x80000000u;
    prop.m_rShadowRadius = 4;
    prop.m_ptShadowOffset = gCPoint{2, 2};
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop), kErrNone);
    // ShadowOf() splits the stored colour: alpha 0x80 becomes the opacity 128 / 255, and the
    // colour comes out with full alpha.
    const SShadowSettings start = M::ShadowOf(Read(0));
    EXPECT_EQ(start.fShadow, 1);
    EXPECT_EQ(start.nColour, 0xFF000000u);
    EXPECT_NEAR(start.rOpacity, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(start.rBlur, 4.0f);
    EXPECT_EQ(start.nOffsetX, 2);

    Choose(M::kItemShadow, 0);
    struct Case { SShadowSettings answer; uint32_t colour; };
    // On the way back the opacity replaces the alpha of the answer: 0.5 · 255 = 127.5 rounds to
    // 128, so 0xFF123456 is stored as 0x80123456. A NaN opacity gives alpha 0. Blur and offsets go
    // over unchanged.
    for (const Case& c : {Case{{1, 0xFF123456u, 0.5f, 7.0f, -3, 4}, 0x80123456u},
                          Case{{1, 0xFF00FF00u, 1.0f, 0.0f, 50, -50}, 0xFF00FF00u},
                          Case{{1, 0x00FFFFFFu, 0.0f, 50.0f, 0, 0}, 0x00FFFFFFu},
                          Case{{1, 0xFF000000u, NAN, 2.0f, 1, 1}, 0x00000000u}}) {
        ASSERT_EQ(Answer(M::kAnswerShadow, nullptr, &c.answer), kErrNone);
        const CStickerInstanceProp now = Read(0);
        EXPECT_EQ(now.m_nShadowColour, c.colour) << std::hex << c.answer.nColour;
        EXPECT_FLOAT_EQ(now.m_rShadowRadius, c.answer.rBlur);
        EXPECT_EQ(now.m_ptShadowOffset.x, c.answer.nOffsetX);
        EXPECT_EQ(now.m_ptShadowOffset.y, c.answer.nOffsetY);
    }
    EXPECT_EQ(Read(1).m_nShadowColour, otherShadow) << "the other sticker keeps its shadow";
}

TEST_F(StickerDialogAnswers, TheColourAnswerBecomesVariationsAroundTheMiddle)
{
    // This copy is not written back, so the sticker keeps its own values. Lightness and saturation
    // are variations around 0.5: 0.7 + 0.5 = 1.2 is held at 1, and -0.2 + 0.5 gives 0.3. Hue is
    // taken as it is.
    CStickerInstanceProp prop = Read(1);
    prop.m_rHueVariation = 0.25f;
    prop.m_rLightnessVariation = 0.7f; // beyond the picker's range: limited to 1
    prop.m_rSaturationVariation = -0.2f;
    const CColourHi::CColourPoint start = M::ColourOf(prop);
    EXPECT_FLOAT_EQ(start.h, 0.25f);
    EXPECT_FLOAT_EQ(start.l, 1.0f);
    EXPECT_FLOAT_EQ(start.s, 0.3f);
    EXPECT_FLOAT_EQ(start.a, 1.0f);

    Choose(M::kItemColour, 1);
    CColourHi::CColourPoint colour;
    colour.SetHLS(0.6f, 0.25f, 0.9f);
    ASSERT_EQ(Answer(M::kAnswerColour, nullptr, &colour), kErrNone);
    const CStickerInstanceProp now = Read(1);
    EXPECT_FLOAT_EQ(now.m_rHueVariation, colour.h);
    EXPECT_FLOAT_EQ(now.m_rLightnessVariation, colour.l - 0.5f);
    EXPECT_FLOAT_EQ(now.m_rSaturationVariation, colour.s - 0.5f);
}

TEST_F(StickerDialogAnswers, AnswersWithoutAStickerAskedAboutChangeNothing)
{
    // No menu item has been chosen in this test yet, so the first answer has no sticker to go to.
    const CStickerInstanceProp before = Read(0);
    const SShadowSettings shadow{1, 0xFFFF0000u, 1.0f, 9.0f, 5, 5};
    ASSERT_EQ(Answer(M::kAnswerShadow, nullptr, &shadow), kErrNone);
    EXPECT_EQ(Read(0).m_nShadowColour, before.m_nShadowColour);
    // An item naming a sticker the layer does not have leaves nothing pending.
    ASSERT_EQ(M::Current()->HandlePopupSelection(M::kStickerMenu, M::kItemShadow, 7, LayerIndex()), kErrHandled);
    ASSERT_EQ(Answer(M::kAnswerShadow, nullptr, &shadow), kErrNone);
    EXPECT_EQ(Read(0).m_nShadowColour, before.m_nShadowColour);
    // Both stickers were placed from the same m_Param, so the colour of sticker 0 serves for both.
    EXPECT_EQ(Read(1).m_nShadowColour, before.m_nShadowColour);
    ASSERT_EQ(Answer(M::kAnswerShadow, nullptr, nullptr), kErrNone) << "an answer without its record";
}

} // namespace
