/*
 * Checks that folder, file and volume references turn text into paths, join names to them, refuse
 * names that climb out, and act correctly on disk. Most tests work on text alone: they build a
 * reference, apply one operation and compare the stored UTF-8 text or the error code, often
 * checking as well that a failed call left its object or its output in a known state. The tests
 * that touch the disk work in temporary scratch folders and add files there before the call under
 * test.
 */
#include <memory>
#include <sys/stat.h>

#include "PathTestSupport.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCVolumeRef.h"
#include "platform/PlatformFiles.h"
#include <gtest/gtest.h>

namespace {

std::string FolderText(const gCFolderRef& folder)
{
    return folder.Reference().Utf8();
}

TEST(FolderRefTest, FolderForm)
{
    struct Case { const char16_t* text; const char* stored; };
    // SetReference turns ":" and "\" into "/" and ends the text with a separator, so "Disk:Folder"
    // is stored as "Disk/Folder/". Empty text becomes the root.
    const Case cases[] = {{u"Disk:Folder", "Disk/Folder/"}, {u"/a/b/", "/a/b/"}, {u"", "/"}, {u"a\\b", "a/b/"}};
    for (const Case& c : cases) {
        gCFolderRef folder;
        EXPECT_EQ(folder.SetReference(Str(c.text)), 0);
        EXPECT_EQ(FolderText(folder), c.stored);
    }
    // The constructor keeps the text as given and adds no final "/", so code that joins or
    // compares must cope with both forms.
    EXPECT_EQ(FolderText(gCFolderRef(Str(u"/a/b"))), "/a/b");
}

TEST(FolderRefTest, Navigation)
{
    const gCFolderRef constructed(Str(u"/a/b"));
    // A folder made from a text without its final "/" still joins at a
    // separator: "c" under "/a/b" is never "/a/bc".
    std::unique_ptr<gCFolderRef> child(constructed.GetChildFolder(Str(u"c")));
    EXPECT_EQ(FolderText(*child), "/a/b/c/");
    gCFolderRef set;
    set.SetFolderReference(Str(u"/a/b"));
    child.reset(set.GetChildFolder(Str(u"c")));
    EXPECT_EQ(FolderText(*child), "/a/b/c/");
    // An empty folder has no children: the result is null, not a path under the root.
    EXPECT_EQ(gCFolderRef().GetChildFolder(Str(u"c")), nullptr);

    struct Parent { const char16_t* text; int result; const char* parent; };
    // The root has no parent, so it reports kErrHandled and leaves the output alone. A single
    // relative component such as "a/" gets the root as its parent.
    const Parent parents[] = {{u"/a/b/", 0, "/a/"}, {u"/a/", 0, "/"}, {u"/", kErrHandled, "unchanged/"}, {u"a/", 0, "/"}};
    for (const Parent& p : parents) {
        // The output starts with a text that no successful row produces, which shows whether the
        // call wrote to it.
        gCFolderRef above(Str(u"unchanged/"));
        EXPECT_EQ(gCFolderRef(Str(p.text)).GetParentDirectory(above), p.result) << Str(p.text).Utf8();
        EXPECT_EQ(FolderText(above), p.parent);
    }
    EXPECT_EQ(gCFolderRef(Str(u"/")).GetParentFolder(), nullptr);
    gCFolderRef none(Str(u"x/"));
    // At the root this form leaves its output invalid, unlike GetParentDirectory, which keeps the
    // old value.
    gCFolderRef(Str(u"/")).GetParentFolder(none);
    EXPECT_FALSE(none.IsValid());

    gCFolderRef brushes(Str(u"/Users/me/Brushes.bundle/"));
    // Name drops the extension, but SetName replaces the whole last component: "Brushes.bundle"
    // becomes "Sets", not "Sets.bundle".
    EXPECT_EQ(brushes.Name().Utf8(), "Brushes");
    EXPECT_EQ(brushes.Path().Utf8(), "/Users/me/");
    EXPECT_EQ(brushes.Volume().Utf8(), "/");
    EXPECT_EQ(brushes.SetName(Str(u"Sets")), 0);
    EXPECT_EQ(FolderText(brushes), "/Users/me/Sets/");
    EXPECT_EQ(gCFolderRef().SetName(Str(u"x")), kErrInvalidObject);
}

TEST(FolderRefTest, JoiningNames)
{
    gCFolderRef folder;
    folder.SetFolderReference(Str(u"/Users/me/"));
    EXPECT_EQ(folder.AddFolderToPath(Str(u"Brushes")), 0);
    EXPECT_EQ(FolderText(folder), "/Users/me/Brushes/");
    // Each join continues from the previous result. The outer colons add no empty components, and
    // the inner one separates two folders.
    EXPECT_EQ(folder.AddFolderToPath(Str(u":Sets:Old:")), 0);
    EXPECT_EQ(FolderText(folder), "/Users/me/Brushes/Sets/Old/");
    EXPECT_EQ(folder.AddFolderToPath(gCString()), 0);

    std::unique_ptr<gCFRef> file(gCFolderRef(Str(u"/a")).GetFileRef(Str(u"b:c.ptg")));
    EXPECT_EQ(file->Reference().Utf8(), "/a/b/c.ptg");
    // Unlike GetChildFolder, GetFileRef on an empty folder still gives a file, placed at the root.
    file.reset(gCFolderRef().GetFileRef(Str(u"c.ptg")));
    EXPECT_EQ(file->Reference().Utf8(), "/c.ptg");
    gCFRef joined;
    EXPECT_EQ(gCFolderRef(Str(u"/a/")).GetFileRef(Str(u"c.ptg"), joined), 0);
    EXPECT_EQ(joined.Reference().Utf8(), "/a/c.ptg");
    // The output is reused on purpose: the call must replace the earlier path, and a folder
    // without its final "/" must give the same result.
    EXPECT_EQ(gCFolderRef(Str(u"/a")).GetFileRef(Str(u"c.ptg"), joined), 0);
    EXPECT_EQ(joined.Reference().Utf8(), "/a/c.ptg");
}

TEST(FolderRefTest, NamesThatLeaveTheFolderAreRefused)
{
    gCFolderRef folder(Str(u"/home/u/Brushes/"));
    // The colons count as separators here too, so this is the path "../../.ssh". The refusal must
    // leave the folder's text as it was.
    EXPECT_EQ(folder.AddFolderToPath(Str(u"..:..:.ssh")), kErrBadParam);
    EXPECT_EQ(FolderText(folder), "/home/u/Brushes/");
    EXPECT_EQ(folder.SetName(Str(u"..")), kErrBadParam);
    EXPECT_EQ(folder.GetChildFolder(Str(u"../x")), nullptr);
    // This form reports refusal through an invalid object, not through null as GetChildFolder
    // does, so callers have to test IsValid.
    std::unique_ptr<gCFRef> file(folder.GetFileRef(Str(u"..\\..\\.bashrc")));
    EXPECT_FALSE(file->IsValid());
    gCFRef other(Str(u"/keep"));
    EXPECT_EQ(folder.GetFileRef(Str(u".."), other), kErrBadParam);
    // A refused join clears the output, so the old "/keep" can't be mistaken for the result.
    EXPECT_FALSE(other.IsValid());
    // One level down and two up ends above the starting folder, so the text is refused even though
    // it begins with an ordinary name.
    EXPECT_EQ(folder.SetRelativeReference(Str(u"Resources:..:..:"), 0), kErrBadParam);
    EXPECT_EQ(FolderText(folder), "/home/u/Brushes/");
}

TEST(FolderRefTest, RelativeFolder)
{
    TestServices app;
    // The second argument of SetRelativeReference picks the base: 0 takes the first root, 1 the
    // second. A leading "/" in the relative text doesn't make it absolute.
    app.SetRoots(u"/Applications/Example.app/Contents/", u"/Applications/");
    gCFolderRef folder;
    EXPECT_EQ(folder.SetRelativeReference(Str(u"Resources:Languages:"), 0), 0);
    EXPECT_EQ(FolderText(folder), "/Applications/Example.app/Contents/Resources/Languages/");
    EXPECT_EQ(folder.SetRelativeReference(Str(u"/Presets"), 1), 0);
    EXPECT_EQ(FolderText(folder), "/Applications/Presets/");
}

TEST(FolderRefTest, IsInsideComparesExactly)
{
    const gCFolderRef brushes(Str(u"/Users/Me/Brushes/"));
    const gCFolderRef me(Str(u"/Users/Me/"));
    // The argument is the outer folder. A folder counts as inside itself, and letter case matters.
    EXPECT_EQ(brushes.IsInside(&me), 1);
    EXPECT_EQ(brushes.IsInside(&brushes), 1);
    EXPECT_EQ(me.IsInside(&brushes), 0);
    const gCFolderRef lower(Str(u"/users/me/"));
    EXPECT_EQ(brushes.IsInside(&lower), 0);
    // Whole components only, whichever side lacks its final "/".
    const gCFolderRef bare(Str(u"/Users/Me/Brush"));
    const gCFolderRef brushesBare(Str(u"/Users/Me/Brushes"));
    // "/Users/Me/Brush" is a prefix of the text but ends in the middle of a component, so it
    // doesn't contain "Brushes".
    EXPECT_EQ(brushes.IsInside(&bare), 0);
    EXPECT_EQ(brushesBare.IsInside(&brushes), 1);
    EXPECT_EQ(brushes.IsInside(&brushesBare), 1);
    const gCFolderRef empty;
    // An empty folder contains everything, while a null pointer contains nothing.
    EXPECT_EQ(brushes.IsInside(&empty), 1);
    EXPECT_EQ(brushes.IsInside(nullptr), 0);
}

TEST(FolderRefFilesTest, CreateMakesMissingFoldersTopDown)
{
    ScratchFolder scratch;
    gCFolderRef deep;
    deep.SetFolderReference(Str(scratch / "a/b/c"));
    EXPECT_EQ(deep.Exists(), 0);
    EXPECT_EQ(deep.Create(), 0);
    EXPECT_TRUE(platform::IsFolder(scratch / "a/b/c"));
    EXPECT_EQ(deep.Exists(), 1);
    // Creating a folder that already exists is a success, as it is for the root below.
    EXPECT_EQ(deep.Create(), 0);
    gCFolderRef root;
    root.SetFolderReference(Str(u"/"));
    EXPECT_EQ(root.Create(), 0);

    scratch.Touch("file");
    gCFolderRef onFile;
    onFile.SetFolderReference(Str(scratch / "file"));
    // A plain file blocks creation both at the path itself and as a parent.
    EXPECT_EQ(onFile.Create(), kErrCreateObject);
    gCFolderRef belowFile;
    belowFile.SetFolderReference(Str(scratch / "file/x"));
    EXPECT_EQ(belowFile.Create(), kErrCreateObject);
}

TEST(FolderRefFilesTest, IsWritableTouchesNothing)
{
    ScratchFolder scratch;
    // A write probe that created and deleted a file of this name would destroy the user's own
    // file, so it must still exist afterwards.
    scratch.Touch("test.tst");
    gCFolderRef folder;
    folder.SetFolderReference(Str(scratch.Path()));
    EXPECT_EQ(folder.IsWritable(), 1);
    EXPECT_TRUE(platform::PathExists(scratch / "test.tst"));
    gCFolderRef missing;
    missing.SetFolderReference(Str(scratch / "none"));
    EXPECT_EQ(missing.IsWritable(), 0);
    // The superuser passes permission checks whatever the mode bits say, so this part would fail
    // when run as root.
    if (geteuid() != 0) {
        chmod(scratch.Path().c_str(), 0500);
        EXPECT_EQ(folder.IsWritable(), 0);
        // Entries can be removed from the folder only once it is writable again.
        chmod(scratch.Path().c_str(), 0700);
    }
}

TEST(FolderRefFilesTest, EnsureUniqueFileRef)
{
    ScratchFolder scratch;
    gCFolderRef folder;
    folder.SetFolderReference(Str(scratch.Path()));
    struct Case { std::vector<std::string> existing; const char* given; const char* result; };
    const Case cases[] = {
        {{}, "Pic.ptg", "Pic.ptg"},
        {{"Pic.ptg"}, "Pic.ptg", "Pic 1.ptg"},
        {{"Pic.ptg", "Pic 1.ptg"}, "Pic.ptg", "Pic 2.ptg"},
        {{"Pic 7.ptg"}, "Pic 7.ptg", "Pic 8.ptg"},
        {{"Pic 2023.ptg"}, "Pic 2023.ptg", "Pic 2023 1.ptg"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each row keeps files of earlier rows from taking names.
        ScratchFolder one;
        for (const std::string& name : c.existing)
            one.Touch(name);
        gCFRef file(Str(one / c.given));
        // The file lies in "one", yet the call is made on another, still empty folder. The names
        // are therefore looked up beside the file, not in the folder object.
        EXPECT_EQ(folder.EnsureUniqueFileRef(&file), 0);
        EXPECT_EQ(file.Reference().Utf8(), one / c.result);
    }
    EXPECT_EQ(folder.EnsureUniqueFileRef(nullptr), kErrBadParam);

    scratch.Touch("Pic.ptg");
    for (int i = 1; i <= 999; ++i)
        scratch.Touch("Pic " + std::to_string(i) + ".ptg");
    gCFRef full(Str(scratch / "Pic.ptg"));
    // With the plain name and the counters 1 to 999 all taken, the search fails and leaves the
    // reference unchanged.
    EXPECT_EQ(folder.EnsureUniqueFileRef(&full), kErrCreateObject);
    EXPECT_EQ(full.Reference().Utf8(), scratch / "Pic.ptg");
    // A counter already at 999 goes on to 1000 once, then gives up.
    gCFRef last(Str(scratch / "Pic 999.ptg"));
    EXPECT_EQ(folder.EnsureUniqueFileRef(&last), 0);
    EXPECT_EQ(last.Reference().Utf8(), scratch / "Pic 1000.ptg");
}

TEST(VolumeRefTest, TextAndJoins)
{
    gCVolumeRef volume(Str(u" /media/usb:\n"));
    // White space around the text is trimmed, but the final colon stays until a name is joined,
    // where a single "/" takes its place.
    EXPECT_EQ(volume.Reference().Utf8(), "/media/usb:");
    EXPECT_EQ(volume.IsSet(), 1);
    volume.SetVolumeRefNum(3);
    gCVolumeRef copy;
    copy = volume;
    EXPECT_EQ(copy.Reference().Utf8(), "/media/usb:");
    EXPECT_EQ(copy.VolumeRefNum(), 3);
    // Assignment carries over the text and the reference number, but not the set state.
    EXPECT_EQ(copy.IsSet(), 0);

    std::unique_ptr<gCFRef> file(volume.GetFileRef(Str(u"p.ptg")));
    EXPECT_EQ(file->Reference().Utf8(), "/media/usb/p.ptg");
    std::unique_ptr<gCFolderRef> folder(volume.GetChildFolder(Str(u"Pics")));
    EXPECT_EQ(FolderText(*folder), "/media/usb/Pics/");
    // The refusals match those of folders: null for a child folder, an invalid object for a file.
    EXPECT_EQ(volume.GetChildFolder(Str(u"../etc")), nullptr);
    file.reset(volume.GetFileRef(Str(u"../etc/passwd")));
    EXPECT_FALSE(file->IsValid());
    EXPECT_EQ(gCVolumeRef::VolSupportsCopy(0), 0);
}

TEST(VolumeRefTest, MountsIncludeTheRoot)
{
    const std::vector<std::string> mounts = platform::MountPoints();
    EXPECT_NE(std::find(mounts.begin(), mounts.end(), "/"), mounts.end());
}

} // namespace
