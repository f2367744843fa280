// Package templates: the creator's composition as tagged blocks (6 the
// version, 0 the preview, 1 name, 2 author, 3 comment, 4 a group as
// "name|kind|tool", 5 a file of the group before it), read back into the
// creator. A template names its files by their full paths: those that are
// gone are listed (and can be saved as text), and the user is told of
// files it takes from outside the library folders.
#include "collections/CPV3PackageCreator.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CColouredPaperInfo.h"
#include "collections/ChildRecords.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/PackageRecords.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

// The notice of files from outside the library folders.
constexpr int32_t kOutsideNotice = int32_t(3000000829u);
constexpr uint32_t kStrOutsideText = 3000000830u, kStrOK = 3000000016u;

bool InsideLibrary(const gCString& path)
{
    // Both start at -1, so a lookup that succeeds without setting a kind still counts as outside
    // the library.
    int32_t kind = -1;
    int64_t tool = -1;
    return CPV3PackageFileGroup::GetGroupDataFromPath(path, kind, tool) == kErrNone && kind >= 0;
}

// The setup lives on this stack frame and its address travels as the command's integer argument,
// so it is valid only until ExecuteCommand returns. Without an interface nothing is shown and the
// call still succeeds.
int ShowNotice(CPV3PackageCreator* pane, int32_t dialog, const gCString& text, int32_t secondButton, int hideSecond)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    CPV3YesNoDialogSetup setup(dialog, gCPoint{-1, -1}, text, gCString(), int32_t(kStrOK), secondButton, -1,
                               hideSecond);
    setup.m_pTarget = pane;
    return ui->ExecuteCommand(CPV3PackageCreator::kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), pane,
                              ECommandOrigin::kUser);
}

// The first paths, a line each.
gCString Listed(const std::vector<gCString>& paths)
{
    gCString text;
    // Each path brings its own leading line break, so the result can be appended straight to a
    // heading. Paths beyond kMissingFilesListed are left out.
    for (size_t i = 0; i < paths.size() && i < size_t(CPV3PackageCreator::kMissingFilesListed); ++i)
        text = text + TextOf(u"\n") + paths[i];
    return text;
}

} // namespace

// Returns -1 both when no version is found and when the walk fails; only pError tells them apart.
// A null or empty stream also gives -1, with pError at kErrNone.
int CPV3PackageCreator::TemplateVersion(gCStream* stream, int* pError)
{
    if (pError)
        *pError = kErrNone;
    if (!stream || stream->Rewind() != kErrNone || stream->Length() <= 0)
        return -1;
    int32_t version = -1;
    const int rc = WalkPackageBlocks(*stream, stream->Length(), 5, [&](uint32_t tag, int64_t, int64_t length) {
        if (tag != kTemplateVersionTag)
            return int(kErrNone);
        // kErrCompleted ends the walk early as a success, which is why the version can be returned
        // below when rc is zero. A version block that cannot be read is passed over.
        return ReadBlockInt32(*stream, length, version) == kErrNone ? int(kErrCompleted) : int(kErrNone);
    });
    (void)stream->Rewind();
    if (rc && pError)
        *pError = rc;
    return rc ? -1 : version;
}

// The reference is taken by value because the file chooser fills it in when the caller passes an
// invalid one. Failures to choose or open a file are shown to the user here and then returned as
// kErrNone, so the result does not tell whether a template was loaded.
int CPV3PackageCreator::ReadTemplateFile(gCFRef file)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (!file.IsValid()) {
        const int rc = locations ? locations->GetFileReferenceForID(kTemplateLocation, 1, &file, gCString(), 0)
                                 : int(kErrCreateObject);
        // kErrHandled means no file was chosen; that ends the call without a message.
        if (rc == kErrHandled)
            return kErrNone;
        if (rc) {
            ReportError(kErrCreateObject, AppString(kStrNoFile));
            return kErrNone;
        }
    }
    gCFile stream;
    if (const int rc = stream.Open(&file, kOpenReadOnly)) {
        ReportError(rc, AppString(kStrTemplateNotRead));
        return kErrNone;
    }
    const int rc = ReadTemplate(stream, file);
    (void)stream.Close(); // only read
    return rc;
}

// Works in two passes: the first only finds the version, the second loads the blocks. The present
// composition is cleared between them, so a template refused for its version leaves it untouched.
int CPV3PackageCreator::ReadTemplate(gCStream& stream, const gCFRef& file)
{
    int error = kErrNone;
    const int version = TemplateVersion(&stream, &error);
    if (error) {
        ReportError(error, AppString(kStrTemplateNotRead));
        return kErrNone;
    }
    // A template without a version block has version -1 here and is read like an older one.
    if (version >= kFirstRefusedTemplateVersion) {
        ReportError(kErrBadParam, AppString(kStrNewer));
        return kErrNone;
    }
    m_aMissingFiles.clear();
    ClearContents(0);
    // Kept outside the walk because it carries over from block to block: a group block sets it,
    // and the file blocks after it are added to that group.
    CWidget* group = nullptr;
    bool damaged = false;
    const int64_t end = stream.Length();
    const int rc = WalkPackageBlocks(stream, end, -1, [&](uint32_t tag, int64_t, int64_t length) {
        const int read = ReadTemplateBlock(stream, tag, length, end, group);
        if (read == kErrNone)
            return int(kErrNone);
        // The walk is ended with kErrCompleted, which it does not report as an error, so this flag
        // is what remembers the damage. The user is told once, at the first bad block.
        damaged = true;
        ReportError(read, AppString(kStrTemplateNotRead));
        return int(kErrCompleted);
    });
    if (rc && rc != kErrInvalidFile)
        return rc;
    // What was loaded so far stays in the pane, but the file is not adopted as the one a later
    // save writes to.
    if (damaged || rc)
        return kErrNone;
    m_pTemplateFile = std::make_unique<gCFRef>(file);
    // Reset after all blocks are in, so a change mark raised while loading does not remain.
    m_fModified = 0;
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    ReportMissingFiles();
    return kErrNone;
}

// An error returned from here ends the load with a message. Blocks that are merely unknown or out
// of place return kErrNone and are passed over, so a template with extra block kinds can still be
// read.
int CPV3PackageCreator::ReadTemplateBlock(gCStream& stream, uint32_t tag, int64_t length, int64_t end,
                                          CWidget*& group)
{
    gCString text;
    switch (tag) {
    case kTemplatePreview: {
        // A length that runs past the end skips the preview before any decoding; a preview that
        // fits but cannot be decoded is an error.
        if (!PayloadFits(stream.GetFilePos(), length, end))
            return kErrNone;
        std::unique_ptr<CImage> image = ReadChildImage(stream, length);
        if (!image)
            return kErrCreateObject;
        return SetPreview(0, image.get());
    }
    case kTemplateName:
    case kTemplateAuthor:
    case kTemplateComment:
        if (const int rc = ReadChildText(stream, length, text))
            return rc;
        return tag == kTemplateName     ? SetName(text, 1, 0)
               : tag == kTemplateAuthor ? SetAuthor(text, 1, 0)
                                        : SetComment(text, 1, 0);
    case kTemplateGroup: {
        if (const int rc = ReadChildText(stream, length, text))
            return rc;
        // For "Papers|2|-1" the parts are the name "Papers", the kind 2 and the tool -1.
        gCArray<gCString> parts;
        (void)text.SplitString(parts, uint32_t(u'|'));
        // A group that is not name, kind and tool leaves the current group as it was.
        if (parts.GetSize() != 3)
            return kErrNone;
        const int32_t kind = parts[1].Int32();
        int64_t tool = parts[2].Int32();
        // For tool presets the file holds the tool's ID while the pane works with its command, so
        // the number is translated here and back again in WriteTemplate. An ID without a command
        // becomes -1.
        if (kind == kPackageToolPresets) {
            const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(int32_t(tool));
            tool = command == cidPV3Commands::kNoCommand ? -1 : int64_t(command);
        }
        group = AddGroup(kind, parts[0], 0, tool);
        return kErrNone;
    }
    case kTemplateFile:
        // A file block before the first group has nowhere to go; it is dropped and not listed as
        // missing.
        if (!group)
            return kErrNone;
        if (const int rc = ReadChildText(stream, length, text))
            return rc;
        // An empty path counts as missing, just like a file that fails the check.
        if (gCFRef ref(text); !text.IsEmpty() && gCFileIO::Verify(ref))
            AddFile(group, text, 0);
        else
            m_aMissingFiles.push_back(text);
        return kErrNone;
    default:
        return kErrNone;
    }
}

// The text is built from parts of one string resource: part 0 as the heading, then the paths, part
// 1 when the count reaches the limit of the list, and part 2 at the end. SaveMissingFiles uses
// part 0 as its heading too.
void CPV3PackageCreator::ReportMissingFiles()
{
    if (!m_aMissingFiles.empty()) {
        gCString text = AppString(kStrMissingText, 0) + TextOf(u"\n") + Listed(m_aMissingFiles);
        if (m_aMissingFiles.size() >= size_t(kMissingFilesListed))
            text = text + TextOf(u"\n\n") + AppString(kStrMissingText, 1);
        text = text + TextOf(u"\n\n") + AppString(kStrMissingText, 2);
        ShowNotice(this, kMissingFilesDialog, text, int32_t(kStrSaveList), 0);
        return;
    }
    // A template made elsewhere may take any file of this machine into the
    // package the user shares: the files from outside the library are shown.
    std::vector<gCString> outside;
    // The rows hold groups as well as files, and only file rows have a path to test.
    for (const CWidget* row : m_aRows)
        if (row->ResourceID() == kFileRow && !InsideLibrary(row->ResourceName()))
            outside.push_back(row->ResourceName());
    if (!outside.empty())
        ShowNotice(this, kOutsideNotice, AppString(kStrOutsideText) + Listed(outside), -1, 1);
}

// Having nothing to save, or choosing no file, counts as success. Other failures are shown to the
// user and returned as well.
int CPV3PackageCreator::SaveMissingFiles()
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    if (m_aMissingFiles.empty() || !locations)
        return kErrNone;
    gCFRef file;
    const int chosen = locations->GetFileReferenceForID(kTextLocation, 0, &file, gCString(), 0);
    if (chosen == kErrHandled)
        return kErrNone;
    if (chosen) {
        ReportError(chosen, AppString(kStrNoFile));
        return chosen;
    }
    // The list replaces what the file held: a shorter list leaves no old tail.
    gCFile text;
    int rc = text.Open(&file, kOpenWriteNew);
    // The mark goes first because a reader looks for the byte order at the very start of the file.
    if (!rc)
        rc = text.WriteUnicodeEndianID();
    if (!rc)
        rc = text.WriteString(AppString(kStrMissingText, 0), 1);
    for (const gCString& path : m_aMissingFiles)
        if (!rc)
            rc = text.WriteString(path, 1);
    // The file is closed even after a failed write. An error from closing counts only when no
    // earlier one is there to report.
    if (const int closed = text.IsOpen() ? text.Close() : int(kErrNone); !rc)
        rc = closed;
    if (rc)
        ReportError(rc, AppString(kStrNotSaved));
    return rc;
}

// Writes the blocks that ReadTemplateBlock reads. Rows are written in pane order, which must be
// kept: a file block names no group and belongs to the group block before it.
int CPV3PackageCreator::WriteTemplate(gCStream& stream) const
{
    int rc = gCPersistencyUtils::WritePersistencyData(&stream, int(kTemplateVersionTag), int(kTemplateVersion));
    if (!rc && HasPreview())
        rc = gCPersistencyUtils::WritePersistencyData(&stream, int(kTemplatePreview), PreviewImage(), TextOf(u"PNG"));
    if (!rc)
        rc = WriteChildText(stream, kTemplateName, m_sPackageName);
    if (!rc)
        rc = WriteChildText(stream, kTemplateAuthor, m_sAuthor);
    if (!rc)
        rc = WriteChildText(stream, kTemplateComment, m_sComment);
    for (const CWidget* row : m_aRows) {
        if (rc)
            break;
        // Any row that is not a group is written as a file, with its resource name as the path.
        if (row->ResourceID() != kGroupRow) {
            rc = WriteChildText(stream, kTemplateFile, row->ResourceName());
            continue;
        }
        const int32_t kind = int32_t(row->GetUserData(kDataKind));
        const int64_t tool = int64_t(row->GetUserData(kDataTool));
        // A tool command is stored as the tool's ID, the reverse of the step in ReadTemplateBlock;
        // for other kinds the number is stored as it is.
        const int64_t stored =
            kind == kPackageToolPresets ? cidPV3Commands::GetToolIDFromToolCommand(uint32_t(tool)) : tool;
        rc = WriteChildText(stream, kTemplateGroup,
                            row->ResourceName() + TextOf(u"|") + gCString(int64_t(kind)) + TextOf(u"|") +
                                gCString(stored));
    }
    return rc;
}

// Saves to the file last read or saved, unless fAsk is set or there is none; then the user chooses
// one, with the package name or the untitled text suggested.
int CPV3PackageCreator::WriteTemplateFile(int fAsk)
{
    gCFRef file = m_pTemplateFile && !fAsk ? *m_pTemplateFile : gCFRef();
    if (!file.IsValid()) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        const gCString name = m_sPackageName.IsEmpty() ? AppString(kStrUntitled) : m_sPackageName;
        const int rc = locations ? locations->GetFileReferenceForID(kTemplateLocation, 0, &file, name, 0)
                                 : int(kErrCreateObject);
        if (rc == kErrHandled)
            return kErrNone;
        if (rc) {
            ReportError(rc, AppString(kStrNoFile));
            return rc;
        }
    }
    // The whole template is built in memory first, so a failure while building it leaves the file
    // on disk as it was.
    gCMemFile bytes;
    int rc = WriteTemplate(bytes);
    if (!rc)
        rc = gCFileIO::SaveMemFile(&bytes, &file);
    if (rc) {
        ReportError(rc, AppString(kStrNotSaved));
        return rc;
    }
    // Only a finished save changes the remembered file and clears the change mark; after a failure
    // the pane still counts as modified.
    m_pTemplateFile = std::make_unique<gCFRef>(file);
    m_fModified = 0;
    return kErrNone;
}

int CPV3PackageCreator::PromptForSave()
{
    m_fModified = 0;
    return Hide(m_fAnimate, 1, 0);
}
