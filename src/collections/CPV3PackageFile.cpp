// The resource package file: its detector, reader and writer.
#include "collections/CPV3PackageFile.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gUUID.h"
#include "canvas/CColouredPaperInfo.h"
#include "collections/ChildRecords.h"
#include "collections/PackageRecords.h"
#include "platform/PlatformFileOps.h"
#include "raster/CImage.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <new>

namespace {

// ReadPackage zeroes the ID before reading, so all zeros afterwards mean that no usable ID was
// found.
bool IsZero(const std::array<unsigned char, CPV3PackageFile::kIDBytes>& id)
{
    return std::all_of(id.begin(), id.end(), [](unsigned char b) { return b == 0; });
}

bool IsHeaderText(const gCString& text)
{
    for (int i = 0; i < 2; ++i)
        if (gCString::CompareStringsNoCase(text, CPV3PackageFile::HeaderText(i)) == 0)
            return true;
    return false;
}

} // namespace

void CPV3PackageFile::InstallLayer()
{
    // Gives the ui layer this test as a callback. The lambda picks the overload that takes a path.
    ZER3AVAzoride::SetPackageFileTest([](const gCString& path, int* pVersion) { return IsPackageFile(path, pVersion); });
}

CPV3PackageFile::CPV3PackageFile() = default;

CPV3PackageFile::~CPV3PackageFile() = default;

// Index 0 is the header that WritePackage writes; any other index gives the second one, which is
// still accepted when reading.
const gCString& CPV3PackageFile::HeaderText(int index)
{
    static const gCString kHeaders[2] = {TextOf(u"PICTOVA 4 RESOURCE PACKAGE FILE"),
                                         TextOf(u"PICTOVA 3 RESOURCE PACKAGE FILE")};
    return kHeaders[index == 0 ? 0 : 1];
}

// Looks for the header within the first kHeaderSearchBlocks blocks and leaves the stream rewound.
// Without pVersion the walk stops at the header; with it, the walk goes on to the version block.
// If no version turns up, a found header still gives 1 and *pVersion keeps its old value, so
// callers should set it beforehand.
int CPV3PackageFile::IsPackageFile(gCStream* pStream, int* pVersion)
{
    if (!pStream || pStream->Rewind() != kErrNone || pStream->Length() <= 0)
        return 0;
    bool found = false;
    const int rc = WalkPackageBlocks(*pStream, pStream->Length(), kHeaderSearchBlocks,
                                     [&](uint32_t nTag, int64_t, int64_t nLength) {
                                         if (nTag == kTagHeader && !found) {
                                             gCString text;
                                             if (ReadChildText(*pStream, nLength, text) != kErrNone)
                                                 return int(kErrInvalidFile);
                                             found = IsHeaderText(text);
                                             return found && !pVersion ? int(kErrCompleted) : int(kErrNone);
                                         }
                                         if (nTag == kTagVersion && pVersion) {
                                             int32_t version = 0;
                                             if (ReadBlockInt32(*pStream, nLength, version) == kErrNone) {
                                                 *pVersion = version;
                                                 // The version ends the walk, so it has to stand
                                                 // after the header for the file to be recognised.
                                                 return int(kErrCompleted);
                                             }
                                         }
                                         return int(kErrNone);
                                     });
    (void)pStream->Rewind();
    return rc == kErrNone && found ? 1 : 0;
}

int CPV3PackageFile::IsPackageFile(const gCString& path, int* pVersion)
{
    gCFile file;
    if (file.Open(path, kOpenReadOnly) != kErrNone)
        return 0;
    const int is = IsPackageFile(&file, pVersion);
    (void)file.Close(); // only read
    return is;
}

// A file that cannot be opened counts as no package.
int CPV3PackageFile::ReadPackageFile(gCFRef file)
{
    // Cleared before opening, so a file that fails to open does not leave the groups and ID of an
    // earlier one behind.
    m_aGroups.clear();
    m_aID.fill(0);
    m_File = file;
    gCFile stream;
    if (const int rc = stream.Open(&file, kOpenReadOnly))
        return rc;
    const int rc = ReadPackage(stream);
    (void)stream.Close(); // only read
    return rc;
}

// The detector runs first and leaves the stream at its start for the full walk, where -1 takes the
// place of its block limit. A damaged block structure comes back as kErrCreateObject, and so does
// a package without an ID.
int CPV3PackageFile::ReadPackage(gCStream& stream)
{
    m_aGroups.clear();
    m_aID.fill(0);
    if (!IsPackageFile(&stream, nullptr))
        return kErrBadParam;
    const int64_t nEnd = stream.Length();
    const int rc = WalkPackageBlocks(stream, nEnd, -1, [&](uint32_t nTag, int64_t, int64_t nLength) {
        return ReadTopBlock(stream, nTag, nLength, nEnd);
    });
    if (rc)
        return rc == kErrInvalidFile ? int(kErrCreateObject) : rc;
    return IsZero(m_aID) ? int(kErrCreateObject) : int(kErrNone);
}

int CPV3PackageFile::ReadTopBlock(gCStream& stream, uint32_t nTag, int64_t nLength, int64_t nEnd)
{
    // Measured from the start of the payload: at position 900 a payload of 200 does not fit a
    // stream of 1000 bytes.
    const bool fits = PayloadFits(stream.GetFilePos(), nLength, nEnd);
    switch (nTag) {
    case kTagVersion: {
        const int rc = ReadBlockInt32(stream, nLength, m_nVersion);
        // kErrHandled is let through here as no error, so it does not end the reading.
        return rc == kErrHandled || rc == kErrNone ? int(kErrNone) : int(kErrCreateObject);
    }
    case kTagName:
    case kTagAuthor:
    case kTagComment: {
        gCString& text = nTag == kTagName ? m_sName : nTag == kTagAuthor ? m_sAuthor : m_sComment;
        text = gCString();
        return ReadChildText(stream, nLength, text) ? int(kErrCreateObject) : int(kErrNone);
    }
    case kTagPreview: {
        // A preview that runs past the end is passed over.
        if (!fits)
            return kErrNone;
        std::unique_ptr<CImage> preview = ReadChildImage(stream, nLength);
        if (!preview) {
            m_pPreview.reset();
            return kErrCreateObject;
        }
        return SetPreview(preview.get());
    }
    case kTagGroup:
        // A group that runs past the end is passed over, like the preview above.
        return fits ? ReadGroupBlock(stream, nLength) : int(kErrNone);
    case kTagID:
        // The ID has a fixed size, and a block of any other length fails the package, since
        // reading it would overrun or only partly fill m_aID.
        if (nLength != int64_t(kIDBytes))
            return kErrCreateObject;
        return stream.ReadBlock(m_aID.data(), int64_t(kIDBytes));
    // Blocks with other tags are stepped over without error, among them the header, which has
    // already been checked.
    default:
        return kErrNone;
    }
}

// The group starts with placeholder values and fills itself from the block. It needs m_nVersion,
// so the version block has to come before the groups, as WritePackage puts it.
int CPV3PackageFile::ReadGroupBlock(gCStream& stream, int64_t nLength)
{
    auto group = std::unique_ptr<CPV3PackageFileGroup>(new (std::nothrow) CPV3PackageFileGroup(-1, gCString(), -1));
    if (!group)
        return kErrOutOfMemory;
    group->SetPackage(this);
    const int rc = group->SetupFromPersistencyBlock(&stream, nLength, m_nVersion);
    if (rc == kErrHandled)
        return kErrNone; // a group of an unsupported tool is left out
    if (rc)
        return kErrCreateObject;
    m_aGroups.push_back(std::move(group));
    return kErrNone;
}

int CPV3PackageFile::WritePackageFile(gCFRef file)
{
    // Written beside the target, which it replaces only once it is whole: a
    // package that fails half way leaves the old file as it was.
    const std::string target = file.FileReference().Utf8();
    platform::TempFile temp;
    if (target.empty() || platform::CreateTempBeside(target, temp) != 0)
        return kErrFileOpen;
    gCFile stream;
    gCString tempPath;
    tempPath.CopyStringUtf8(temp.path);
    int rc = stream.Open(tempPath, kOpenReadWrite);
    if (!rc)
        rc = WritePackage(stream);
    // The stream is closed on failure too, but a close error counts only if nothing failed
    // earlier. It has to be closed before the commit, so that an error on closing still stops the
    // old file from being replaced.
    if (const int closed = stream.IsOpen() ? stream.Close() : int(kErrNone); !rc)
        rc = closed;
    if (rc) {
        platform::DiscardTemp(temp);
        return rc;
    }
    if (platform::CommitTemp(temp, target, true) != 0)
        return kErrFileReadWrite;
    // Set only after the commit, so a failed write leaves m_File at its former value.
    m_File = file;
    return kErrNone;
}

// Each step runs only while rc is still zero, so the first error is the one returned. The header
// goes first, where the detector looks for it, and the version ahead of the groups, which need it
// on reading.
int CPV3PackageFile::WritePackage(gCStream& stream) const
{
    int rc = WriteChildText(stream, kTagHeader, HeaderText(0));
    if (!rc)
        rc = gCPersistencyUtils::WritePersistencyData(&stream, int(kTagVersion), int(kFormatVersion));
    if (!rc)
        rc = WriteChildText(stream, kTagName, m_sName);
    if (!rc)
        rc = WriteChildText(stream, kTagAuthor, m_sAuthor);
    if (!rc)
        rc = WriteChildText(stream, kTagComment, m_sComment);
    if (!rc && m_pPreview)
        rc = gCPersistencyUtils::WritePersistencyData(&stream, int(kTagPreview), m_pPreview.get(), TextOf(u"PNG"));
    // The ID has to be set before writing, by GenerateID or an earlier read; ReadPackage turns
    // away a package whose ID is all zeros.
    if (!rc)
        rc = WriteChildRecord(stream, kTagID, m_aID.data(), int64_t(kIDBytes));
    for (const auto& group : m_aGroups)
        if (!rc && group)
            rc = group->WritePersistencyData(&stream);
    return rc;
}

// Works on a copy, so the caller keeps its image. If the copy fails, the old preview is dropped
// and kErrNone is still returned: a lost preview does not fail the package.
int CPV3PackageFile::SetPreview(CImage* pImage)
{
    if (!pImage)
        return kErrBadParam;
    auto copy = std::unique_ptr<CImage>(new (std::nothrow) CImage(static_cast<CImageBase*>(pImage)));
    m_pPreview = copy && copy->IsValid() ? std::move(copy) : nullptr;
    return kErrNone;
}

// Takes ownership of the group and tells it which package it belongs to, as ReadGroupBlock does
// for groups read from a file.
int CPV3PackageFile::AddGroup(std::unique_ptr<CPV3PackageFileGroup> group)
{
    if (!group)
        return kErrBadParam;
    group->SetPackage(this);
    m_aGroups.push_back(std::move(group));
    return kErrNone;
}

// Repeats until the ID is not all zeros, the value that ReadPackage takes for a missing one.
void CPV3PackageFile::GenerateID()
{
    do
        GenerateUUID(m_aID.data());
    while (IsZero(m_aID));
}

// The file is not looked at: the picture is the same icon for every asset, and it belongs to the
// caller.
std::unique_ptr<CImage> CPV3PackageFile::CreatePreviewForAsset(gCFile*)
{
    return std::unique_ptr<CImage>(CImage::CreateFromRes(int(kIconImage), nullptr, nullptr, 1.0f));
}
