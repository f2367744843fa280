/*
 * Tests file references, which pair a path text with a four-character type code, and relative
 * references, which keep a text without its root and join the two when asked. Setters return 0 on
 * success, and a refused name leaves the text unchanged. Relative references depend on roots set
 * through the fixture, so the same object can resolve to different files over time. Only the last
 * test creates a file; the others compare text and codes.
 */
#include "PathTestSupport.h"
#include "base/gCFRef.h"
#include "base/gCFRelative.h"
#include "base/gCFTypeList.h"
#include "base/gCFolderRef.h"
#include <gtest/gtest.h>

namespace {

TEST(FileRefTest, InvalidReferenceAnswersEmpty)
{
    gCFRef ref;
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(ref.FileType(), gFourCC("????"));
    EXPECT_EQ(ref.SetName(Str(u"q")), kErrInvalidObject);
    EXPECT_EQ(ref.SetType(Str(u".png"), 1, gFourCC("????")), kErrInvalidObject);
    EXPECT_EQ(ref.TrevikReadType(), 0);
    EXPECT_EQ(ref.Exists(), 0);
    EXPECT_EQ(ref.Create(), kErrNotImplemented);
}

TEST(FileRefTest, ComponentSetters)
{
    struct Case { int which; const char16_t* value; int result; const char* text; };
    // SetName swaps the part between the last slash and the extension, so p.ptg becomes q.ptg.
    // SetPath swaps the folder, and SetVolume puts its text in front. An empty name and one that
    // climbs out of the folder are refused.
    const Case cases[] = {
        {0, u"q", 0, "/Users/me/q.ptg"},
        {1, u"/Other/", 0, "/Other/p.ptg"},
        {2, u"Disk", 0, "Disk/Users/me/p.ptg"},
        {0, u"", kErrBadParam, "/Users/me/p.ptg"},
        {0, u"../../etc/q", kErrBadParam, "/Users/me/p.ptg"},
    };
    for (const Case& c : cases) {
        gCFRef ref(Str(u"/Users/me/p.ptg"));
        const gCString value = Str(c.value);
        const int result = c.which == 0 ? ref.SetName(value) : c.which == 1 ? ref.SetPath(value) : ref.SetVolume(value);
        EXPECT_EQ(result, c.result) << Str(c.value).Utf8();
        EXPECT_EQ(ref.Reference().Utf8(), c.text);
    }
}

TEST(FileRefTest, SetTypeFromSuffix)
{
    gCFRef ref(Str(u"/a/p"));
    // The second argument says whether a missing extension may be added. With 0 the text stays
    // /a/p, yet the type code still follows the suffix.
    EXPECT_EQ(ref.SetType(Str(u".psd"), 0, gFourCC("????")), 0);
    EXPECT_EQ(ref.Reference().Utf8(), "/a/p");
    EXPECT_EQ(ref.FileType(), gFourCC("8BPS"));
    EXPECT_EQ(ref.SetType(Str(u".psd"), 1, gFourCC("????")), 0);
    EXPECT_EQ(ref.Reference().Utf8(), "/a/p.psd");
    // An extension that is already there is replaced even with 0, the dot may be left out, and an
    // explicit code is stored as given.
    EXPECT_EQ(ref.SetType(Str(u"txt"), 0, gFourCC("ABCD")), 0);
    EXPECT_EQ(ref.Reference().Utf8(), "/a/p.txt");
    EXPECT_EQ(ref.FileType(), gFourCC("ABCD"));
    EXPECT_EQ(ref.SetType(Str(u""), 1, 0), kErrBadParam);
}

TEST(FileRefTest, SetTypeFromFrameworkType)
{
    gCFRef plain(Str(u"/a/p"));
    EXPECT_EQ(plain.SetType(eFTPainting, 1, gCString(), 0), 0);
    EXPECT_EQ(plain.Reference().Utf8(), "/a/p.ptg");
    EXPECT_EQ(plain.FileType(), gFourCC("PVTG"));

    gCFRef capitals(Str(u"/a/p.PTG"));
    // Extensions are compared without regard to case, so PTG counts as correct and is not
    // rewritten.
    EXPECT_EQ(capitals.SetType(eFTPainting, 1, gCString(), 0), 0);
    EXPECT_EQ(capitals.Reference().Utf8(), "/a/p.PTG");

    gCFRef noAdd(Str(u"/a/p"));
    EXPECT_EQ(noAdd.SetType(eFTPainting, 0, gCString(), 0), 0);
    EXPECT_EQ(noAdd.Reference().Utf8(), "/a/p");

    // A type without a suffix of its own removes the extension; types past
    // the table count as "no type".
    gCFRef unknown(Str(u"/a/p.ptg"));
    EXPECT_EQ(unknown.SetType(eFileType(400), 0, gCString(), 0), 0);
    EXPECT_EQ(unknown.Reference().Utf8(), "/a/p");
    EXPECT_EQ(unknown.FileType(), gFourCC("????"));
}

TEST(FileRefTest, TypeByExtensionOrCode)
{
    EXPECT_EQ(gCFRef(Str(u"/a/p.ptg")).TrevikWriteType(), eFTPainting);
    EXPECT_EQ(gCFRef(Str(u"/a/p.TXT")).TrevikReadType(), eFTText);
    gCFRef bare(Str(u"/a/p"));
    // With neither an extension nor a code there is no type; the code set next then decides.
    EXPECT_EQ(bare.TrevikReadType(), 0);
    bare.SetFileType(gFourCC("TRES"));
    EXPECT_EQ(bare.TrevikReadType(), eFTTrevikResFile);
}

TEST(FileRefTest, EqualityIsExactOnLinux)
{
    // Linux names differ by case, so references that differ only by case
    // name different files.
    EXPECT_FALSE(gCFRef(Str(u"/Users/Me/A.ptg")) == gCFRef(Str(u"/users/me/a.PTG")));
    // A doubled slash is not collapsed before comparing, so the two texts differ.
    EXPECT_FALSE(gCFRef(Str(u"/Users/me/A.ptg")) == gCFRef(Str(u"/Users//me/A.ptg")));
    EXPECT_TRUE(gCFRef(Str(u"/Users/me/A.ptg")) == gCFRef(Str(u"/Users/me/A.ptg")));
    EXPECT_TRUE(gCFRef() == gCFRef());
    // A plain reference keeps colons and backslashes as given; the relative kind tested below
    // turns them into slashes.
    gCFRef copy(Str(u"Disk:Folder\\File"));
    copy.SetFileType(gFourCC("PVTG"));
    gCFRef other;
    other = copy;
    EXPECT_EQ(other.Reference().Utf8(), "Disk:Folder\\File");
    EXPECT_EQ(other.FileType(), gFourCC("PVTG"));
}

TEST(FileRefTest, WithinFolder)
{
    const gCFRef file(Str(u"/x/y/z.ptg"));
    EXPECT_TRUE(file.IsWithinFolder(gCFolderRef(Str(u"/x/"))));
    EXPECT_FALSE(file.IsWithinFolder(gCFolderRef(Str(u"/X/"))));
    // An empty folder reference counts as containing the file, while a folder is not within
    // itself.
    EXPECT_TRUE(file.IsWithinFolder(gCFolderRef()));
    EXPECT_FALSE(gCFRef(Str(u"/a/")).IsWithinFolder(gCFolderRef(Str(u"/a/"))));
    EXPECT_EQ(file.ReferenceWithinFolder(gCFolderRef(Str(u"/x/"))).Utf8(), "y/z.ptg");
    EXPECT_EQ(file.ReferenceWithinFolder(gCFolderRef(Str(u"/x/y/z.ptg"))).Utf8(), "");

    gCFolderRef parent;
    EXPECT_EQ(file.GetParentDirectory(parent), 0);
    EXPECT_EQ(parent.Reference().Utf8(), "/x/y/");
}

class RelativeRefTest : public ::testing::Test {
protected:
    // Selector 0 picks the first root and selector 1 the second.
    void SetUp() override { m_App.SetRoots(u"/Applications/Example.app/Contents/", u"/Applications/"); }
    TestServices m_App;
};

TEST_F(RelativeRefTest, BothSeparatorsStoreTheSameText)
{
    const gCFRelative colons(Str(u"Resources:Languages:ImmutableStrings.tsf"), 0);
    const gCFRelative backslashes(Str(u"Resources\\Languages\\ImmutableStrings.tsf"), 0);
    EXPECT_EQ(colons.RelativeText().Utf8(), "Resources/Languages/ImmutableStrings.tsf");
    EXPECT_EQ(backslashes.RelativeText().Utf8(), colons.RelativeText().Utf8());
    EXPECT_EQ(colons.PathType(), gCBasePath::ePathRelative);
}

TEST_F(RelativeRefTest, ResolvesAgainstTheCurrentRoot)
{
    const char* expected = "/Applications/Example.app/Contents/Resources/default.prs";
    EXPECT_EQ(gCFRelative(Str(u"Resources/default.prs"), 0).Reference().Utf8(), expected);
    // A leading slash does not make the text absolute; the root still goes in front, with a single
    // slash between.
    EXPECT_EQ(gCFRelative(Str(u"/Resources/default.prs"), 0).Reference().Utf8(), expected);
    EXPECT_EQ(gCFRelative(Str(u"x.ptg"), 1).Reference().Utf8(), "/Applications/x.ptg");

    gCFRelative rel(Str(u"Resources/default.prs"), 0);
    EXPECT_EQ(rel.FileName().Utf8(), "default");
    // The root changes after rel was built, and its result follows, so the joined path must not be
    // cached. This root lacks a closing slash, which the join supplies.
    m_App.SetRoots(u"/opt/pictova", u"");
    EXPECT_EQ(rel.Reference().Utf8(), "/opt/pictova/Resources/default.prs");
    EXPECT_EQ(gCFRelative(Str(u"a"), 1).Reference().Utf8(), "a");
    EXPECT_EQ(gCFRelative().Reference().Utf8(), "");
}

TEST_F(RelativeRefTest, NamesThatLeaveTheRootAreRefused)
{
    // The first step up returns from Resources to the root and the second would leave it.
    const gCFRelative escaping(Str(u"Resources:..:..:secret"), 0);
    EXPECT_FALSE(escaping.IsValid());
    EXPECT_EQ(escaping.Reference().Utf8(), "");

    gCFRelative rel(Str(u"a.prs"), 0);
    EXPECT_EQ(rel.SetReference(Str(u"..\\x")), kErrBadParam);
    EXPECT_EQ(rel.RelativeText().Utf8(), "a.prs");
}

TEST_F(RelativeRefTest, ComponentSettersKeepTheTextRelative)
{
    gCFRelative rel(Str(u"Resources/default.prs"), 0);
    EXPECT_EQ(rel.SetName(Str(u"other")), 0);
    EXPECT_EQ(rel.RelativeText().Utf8(), "Resources/other.prs");
    EXPECT_EQ(rel.SetType(eFTPainting, 1, gCString(), 0), 0);
    EXPECT_EQ(rel.RelativeText().Utf8(), "Resources/other.ptg");
    EXPECT_EQ(rel.SetVolume(Str(u"Elsewhere")), kErrBadParam);
    EXPECT_EQ(rel.RelativeText().Utf8(), "Resources/other.ptg");
}

TEST_F(RelativeRefTest, RelativeFromAbsolute)
{
    gCFRef file(Str(u"/Applications/Example.app/Contents/Resources/x.ptg"));
    file.SetFileType(gFourCC("PVTG"));
    gCFRelative rel;
    EXPECT_EQ(file.SetRelativeRef(rel, 0), 0);
    EXPECT_EQ(rel.RelativeText().Utf8(), "Resources/x.ptg");
    EXPECT_EQ(rel.FileType(), gFourCC("PVTG"));
    EXPECT_EQ(rel.Reference().Utf8(), file.Reference().Utf8());

    // Text and selector both differ from what a successful call would store, so either being
    // overwritten shows. The second path fails because its first folder differs from the root by
    // case.
    gCFRelative untouched(Str(u"keep"), 1);
    EXPECT_EQ(gCFRef(Str(u"/Users/me/x.ptg")).SetRelativeRef(untouched, 0), kErrGeneric);
    EXPECT_EQ(gCFRef(Str(u"/applications/Example.app/Contents/x.ptg")).SetRelativeRef(untouched, 0), kErrGeneric);
    EXPECT_EQ(untouched.RelativeText().Utf8(), "keep");
    EXPECT_EQ(untouched.RootSelector(), 1);
}

TEST(FileRefFilesTest, ExistenceSizeAndSpec)
{
    ScratchFolder scratch;
    scratch.Touch("a.ptg");
    const gCFRef present(Str(scratch / "a.ptg"));
    const gCFRef missing(Str(scratch / "b.ptg"));
    EXPECT_EQ(present.Exists(), 1);
    EXPECT_EQ(missing.Exists(), 0);
    EXPECT_EQ(present.GetSize(), 1u);
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(present.FileSpecReference().Utf8(), scratch / "a.ptg");
    // For a missing file the result is its folder, ending in a slash.
    EXPECT_EQ(missing.FileSpecReference().Utf8(), scratch / "");
}

} // namespace
