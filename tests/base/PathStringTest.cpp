/*
 * Feeds fixed texts through the path functions and compares the results as UTF-8. The first test
 * takes a text apart through a file reference, the second uses the free functions that split, join
 * and trim paths, and the later ones split into components, refuse names that climb with .. and
 * add or remove a root. Tables keep input and expected output side by side, so a new case is
 * usually one more row.
 */
#include "PathTestSupport.h"
#include "base/gCArray.h"
#include "base/gCFRef.h"
#include "base/gPathString.h"
#include <gtest/gtest.h>

namespace {

// The worked examples: what a file reference makes of its text.
TEST(PathStringTest, FileReferenceAccessors)
{
    // In each row full equals name followed by suffix, so a new row has to keep that sum.
    struct Case { const char16_t* text; const char* path; const char* volume; const char* name; const char* suffix; const char* full; };
    // A colon or backslash turns into one slash in the path, hence C//dir/ with two. The name is
    // cut at slashes and backslashes but not at colons, so the Disk row keeps its folders in the
    // name. A dot that leads or ends the name starts no suffix.
    const Case cases[] = {
        {u"/Users/me/p.ptg", "/Users/me/", "/", "p", ".ptg", "p.ptg"},
        {u"/Users/me/", "/Users/me/", "/", "me", "", "me"},
        {u"Disk:Folder:p.ptg", "Disk/Folder/", "Disk", "Disk:Folder:p", ".ptg", "Disk:Folder:p.ptg"},
        {u"/a/p.tar.gz", "/a/", "/", "p.tar", ".gz", "p.tar.gz"},
        {u"/a/p", "/a/", "/", "p", "", "p"},
        {u"/a/.hidden", "/a/", "/", ".hidden", "", ".hidden"},
        {u"/a/p.", "/a/", "/", "p.", "", "p."},
        {u"C:\\dir\\x.txt", "C//dir/", "C", "x", ".txt", "x.txt"},
        {u"Resources/default.prs", "Resources/", "Resources", "default", ".prs", "default.prs"},
        {u"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.text).Utf8());
        const gCFRef ref(Str(c.text));
        EXPECT_EQ(ref.Path().Utf8(), c.path);
        EXPECT_EQ(ref.Volume().Utf8(), c.volume);
        EXPECT_EQ(ref.FileName().Utf8(), c.name);
        EXPECT_EQ(ref.Suffix().Utf8(), c.suffix);
        EXPECT_EQ(ref.TypeString().Utf8(), c.suffix);
        EXPECT_EQ(ref.FullName().Utf8(), c.full);
    }
}

TEST(PathStringTest, Helpers)
{
    // The volume is cut from the front of the path: /Users/me/ loses its slash, while Disk/Folder/
    // loses Disk and keeps the slash after it. The first two rows of joins put these same pieces
    // together again.
    EXPECT_EQ(PathFromStringNoVolume(Str(u"/Users/me/p.ptg")).Utf8(), "Users/me/");
    EXPECT_EQ(PathFromStringNoVolume(Str(u"Disk:Folder:p.ptg")).Utf8(), "/Folder/");
    EXPECT_EQ(PathFromStringNoVolume(Str(u"p")).Utf8(), "");
    EXPECT_EQ(PathFromString(Str(u"")).Utf8(), "");
    EXPECT_EQ(NameFromStringWithExtension(Str(u"/a/b/")).Utf8(), "b");

    struct Join { const char16_t* v; const char16_t* f; const char16_t* n; const char16_t* e; const char* result; };
    // One dot stands before the extension whether the name, the extension or neither brings it. An
    // empty volume and folder still give a leading slash.
    const Join joins[] = {
        {u"/", u"Users/me/", u"p", u".ptg", "/Users/me/p.ptg"},
        {u"Disk", u"/Folder/", u"p", u"ptg", "Disk/Folder/p.ptg"},
        {u"", u"", u"p", u"txt", "/p.txt"},
        {u"/", u"a/", u"p.", u"ptg", "/a/p.ptg"},
    };
    for (const Join& j : joins)
        EXPECT_EQ(MakeMacPathFromComponents(Str(j.v), Str(j.f), Str(j.n), Str(j.e)).Utf8(), j.result);

    struct Remove { const char16_t* text; const char* result; };
    // A closing slash does not count as a component, so /a/b/ loses b just as /a/b does. The root
    // remains itself.
    const Remove removes[] = {{u"/a/b", "/a"}, {u"/a", "/"}, {u"/", "/"}, {u"a", ""}, {u"/a/b/", "/a"}, {u"", ""}};
    for (const Remove& r : removes)
        EXPECT_EQ(RemoveLastComponentFromPath(Str(r.text)).Utf8(), r.result) << Str(r.text).Utf8();

    EXPECT_EQ(AddComponentToPath(Str(u"c"), Str(u"/a/")).Utf8(), "/a/c");
    EXPECT_EQ(AddComponentToPath(Str(u"c"), Str(u"/a")).Utf8(), "/a/c");
    EXPECT_EQ(AddComponentToPath(Str(u"c"), Str(u"")).Utf8(), "c");
    EXPECT_EQ(AddComponentToPath(Str(u""), Str(u"/a")).Utf8(), "/a");
}

TEST(PathStringTest, ComponentsAppendToTheArray)
{
    gCArray<gCString> parts;
    parts.Add(Str(u"first"));
    // The leading and the closing slash each become a part, the doubled one in the middle adds
    // none: four parts after the one already there.
    ASSERT_EQ(PathComponentsFromString(Str(u"/a//b/"), &parts), 0);
    ASSERT_EQ(parts.GetSize(), 5);
    const char* expected[] = {"first", "/", "a", "b", "/"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(parts[i].Utf8(), expected[i]);
    // Colon and backslash separate too, so Disk, F and x bring the count from 5 to 8.
    EXPECT_EQ(PathComponentsFromString(Str(u"Disk:F\\x"), &parts), 0);
    EXPECT_EQ(parts.GetSize(), 8);
    EXPECT_EQ(PathComponentsFromString(Str(u""), &parts), 0);
    EXPECT_EQ(parts.GetSize(), 8);
    EXPECT_EQ(PathComponentsFromString(Str(u"/a"), nullptr), kErrBadParam);
}

TEST(PathStringTest, RelativeNamesThatWouldLeaveTheirFolderAreRefused)
{
    // The zero is put in afterwards because a literal would end at it.
    gCString withNul = Str(u"ab");
    withNul.Replace('b', 0);
    // A .. component is refused wherever it stands, even in a/.., which only leads back to the
    // start.
    const char16_t* refused[] = {u"..", u"../x", u"a/../../x", u"a/..", u"/.."};
    for (const char16_t* name : refused)
        EXPECT_EQ(gCheckRelativeName(Str(name)), kErrBadParam) << Str(name).Utf8();
    EXPECT_EQ(gCheckRelativeName(withNul), kErrBadParam);
    const char16_t* accepted[] = {u"", u"a", u"...", u"a..b/c", u"/Resources/x", u"./a", u"..a"};
    for (const char16_t* name : accepted)
        EXPECT_EQ(gCheckRelativeName(Str(name)), kErrNone) << Str(name).Utf8();
}

TEST(PathStringTest, JoiningARootPutsOneSlashBetween)
{
    EXPECT_EQ(gJoinRootAndRelative(Str(u"/r/"), Str(u"x")).Utf8(), "/r/x");
    EXPECT_EQ(gJoinRootAndRelative(Str(u"/r/"), Str(u"/x")).Utf8(), "/r/x");
    EXPECT_EQ(gJoinRootAndRelative(Str(u"/r"), Str(u"x")).Utf8(), "/r/x");
    EXPECT_EQ(gJoinRootAndRelative(Str(u"/r"), Str(u"/x")).Utf8(), "/r/x");
    EXPECT_EQ(gJoinRootAndRelative(Str(u""), Str(u"x")).Utf8(), "x");

    gCString rest;
    EXPECT_EQ(gTextBelowRoot(Str(u"/r/a/b"), Str(u"/r/"), rest), 0);
    EXPECT_EQ(rest.Utf8(), "a/b");
    // The root must match whole components, so /r is no root of /rx, and case counts. A failure
    // leaves rest as the earlier success set it.
    EXPECT_EQ(gTextBelowRoot(Str(u"/rx/a"), Str(u"/r"), rest), kErrGeneric);
    EXPECT_EQ(gTextBelowRoot(Str(u"/R/a"), Str(u"/r/"), rest), kErrGeneric);
    EXPECT_EQ(rest.Utf8(), "a/b");
}

} // namespace
