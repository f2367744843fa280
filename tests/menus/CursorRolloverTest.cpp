// The rollover puts the cursor into effect: the cursor pictures of the main
// backdrop, the outline, the palette windows' custom cursors; and the four
// settings kept in the preferences.
#include "app/CPV3PersistencyManager.h"
#include "base/gCMemFile.h"
#include "canvas/CTextLayer.h"
#include "menus/CursorTestKit.h"
#include "ui/CPV3UIBaseObject.h"
#include "widgets/CBackdrop.h"
#include <bit>

namespace {

using M = CPV2CursorManager;

// Answers the cursor question for one widget, after the cursor manager
// registered, as a pane does; it may roll over again while it answers.
class CAnswering : public CPV3UIBaseObject {
public:
    // Counts each cursor question, then answers only the one about its own widget. kErrNone lets a
    // question pass on unanswered; kErrHandled says the answer has been filled in.
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        if (id != CCursorHost::kDataCursorQuestion)
            return kErrNone;
        ++m_nAsked;
        // The answer goes back in the question itself, so the const of the general data pointer
        // has to be cast away.
        auto* question = static_cast<SCursorQuestion*>(const_cast<void*>(data));
        // Calls the manager back from inside its own question. Without a guard there, this would
        // ask the pane again and never come to an end.
        if (m_fRollOver)
            CCursorHost::Get().Rollover(question->pWidget, nullptr, 1);
        if (question->pWidget != m_pWidget)
            return kErrNone;
        question->nCursor = m_nAnswer;
        return kErrHandled;
    }
    using CPV3UIBaseObject::ProcessData;
    CWidget* m_pWidget = nullptr;
    int32_t m_nAnswer = CCursorHost::kCursorNone;
    bool m_fRollOver = false;
    // Raised before the widget is compared, so questions about other widgets count as well.
    int m_nAsked = 0;
};

class CursorRolloverTest : public CursorTest {
protected:
    // Dereferences the canvas widget's backdrop without a check, so it may be called only while
    // the application's canvas sits on one.
    CBackdrop& MainBackdrop() { return *m_pAppCanvas->CanvasWidget()->Backdrop(); }
    // Searches the backdrop's stored cursors by resource id and returns null when none has it. The
    // loading test checks for null; later tests use some results directly, so an id they name must
    // be among the stored cursors.
    CWidget* Stored(int32_t id)
    {
        for (int i = 0; i < MainBackdrop().CursorCount(); ++i)
            if (MainBackdrop().StoredCursorWidget(i)->ResourceID() == uint32_t(id))
                return MainBackdrop().StoredCursorWidget(i);
        return nullptr;
    }
    platform::HeadlessBackend& Headless() { return Desktop(); }
};

TEST_F(CursorRolloverTest, TheCursorPicturesAreLoadedWithTheirHotSpots)
{
    for (int32_t id : {30, 34, 41, 43, 125010, 125028}) {
        CWidget* cursor = Stored(id);
        ASSERT_NE(cursor, nullptr) << id;
        EXPECT_GT(cursor->Width(), 0) << id;
    }
    // The hot spot is the picture's position: the tip of the oil brush's icon
    // lies at its lower left, the precise cursor's centre in its middle.
    const CWidget* oil = Stored(125010);
    // Positions grow to the right and downwards, so the tip must lie in the left quarter and the
    // bottom quarter. In a picture 32 units square that is x below 8 and y above 24.
    EXPECT_LT(oil->Positioner().m_rX, oil->UIWidth() / 4);
    EXPECT_GT(oil->Positioner().m_rY, oil->UIHeight() * 3 / 4);
    const CWidget* precise = Stored(34);
    // Both sides are cut to whole units, so a width of 33 accepts a hot spot at 16 or 16.5.
    EXPECT_EQ(int(precise->Positioner().m_rX), int(precise->UIWidth()) / 2);
}

TEST_F(CursorRolloverTest, TheCanvasShowsThePreciseCursorOrTheOutlineByStyle)
{
    UseTool(M::kToolOil, false).m_rHead = 40;
    CWidget* canvas = m_pAppCanvas->CanvasWidget();
    m_pCursors->SetCursorStyle(0);
    // The setters are followed by a rollover each time, because the checks read what a rollover
    // put into effect, not the setting itself.
    m_pCursors->Rollover(canvas, nullptr, 1);
    EXPECT_EQ(m_pCursors->CurrentCursor(), 34);
    EXPECT_EQ(MainBackdrop().CurrentCursor(), Stored(34));
    m_pCursors->SetMagnifyPreciseCursor(1);
    m_pCursors->Rollover(canvas, nullptr, 1);
    EXPECT_EQ(MainBackdrop().CurrentCursor(), Stored(41));
    // The outline hides every pointer the desktop or the backdrop would draw.
    m_pCursors->SetCursorStyle(1);
    m_pCursors->Rollover(canvas, nullptr, 1);
    EXPECT_EQ(m_pCursors->CurrentCursor(), CCursorHost::kCursorOutline);
    // The outline's record carries the type of the tool it was worked out for.
    EXPECT_EQ(m_pCursors->Location().m_nKind, M::kToolOil);
    EXPECT_FALSE(m_App.IsSystemCursorVisible());
    EXPECT_FALSE(MainBackdrop().CurrentCursorVisible());
    // A head too small for an outline shows the precise cursor instead.
    m_pTool->m_rHead = 2;
    m_pCursors->Rollover(canvas, nullptr, 1);
    // The large precise cursor is expected, not 34, because the magnify setting from above is
    // still on.
    EXPECT_EQ(m_pCursors->CurrentCursor(), 41);
    // Leaving the window gives the desktop's arrow back.
    m_pCursors->Rollover(nullptr, nullptr, 1);
    EXPECT_EQ(m_pCursors->CurrentCursor(), CCursorHost::kCursorNone);
    EXPECT_TRUE(m_App.IsSystemCursorVisible());
    EXPECT_EQ(Headless().CursorShape(), uint32_t(platform::kCursorArrow));
}

TEST_F(CursorRolloverTest, ARingThePointerLeftIsNotDrawnAgainUntilTheOutlineReturns)
{
    UseTool(M::kToolOil, false).m_rHead = 40;
    CWidget* canvas = m_pAppCanvas->CanvasWidget();
    m_pCursors->SetCursorStyle(1);
    CTabletPoint point;
    point.x = 100, point.y = 100;
    CImage image;
    image.Create(400, 300);
    // Renders the whole image and reports whether this very call drew the ring. The test calls it
    // repeatedly, so the flag must tell of the last render and not of an earlier one.
    const auto rendersRing = [&] {
        m_pCursors->RenderArea(gCRect{0, 0, 400, 300}, &image);
        return m_pCursors->OutlineDrawn() != 0;
    };
    // The sample gives the ring its place, at 100, 100 inside the image.
    m_pCursors->Rollover(canvas, &point, 1);
    EXPECT_TRUE(rendersRing());
    // An undo or a scroll renders the canvas long after the pointer left it.
    m_pCursors->Rollover(nullptr, nullptr, 1);
    EXPECT_FALSE(rendersRing());
    // Asked a second time because a render that drew nothing must not bring the ring back for the
    // next one. Only the rollover below may do that.
    EXPECT_FALSE(rendersRing());
    m_pCursors->Rollover(canvas, &point, 1);
    EXPECT_TRUE(rendersRing());
}

TEST_F(CursorRolloverTest, ARolloverStartedWhileOneRunsReturnsAtOnce)
{
    CAnswering pane;
    pane.m_fRollOver = true;
    CWidget widget;
    pane.m_pWidget = &widget;
    pane.m_nAnswer = 34;
    m_pCursors->Rollover(&widget, nullptr, 1);
    // One question in all: the inner rollover returned before it asked anyone. The outer one still
    // finishes and takes the pane's 34.
    EXPECT_EQ(pane.m_nAsked, 1);
    EXPECT_EQ(m_pCursors->CurrentCursor(), 34);
}

TEST_F(CursorRolloverTest, TheDesktopShapeIsAskedForThePlatformCursor)
{
    UseTool(M::kToolText, false);
    m_pCursors->Rollover(m_pAppCanvas->CanvasWidget(), nullptr, 1);
    // The manager keeps only the marker kCursorPlatform; which shape is meant is seen at the
    // desktop, which has to be visible for it.
    EXPECT_EQ(m_pCursors->CurrentCursor(), CCursorHost::kCursorPlatform);
    EXPECT_TRUE(m_App.IsSystemCursorVisible());
    EXPECT_EQ(Headless().CursorShape(), uint32_t(platform::kCursorArrow));
}

TEST_F(CursorRolloverTest, TheActiveTextLayerAnswersTheTextShapeOverItsWordsOnly)
{
    UseTool(M::kToolText, false);
    CLayerManager& layers = m_pAppCanvas->LayerManager();
    ASSERT_EQ(layers.AddNewLayer(1, 0, CLayerBase::kText, layers.LayerCount(), 0), kErrNone);
    auto* text = dynamic_cast<CTextLayer*>(layers.ActiveLayer());
    ASSERT_NE(text, nullptr);
    CRichText words;
    // The loop runs over a std::string because a plain literal would also yield its closing zero
    // as a character.
    for (char c : std::string("Words"))
        words.AddCharacter(uint16_t(c));
    words.ApplyFontSizeProperty(48.0f, 0, words.Length() - 1);
    ASSERT_EQ(text->SetText(words), kErrNone);
    text->SetPlacement(gCRPoint{0, 0}, 0);
    // Across the backdrop the shape is the text's over the words and the
    // arrow elsewhere.
    int over = 0, beside = 0;
    // A grid of 8 units stands in for all points of the backdrop. The letters are set at size 48,
    // large enough to catch some of its points.
    for (int y = 0; y < MainBackdrop().Height(); y += 8)
        for (int x = 0; x < MainBackdrop().Width(); x += 8) {
            gCPoint at{x, y};
            // Turns the point from the backdrop's coordinates into the desktop's, in place, before
            // the pointer is set there. The rollover gets no sample, so this pointer position is
            // what tells it where the words are.
            MainBackdrop().LocalToDesktop(at);
            m_App.SetCursorLoc(at);
            m_pCursors->Rollover(m_pAppCanvas->CanvasWidget(), nullptr, 1);
            ASSERT_EQ(m_pCursors->CurrentCursor(), CCursorHost::kCursorPlatform);
            const uint32_t shape = Headless().CursorShape();
            (shape == uint32_t(platform::kCursorText) ? over : beside) += 1;
            ASSERT_TRUE(shape == uint32_t(platform::kCursorText) || shape == uint32_t(platform::kCursorArrow)) << shape;
        }
    EXPECT_GT(over, 0);
    // Guards against an answer that gives the text shape too widely: the words cover less than
    // half of the points tried.
    EXPECT_GT(beside, over);
    layers.DeleteLayerNoUndo(layers.ActiveIndex());
}

TEST_F(CursorRolloverTest, PaletteWidgetsGetTheirCustomCursorLoadedOnlyWhenItChanges)
{
    CAnswering pane;
    CWidget palette;
    pane.m_pWidget = &palette;
    // Makes the palette the widget the rollover asks about, although the calls below pass null.
    // The palette is a local, so the backdrop must be told to forget it at the end.
    MainBackdrop().SetPaletteRollover(&palette);
    struct SCase {
        int32_t id;
        int32_t image; // the picture's id, -1 for the arrow
    } cases[] = {{-1, 54}, {3, 52}, {4, 53}, {5, 62}, {6, 60}, {7, 56}, {9, -1}};
    for (const SCase& c : cases) {
        // First the mapping from cursor id to picture id alone, then the whole way through a
        // rollover to what the desktop shows. Id 9 maps to -1, so no picture may be shown for it.
        EXPECT_EQ(M::CustomCursorImage(c.id), c.image);
        pane.m_nAnswer = c.id;
        m_pCursors->Rollover(nullptr, nullptr, 1);
        const platform::CursorPicture* picture = Headless().CursorPictureShown();
        EXPECT_EQ(picture != nullptr, c.image >= 0) << c.id;
        if (picture) {
            EXPECT_EQ(picture->hotX, picture->width / 2);
            EXPECT_EQ(picture->hotY, picture->height / 2);
        }
    }
    // The same id again changes nothing, even when the desktop's look did.
    pane.m_nAnswer = 3;
    // The loop ended with id 9, so this rollover is a real change to 3. The shape is then altered
    // behind the manager's back, and the second rollover must leave it alone.
    m_pCursors->Rollover(nullptr, nullptr, 1);
    Headless().SetCursorShape(platform::kCursorText);
    m_pCursors->Rollover(nullptr, nullptr, 1);
    EXPECT_EQ(Headless().CursorShape(), uint32_t(platform::kCursorText));
    MainBackdrop().SetPaletteRollover(nullptr);
}

TEST_F(CursorRolloverTest, OpacityIsHeldTo0To255AndGivenToThePreciseCursorsOnly)
{
    // Asked and kept values: -5 is raised to 0, 300 lowered to 255 and 128 stays. The setter
    // reports success for the held values too. Cursor 35 isn't a precise one and stays at 255.
    for (const auto& [asked, kept] : {std::pair{-5, 0}, std::pair{300, 255}, std::pair{128, 128}}) {
        EXPECT_EQ(m_pCursors->SetPreciseCursorOpacity(asked), kErrNone);
        EXPECT_EQ(m_pCursors->PreciseCursorOpacity(), kept);
        EXPECT_EQ(Stored(34)->Opacity(), uint32_t(kept));
        EXPECT_EQ(Stored(41)->Opacity(), uint32_t(kept));
        EXPECT_EQ(Stored(35)->Opacity(), 255u);
    }
}

TEST_F(CursorRolloverTest, TheSettingsAreWrittenInOrderAndReadBack)
{
    // The four values differ from one another, so two records written in exchanged order would be
    // noticed.
    m_pCursors->SetCursorStyle(2);
    m_pCursors->SetFadeToolCursor(0.75f);
    m_pCursors->SetMagnifyPreciseCursor(1);
    m_pCursors->SetPreciseCursorOpacity(90);
    gCMemFile records;
    ASSERT_EQ(m_pCursors->WritePersistencyData(&records), kErrNone);
    // Writing leaves the position behind the last record, so it must go back to the start before
    // reading, and again below after the loop has read everything.
    records.Rewind();
    // Each record is a 4-byte tag, an 8-byte length and a 4-byte value, 16 bytes in all. The fade
    // is stored as the bits of its float, 0x3F400000 for 0.75.
    const std::pair<uint32_t, int32_t> expected[] = {{M::kPrefCursorStyle, 2},
                                                     {M::kPrefFadeToolCursor, std::bit_cast<int32_t>(0.75f)},
                                                     {M::kPrefMagnifyPrecise, 1},
                                                     {M::kPrefPreciseOpacity, 90}};
    for (const auto& [tag, value] : expected) {
        int32_t readTag = 0, readValue = 0;
        long long length = 0;
        ASSERT_EQ(records.ReadInt32(readTag), kErrNone);
        ASSERT_EQ(records.ReadInt64(length), kErrNone);
        ASSERT_EQ(records.ReadInt32(readValue), kErrNone);
        EXPECT_EQ(uint32_t(readTag), tag);
        EXPECT_EQ(length, 4);
        EXPECT_EQ(readValue, value);
    }
    // Read back by a new manager from the preferences file.
    records.Rewind();
    ASSERT_EQ(m_App.Preferences()->SavePreferences(records), kErrNone);
    // A manager of its own rather than the one in use, which holds these values already and would
    // prove nothing.
    M fresh;
    fresh.ReadSettings(*m_App.Preferences());
    EXPECT_EQ(fresh.CursorStyle(), 2);
    EXPECT_EQ(fresh.FadeToolCursor(), 0.75f);
    EXPECT_EQ(fresh.MagnifyPreciseCursor(), 1);
    EXPECT_EQ(fresh.PreciseCursorOpacity(), 90);
}

} // namespace
