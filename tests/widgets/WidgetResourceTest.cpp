/*
 * Builds widgets from resource records and checks the result, or the reports when a record is
 * refused. CompiledResources turns source text into an open file; CreateFromRes and
 * CWidgetConstructor then find a record by name or id, and its child entries bring in further
 * records by name and type. A refused record gives a null widget and one or more alerts on the
 * headless desktop, whose detail lines Reports returns in order. Alerts pile up during a test, so
 * the table tests note the count before each case and look only at what came after.
 */
#include "WidgetTestKit.h"

#include "support/BuildRoot.h"

#include <clocale>
#include <fstream>
#include <sstream>

#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "widgets/CWidgetConstructor.h"

namespace {

class WidgetResourceTest : public WidgetFixture {};

// Everything a record can set, and the children, as text.
std::string Describe(CWidget* w)
{
    // Geometry is covered twice, as the finished rectangle and as the positioner values behind it,
    // so two trees that only happen to share a rectangle still differ in the text.
    const CWidget::SPositioner& p = w->Positioner();
    std::ostringstream s;
    s << w->ResourceName().Utf8() << "#" << w->ResourceID() << " " << RectText(w->Rect()) << " v" << w->Visible()
      << " a" << w->Active() << " f" << w->CanGetFocus() << " o" << w->Opacity() << " t" << w->OpaqueThreshold()
      << " b" << w->OpaqueBlit() << " p" << w->PropagateOpacity() << " s" << w->StayInParent() << " m" << std::hex
      << w->EventsHandled() << std::dec << " x" << p.m_rX << "," << p.m_fXFraction << p.m_fXFromRight
      << p.m_fXPlacesRight << p.m_fCentreH << " y" << p.m_rY << "," << p.m_fYFraction << p.m_fYFromBottom
      << p.m_fYPlacesBottom << p.m_fCentreV << " w" << p.m_rWidth << "," << p.m_fWidthFraction << p.m_fWidthLess
      << " h" << p.m_rHeight << "," << p.m_fHeightFraction << p.m_fHeightLess << " u";
    // A widget has eight user words, 0 to 7; index 8 is refused both by SetUserData and by a usrd
    // chunk.
    for (int i = 0; i < 8; ++i)
        s << w->GetUserData(i) << ",";
    s << " [";
    // Children are written from the front one backwards, so a wrong z-order shows up as a
    // difference too.
    for (int i = 0; i < w->ChildCount(); ++i)
        s << Describe(w->Child(i)) << ";";
    return s.str() + "]";
}

// Each chunk line is a code, a value type and a value, and a child line names another record and
// its type. Some values are there for their edge cases: usrd with an int of 7.9 is cut to 7, vsbl
// 2 leaves the label invisible, and yszr 2 means the parent's height less ysiz. The autt chunk has
// no counterpart in the tree built in code.
const char* const kPanelSource = R"(
vers 2
record wdgt 2000 "Panel"
  vsbl int 1
  focs int 0
  opac int 200
  opct int 1
  prop int 0
  sipr int 1
  xpos real 0.25
  xpsr int 1
  ypos real 10
  ypsd int 1
  ygrd int 1
  xsiz real 0.5
  xszr int 1
  ysiz real 40
  lbdn int 1
  msmv int 1
  timr int 0
  usrd text "3|real|0.5"
  usrd text "1|int|7.9"
  autt int 5
  child "Button" wdgt
  child "Label" wdgt
end
record wdgt 2001 "Button"
  vsbl int 1
  xcnt int 1
  xsiz real 20
  ysiz real 10
  ypos real 5
  kydn int 1
end
record wdgt 2002 "Label"
  vsbl int 2
  xpos real 2
  xsiz real 20
  yszr int 2
  ysiz real 4
end
)";

TEST_F(WidgetResourceTest, TreeFromARecordEqualsTheTreeBuiltInCode)
{
    CompiledResources res(kPanelSource);
    ASSERT_TRUE(res.Ok());
    CWidget fromRecord;
    Place(&fromRecord, 0, 0, 200, 100)->RecalcSizePosition(0);
    CWidget* panel = CWidget::CreateFromRes(S(u"Panel"), res.File(), nullptr, 1.0f);
    ASSERT_NE(panel, nullptr);
    // The panel's fractions and bottom edge can only be resolved here, when it gets a parent with
    // a size.
    fromRecord.AddChild(panel, 0);

    CWidget inCode;
    Place(&inCode, 0, 0, 200, 100)->RecalcSizePosition(0);
    auto* p = new CWidget;
    p->SetResourceName(S(u"Panel"));
    p->SetResourceID(2000);
    p->SetVisibility(1, 0);
    p->SetCanGetFocus(0);
    p->SetOpacity(200, 0);
    p->SetOpaqueThreshold(1);
    p->SetPropagateOpacity(0, 0);
    p->SetStayInParent(1);
    CWidget::SPositioner& pos = p->Positioner();
    pos.m_rX = 0.25f, pos.m_fXFraction = 1, pos.m_rY = 10, pos.m_fYFromBottom = 1, pos.m_fYPlacesBottom = 1;
    pos.m_rWidth = 0.5f, pos.m_fWidthFraction = 1, pos.m_rHeight = 40;
    // These two bits stand for the record's lbdn and msmv chunks together; the default bit 0x80
    // stays set in both trees.
    p->EnableEvent(0x18, 0);
    // The bit pattern of the float 0.5: a real in a usrd chunk is stored as its bits, not
    // converted to a whole number.
    uint32_t half = 0x3F000000;
    p->SetUserData(3, half);
    p->SetUserData(1, 7);
    auto* button = Place(new CWidget, 0, 5, 20, 10);
    button->SetResourceName(S(u"Button"));
    button->SetResourceID(2001);
    button->Positioner().m_fCentreH = 1;
    button->EnableEvent(0x1, 0);
    auto* label = Place(new CWidget, 2, 0, 20, 4);
    // Must follow Place, which makes the widget visible.
    label->SetVisibility(0, 0);
    label->SetResourceName(S(u"Label"));
    label->SetResourceID(2002);
    label->Positioner().m_fHeightLess = 1;
    // Added in the order the record lists them, because each new child goes in front and the order
    // is part of the comparison.
    p->AddChild(button, 0);
    p->AddChild(label, 0);
    inCode.AddChild(p, 0);

    EXPECT_EQ(Describe(panel), Describe(p));
    // Left is 200 * 0.25 = 50 and the width 200 * 0.5 = 100. The bottom edge is 10 above 100, at
    // 90, and the height of 40 puts the top at 50.
    EXPECT_EQ(RectText(panel->Rect()), "50,50,150,90");
    EXPECT_EQ(panel->Child(0)->ResourceName().Utf8(), "Label") << "the last child listed ends up in front";
    // A width of 20 centred in the panel's 100 starts at (100 - 20) / 2 = 40.
    EXPECT_EQ(RectText(panel->Child(1)->Rect()), "40,5,60,15");
    // The height is the panel's 40 less 4.
    EXPECT_EQ(RectText(panel->Child(0)->Rect()), "2,0,22,36");
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

// One record per case: what it makes of the widget, or what it reports.
TEST_F(WidgetResourceTest, ChunkEdgeCases)
{
    struct Case {
        const char* chunks;
        std::string (*look)(CWidget* w); // null: the record must fail
        const char* seen;
        std::vector<std::string> reports;
    };
    const auto visible = [](CWidget* w) { return std::to_string(w->Visible()); };
    const auto widthFlags = [](CWidget* w) {
        return std::to_string(w->Positioner().m_fWidthLess) + std::to_string(w->Positioner().m_fWidthFraction);
    };
    // Shown as a signed number so that a negative value reads as -25.
    const auto word3 = [](CWidget* w) { return std::to_string(int64_t(w->GetUserData(3))); };
    const auto mask = [](CWidget* w) { return std::to_string(w->EventsHandled()); };
    const auto opacity = [](CWidget* w) { return std::to_string(w->Opacity()); };
    const auto built = [](CWidget*) { return std::string("built"); };
    // The general report that follows the specific one whenever a chunk is refused.
    const std::string parse = "Error parsing widget data chunk type.";
    // Repeated chunks do not all behave alike: xszr 0 leaves the flag set by an earlier xszr 2,
    // while lbdn 0 takes its event out again and leaves the default mask of 128. The number
    // 1056964608 is 0x3F000000, the bits of 0.5. An opacity of 900 is limited to 255, and ttrg is
    // accepted without a value while opac and xsiz are not.
    const Case cases[] = {
        {"vsbl int 2", visible, "0", {}},
        {"xszr int 2\n xszr int 0", widthFlags, "10", {}},
        {"usrd text \"3|real|0.5\"", word3, "1056964608", {}},
        {"usrd text \"3|int|7.9\"", word3, "7", {}},
        {"usrd text \"3|int|-2.5e1\"", word3, "-25", {}},
        {"usrd text \"8|int|1\"", nullptr, "", {"Widget usrd index too high.", parse}},
        {"usrd text \"3|text|1\"", nullptr, "", {"Widget usrd.", parse}},
        {"usrd text \"3int\"", nullptr, "", {"Widget usrd.", parse}},
        {"abcd int 1", nullptr, "", {"Unrecognised chunk in widget: abcd", parse}},
        {"opac", nullptr, "", {"Widget opac.", parse}},
        {"xsiz", nullptr, "", {"Widget xszp.", parse}},
        {"ttrg", built, "built", {}},
        {"lbdn int 1\n lbdn int 0", mask, "128", {}},
        {"opac int 900", opacity, "255", {}},
    };
    for (const Case& c : cases) {
        const std::string source = "record wdgt 1 \"W\"\n " + std::string(c.chunks) + "\nend\n";
        CompiledResources res(source);
        ASSERT_TRUE(res.Ok()) << source;
        const size_t before = m_pDesktop->Alerts().size();
        std::unique_ptr<CWidget> w(CWidget::CreateFromRes(1, res.File(), nullptr, 1.0f));
        EXPECT_EQ(w != nullptr, c.look != nullptr) << c.chunks;
        if (w && c.look) {
            EXPECT_EQ(c.look(w.get()), c.seen) << c.chunks;
        }
        const std::vector<std::string> all = Reports();
        // Compares the whole list, so an extra report fails a case just as a missing one does, and
        // successful cases must report nothing.
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), c.reports) << c.chunks;
    }
}

TEST_F(WidgetResourceTest, NumbersReadTheSameInAnyLocale)
{
    const char* comma = nullptr;
    // Locale names differ between systems, so several spellings are tried. A failed setlocale
    // changes nothing, which means the skip below leaves the locale as it was.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Compiling and loading both run under the comma locale, because each could misread 0.5 or 1.5
    // by stopping at the point.
    CompiledResources res("record wdgt 1 \"W\"\n usrd text \"0|real|0.5\"\n xpos real 1.5\nend\n");
    std::unique_ptr<CWidget> w(CWidget::CreateFromRes(1, res.File(), nullptr, 1.0f));
    // Put back before the assertions: a failing ASSERT leaves the test at once and would pass the
    // comma locale on to later tests.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetUserData(0), 0x3F000000u);
    EXPECT_EQ(w->Positioner().m_rX, 1.5f);
}

// A test class for a code whose class lives in a higher layer (the text editor).
class FakeEditWidget : public CWidget {
public:
    // Lets the test tell this class from a plain widget in the finished tree.
    uint32_t TypeID() const override { return gFourCC("tewg"); }
    // Has the signature that RegisterClass expects. NewFromRes does the loading and only needs to
    // know which class to create.
    static CWidget* Make(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
    {
        return NewFromRes<FakeEditWidget>(name, file, index, scale);
    }
};

TEST_F(WidgetResourceTest, HierarchyFollowsTheRecordAndRegisteredClasses)
{
    CompiledResources res(R"(
record wdgt 1 "Parent"
  child "A" wdgt
  child "B" tewg
end
record wdgt 2 "A"
  vsbl int 1
end
record tewg 3 "B"
  vsbl int 1
end
)");
    std::unique_ptr<CWidget> parent(CWidget::CreateFromRes(S(u"Parent"), res.File(), nullptr, 2.0f));
    // One child that cannot be built fails the whole tree, even though A's record is good.
    EXPECT_EQ(parent, nullptr) << "the text editor's class is not linked in";
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Widget Constructor txedwidget create failed.", "B",
                                                   "Error constructing widget hierarchy."}));
    ASSERT_EQ(CWidgetConstructor::RegisterClass(gFourCC("tewg"), FakeEditWidget::Make, nullptr), 0);
    parent.reset(CWidget::CreateFromRes(S(u"Parent"), res.File(), nullptr, 2.0f));
    // Taken out before the assertions, which may end the test early; the fixture's TearDown does
    // not undo a registration.
    CWidgetConstructor::RegisterClass(gFourCC("tewg"), nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(parent->Child(0)->TypeID(), gFourCC("tewg")) << "B, listed last, in front";
    EXPECT_EQ(parent->Child(1)->ResourceName().Utf8(), "A");
    // The scale given for the parent is handed on to the children built from their own records.
    EXPECT_EQ(parent->Child(1)->UIScale(), 2.0f);
    EXPECT_EQ(CWidgetConstructor::RegisterClass(gFourCC("abcd"), nullptr, nullptr), kErrBadParam);
}

TEST_F(WidgetResourceTest, BadChildrenAndLoopsAreReported)
{
    CompiledResources res(R"(
record wdgt 1 "Odd"
  child "X" xxxx
end
record wdgt 2 "Loop"
  child "Loop" wdgt
end
)");
    EXPECT_EQ(CWidget::CreateFromRes(S(u"Odd"), res.File(), nullptr, 1.0f), nullptr);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Unrecognised type in widget constructor.", "X",
                                                   "Error constructing widget hierarchy."}));
    // Reports cuts off the first line of each alert, so the error text is looked up in the raw
    // message. Searching backwards from position 0 can only match at the start, which makes this a
    // prefix test.
    EXPECT_EQ(m_pDesktop->Alerts()[1].message.rfind(ErrorText(kErrCreateObject), 0), 0u);
    EXPECT_EQ(CWidget::CreateFromRes(S(u"Loop"), res.File(), nullptr, 1.0f), nullptr) << "a record naming itself ends";
    // Reports 0 to 2 came from the first record, so index 3 is the first one the loop caused.
    EXPECT_EQ(Reports()[3], "Widget hierarchy too deep.");
}

TEST_F(WidgetResourceTest, DamagedBlocksAreRefusedBeforeAllocating)
{
    struct Case {
        std::string bytes;
        const char* report;
    };
    // A block starts with its length as a 4-byte integer in the machine's own byte order.
    const auto count = [](int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); };
    // The cases fail at successive stages: a negative length, a length of 1 << 30 with no data
    // behind it, an empty block, two bytes where a four-character chunk type should start, and a
    // file without even the length.
    const Case cases[] = {
        {count(-4), "Error setting widget memfile size"},
        {count(1 << 30), "Error reading widget data block."},
        {count(0), "Error rewinding widget data block."},
        {count(2) + "ab", "Error reading widget data chunk type."},
        {"", "Error reading widget data block size."},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string path = WriteScratchFile(folder, c.bytes);
        CompiledResources res("raw wdgt 1 \"W\" file=" + path + "\n");
        ASSERT_TRUE(res.Ok());
        const size_t before = m_pDesktop->Alerts().size();
        EXPECT_EQ(CWidget::CreateFromRes(1, res.File(), nullptr, 1.0f), nullptr) << c.report;
        // An ASSERT, because the next line indexes the list at this position.
        ASSERT_GT(m_pDesktop->Alerts().size(), before);
        EXPECT_EQ(Reports()[before], c.report);
    }
}

TEST_F(WidgetResourceTest, ConstructorByNameIDAndRecordName)
{
    CompiledResources res(kPanelSource);
    CWidget parent;
    Place(&parent, 0, 0, 100, 100)->RecalcSizePosition(0);
    // Given a parent, Construct also adds the widget to it, which is why the button already has
    // its centred rectangle: (100 - 20) / 2 = 40.
    CWidget* button = CWidgetConstructor::Construct(2001, gFourCC("wdgt"), &parent, res.File(), 1.0f);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(parent.Child(0), button);
    EXPECT_EQ(RectText(button->Rect()), "40,5,60,15");
    EXPECT_EQ(CWidgetConstructor::Construct(S(u""), gFourCC("wdgt"), &parent, res.File(), 1.0f), nullptr);
    EXPECT_EQ(Reports().back(), "No res name in widget constructor.");
    // This way in takes neither a type nor a parent, so the caller owns the widget. A name without
    // a record gives null.
    std::unique_ptr<CWidget> label(CWidgetConstructor::ConstructFromName(S(u"Label"), res.File(), 1.0f));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->ResourceID(), 2002u);
    EXPECT_EQ(CWidgetConstructor::ConstructFromName(S(u"Nothing"), res.File(), 1.0f), nullptr);
}

TEST_F(WidgetResourceTest, ProgramsMainBackdropRecord)
{
    gCFile file;
    gCString path;
    // Reads the resource file from the build folder, so that file has to be built before this test
    // can pass.
    path.CopyStringUtf8(std::string(PICTOVA_BUILD_ROOT) + "/Resources/system.trf");
    ASSERT_EQ(file.Open(path, kOpenReadOnly), 0);
    std::unique_ptr<CBackdrop> backdrop(CBackdrop::CreateFromRes(S(u"Main backdrop"), &file, nullptr, 1.0f));
    ASSERT_NE(backdrop, nullptr);
    // The places the painting's panes attach to.
    for (uint32_t id : {5u, 100912u, 100913u})
        EXPECT_NE(backdrop->FindByID(id), nullptr) << id;
}

} // namespace
