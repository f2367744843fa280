// Receipts of installed packages: finding a package's receipt by its id,
// the names an earlier install recorded, writing a receipt and reading one
// for display.
#include "collections/CPV3PackageFile.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CColouredPaperInfo.h"
#include "collections/ChildRecords.h"
#include "collections/PackageNames.h"
#include "collections/PackageRecords.h"
#include "raster/CImage.h"
#include <algorithm>
#include <memory>

namespace {

bool SameNoCase(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

// Whether the receipt's first block is the 16-byte id, followed by more.
bool HoldsID(gCStream& file, const std::array<unsigned char, CPV3PackageFile::kIDBytes>& id)
{
    const int64_t length = file.Length();
    unsigned int tag = 0;
    long long size = 0;
    std::array<unsigned char, CPV3PackageFile::kIDBytes> stored{};
    // The checks run in file order, since each read moves the stream on: 4 bytes of tag, 8 of
    // size, 16 of id. The lengths are tested before the reads that need them. As something must
    // follow the id, a file of 28 bytes is refused and one of 29 can match.
    return length >= 4 && file.ReadUint32(tag) == kErrNone && tag == CPV3PackageFile::kTagID && length - 4 > 8 &&
           file.ReadInt64(size) == kErrNone && size == int64_t(id.size()) && length - 12 > int64_t(id.size()) &&
           file.ReadBlock(stored.data(), int64_t(stored.size())) == kErrNone && stored == id;
}

// A receipt entry split at its first "|": the installed path and its name.
void SplitEntry(const gCString& entry, gCString& path, gCString& name)
{
    // With "/p/a.png|A" the bar is at 8 and the length is 10, so the path is the left 8 units and
    // the name the right 10 - 8 - 1 = 1. Later bars stay in the name. Without a bar the whole
    // entry is the path and the name is empty.
    const int64_t bar = entry.FindOneOf(TextOf(u"|"));
    path = bar < 0 ? entry : entry.GetLeft(bar);
    name = bar < 0 ? gCString() : entry.GetRight(entry.Length() - bar - 1);
}

} // namespace

// Returns kErrNone when a receipt with this package's id exists, and kErrHandled when there is
// none. In the second case pReceipt is set to a free file name if a name was given. Callers must
// tell the two apart, because both can fill pReceipt.
int CPV3PackageFile::GetReceiptForPackageFile(gCFRef* pReceipt, gCString name) const
{
    gCFolderRef folder;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(kReceiptsLocation, &folder, 1))
        return rc;
    gCArray<gCFRef*> files;
    gCArray<gCFolderRef*> folders;
    const int listed = gCFileIO::GetDirectoryContents(folder, &files, &folders);
    // The listing hands over its objects, so the folders, which are not needed, are deleted here.
    // The files get owners before the result is checked, so that the early return below frees them
    // too.
    for (int i = 0; i < folders.GetSize(); ++i)
        delete folders[i];
    std::vector<std::unique_ptr<gCFRef>> owned;
    for (int i = 0; i < files.GetSize(); ++i)
        owned.emplace_back(files[i]);
    // A folder that is not found counts as one without receipts, and the search goes on to propose
    // a name.
    if (listed != kErrNone && listed != kErrFileNotFound)
        return listed;
    // The same receipt wins on every machine, whatever order the folder lists.
    std::sort(owned.begin(), owned.end(),
              [](const auto& a, const auto& b) { return a->FullName().Utf8() < b->FullName().Utf8(); });
    for (const auto& file : owned) {
        gCFile stream;
        // A file that cannot be opened is passed over, so one unreadable receipt does not stop the
        // search.
        if (stream.Open(file.get(), kOpenReadOnly) != kErrNone)
            continue;
        const bool ours = HoldsID(stream, m_aID);
        (void)stream.Close(); // only read
        if (ours) {
            // Copied by value, since the listed files are freed on return.
            if (pReceipt)
                *pReceipt = *file;
            return kErrNone;
        }
    }
    const gCString base = package_names::Component(name);
    // Without a name or a place for the result the call is only a search, and "not found" is the
    // full answer.
    if (name.IsEmpty() || !pReceipt)
        return kErrHandled;
    if (base.IsEmpty())
        return kErrBadParam;
    gCFRef candidate;
    for (int counter = 1; counter <= kMaxReceiptCounter; ++counter) {
        // For a base of "Set" the names tried are "Set", "Set_2", "Set_3" and so on up to
        // kMaxReceiptCounter.
        const gCString fileName = counter == 1 ? base : base + TextOf(u"_") + gCString(counter);
        if (package_names::FileInFolder(folder, fileName, candidate) != kErrNone)
            return kErrBadParam;
        // The name is only proposed: no file is made here, so a second call before the receipt is
        // written gives the same one.
        if (!candidate.Exists()) {
            *pReceipt = candidate;
            return kErrHandled;
        }
    }
    return kErrFileReadWrite;
}

// Fills m_aFilePaths and m_aReceiptNames in step: index i of both comes from the same entry. A
// null stream leaves the earlier lists as they are and counts as success.
int CPV3PackageFile::ParseReceiptFile(gCStream* pStream)
{
    if (!pStream)
        return kErrNone;
    // Cleared before the stream is touched, so a failed rewind leaves empty lists and not those of
    // another receipt.
    m_aFilePaths.clear();
    m_aReceiptNames.clear();
    if (const int rc = pStream->Rewind())
        return rc;
    const int rc = WalkPackageBlocks(*pStream, pStream->Length(), -1, [&](uint32_t nTag, int64_t, int64_t nLength) {
        gCString entry;
        // Blocks of other kinds and entries that cannot be read are skipped, and the walk goes on
        // to the next block.
        if (nTag != kTagReceiptEntry || ReadChildText(*pStream, nLength, entry) != kErrNone)
            return int(kErrNone);
        // Entries that start with ">" are not taken as installed files.
        if (entry.Length() > 0 && entry.Units()[0] == u'>')
            return int(kErrNone);
        gCString path, name;
        SplitEntry(entry, path, name);
        // Both lists grow even when the entry has no name, as the lookups pair them by index.
        m_aFilePaths.push_back(path);
        m_aReceiptNames.push_back(name);
        return int(kErrNone);
    });
    // Entries read before a failure stay in the lists, so the result must be checked before they
    // are relied on.
    return rc == kErrInvalidFile ? int(kErrCreateObject) : rc;
}

// Looks the path up without regard to case, and the first match wins. An unknown path comes back
// unchanged. The result is empty for a file whose entry had no name.
gCString CPV3PackageFile::GetReceiptNameForOriginalFile(const gCString& path) const
{
    if (m_aFilePaths.size() != m_aReceiptNames.size())
        return path;
    for (size_t i = 0; i < m_aFilePaths.size(); ++i)
        if (SameNoCase(m_aFilePaths[i], path))
            return m_aReceiptNames[i];
    return path;
}

gCString CPV3PackageFile::EarlierInstallOf(const gCString& name, const gCFolderRef& folder) const
{
    for (size_t i = 0; i < m_aFilePaths.size() && i < m_aReceiptNames.size(); ++i) {
        // Only a file directly in the folder counts.
        const gCFRef earlier(m_aFilePaths[i]);
        gCFRef inFolder;
        // The path is rebuilt from the folder and the file's own name, then compared with the
        // recorded one. For the folder "/lib", a recorded "/lib/sub/a.png" is rebuilt as
        // "/lib/a.png", differs, and is passed over. Empty names are ruled out first, as entries
        // without a name would all match them.
        if (!name.IsEmpty() && SameNoCase(m_aReceiptNames[i], name) &&
            package_names::FileInFolder(folder, earlier.FullName(), inFolder) == kErrNone &&
            inFolder.FileReference() == earlier.FileReference())
            return earlier.FileReference();
    }
    return gCString();
}

// Answers 1 unless the exclusions cover the file by its group's kind, tool and name; without a
// group the answer is 0.
int CPV3PackageFile::FileToBeInstalled(const CPV3PackageFileGroup* pGroup, const gCString& name) const
{
    if (!pGroup)
        return 0;
    return package_kinds::IsExcluded(&m_aExclusions, pGroup->Kind(), pGroup->Tool(), pGroup->Name(), name) ? 0 : 1;
}

// The id must be the first block, because GetReceiptForPackageFile looks for it only there. After
// the first failure rc stops all later writes and is returned.
int CPV3PackageFile::WriteReceiptFile(gCStream* pStream) const
{
    if (!pStream)
        return kErrNone;
    int rc = pStream->Rewind();
    if (!rc)
        rc = WriteChildRecord(*pStream, kTagID, m_aID.data(), int64_t(kIDBytes));
    if (!rc && m_pPreview) {
        // A preview that cannot be encoded is left out.
        gCMemFile png;
        // Encoded in memory first, so a failed encoding leaves no half block in the receipt. A
        // failure to write the finished bytes does count.
        if (gCPersistencyUtils::WritePersistencyData(&png, int(kTagPreview), m_pPreview.get(), TextOf(u"PNG")) ==
            kErrNone)
            rc = pStream->WriteBlock(png.Data(), png.Length());
    }
    if (!rc)
        rc = WriteChildText(*pStream, kTagName, m_sName);
    if (!rc)
        rc = WriteChildText(*pStream, kTagAuthor, m_sAuthor);
    if (!rc)
        rc = WriteChildText(*pStream, kTagComment, m_sComment);
    for (const gCString& entry : m_aReceiptEntries)
        if (!rc)
            rc = WriteChildText(*pStream, kTagReceiptEntry, entry);
    return rc;
}

// Each output may be null, and its blocks are then passed over. Entries are appended to pEntries
// without clearing it. Outputs filled before a failure keep their values.
int CPV3PackageFile::GetReceiptFileContents(gCStream* pFile, gCString* pName, gCString* pAuthor, gCString* pComment,
                                            CImage* pPreview, std::vector<gCString>* pEntries)
{
    if (!pFile)
        return kErrBadParam;
    if (const int rc = pFile->Rewind())
        return rc;
    // When only the name is wanted, the walk ends at the name block and the preview and entries
    // are not read.
    const bool nameOnly = pName && !pAuthor && !pComment && !pPreview && !pEntries;
    const int64_t nEnd = pFile->Length();
    const int rc = WalkPackageBlocks(*pFile, nEnd, -1, [&](uint32_t nTag, int64_t nAt, int64_t nLength) {
        gCString* text = nTag == kTagName ? pName : nTag == kTagAuthor ? pAuthor : nTag == kTagComment ? pComment
                                                                                                       : nullptr;
        if (nTag == kTagReceiptEntry && pEntries) {
            gCString entry;
            // An unreadable entry fails the whole call here, while ParseReceiptFile skips it.
            if (ReadChildText(*pFile, nLength, entry) != kErrNone)
                return int(kErrCreateObject);
            pEntries->push_back(entry);
        } else if (text) {
            if (ReadChildText(*pFile, nLength, *text) != kErrNone)
                return int(kErrCreateObject);
            if (nameOnly)
                return int(kErrCompleted);
        } else if (nTag == kTagPreview && pPreview && PayloadFits(nAt, nLength, nEnd)) {
            // A preview whose length does not fit the stream is skipped without an error, but one
            // that fits and cannot be decoded or copied fails the call.
            std::unique_ptr<CImage> image = ReadChildImage(*pFile, nLength);
            if (!image || pPreview->Copy(image.get()) != kErrNone)
                return int(kErrCreateObject);
        }
        return int(kErrNone);
    });
    return rc == kErrInvalidFile ? int(kErrCreateObject) : rc;
}
