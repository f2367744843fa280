// Installing a package: the user confirms where its groups go, the files
// switched on are copied there (never over a file of the user's), each step
// is told to the installer pane, and the receipt records what went where.
#include "collections/CPV3PackageFile.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "collections/PackageNames.h"
#include "platform/PlatformFileOps.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

void CPV3PackageFile::Tell(int id, const void* data, int64_t value)
{
    if (m_pInstaller)
        m_pInstaller->ProcessData(id, data, value, 1);
}

std::vector<gCString> CPV3PackageFile::Destinations() const
{
    std::vector<gCString> folders;
    for (const auto& group : m_aGroups) {
        gCFolderRef folder;
        if (!group || !group->HasFilesToInstall(&m_aExclusions) || group->DestinationFolder(0, folder) != kErrNone)
            continue;
        if (std::find(folders.begin(), folders.end(), folder.Reference()) == folders.end())
            folders.push_back(folder.Reference());
    }
    return folders;
}

int CPV3PackageFile::AskToConfirm()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrBadParam;
    // The user sees every folder the package will write into before it does.
    gCString message = AppString(kStrConfirmText);
    for (const gCString& folder : Destinations())
        message = message + TextOf(u"\n") + folder;
    CPV3YesNoDialogSetup setup(kConfirmDialog, gCPoint{-1, -1}, message, gCString(), int32_t(kStrConfirmButton),
                               int32_t(kStrCancel), -1, 0);
    setup.m_pTarget = this;
    return ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}

int CPV3PackageFile::ProcessData(int id, const void* data, int64_t size, int)
{
    const auto* dialog = id == kDataYesNoAnswer ? dynamic_cast<const CPV3YesNoDialog*>(
                                                      static_cast<const gCCmdTarget*>(data))
                                                : nullptr;
    if (!dialog || dialog->DialogID() != kConfirmDialog)
        return kErrNone;
    if (size == 1)
        (void)InstallPackageFile(nullptr, 1);
    else
        Tell(kDataCompleted, this, kCancelled);
    return kErrNone;
}

int CPV3PackageFile::InstallPackageFile(const std::vector<SPackageFileExclusion>* pExclusions, int fConfirmed)
{
    if (pExclusions)
        m_aExclusions = *pExclusions;
    if (!fConfirmed)
        return AskToConfirm();
    gCFile stream;
    gCFRef file = m_File;
    int rc = stream.Open(&file, kOpenReadOnly);
    if (!rc)
        rc = InstallGroups(stream);
    if (stream.IsOpen())
        (void)stream.Close(); // only read
    // The files are on the disk before the receipt says they are there.
    for (const gCString& folder : Destinations())
        if (platform::SyncFileSystemOf(folder.Utf8()) != 0 && !rc)
            rc = kErrFileReadWrite;
    const int written = WriteReceipt();
    // Something that could not be installed is told in the closing line.
    Tell(kDataCompleted, this, rc || written ? kFinishedWithNote : kFinished);
    return rc ? rc : written;
}

int CPV3PackageFile::InstallGroups(gCStream& stream)
{
    m_aReceiptEntries.clear();
    m_aFilePaths.clear();
    m_aReceiptNames.clear();
    gCFRef receipt;
    if (GetReceiptForPackageFile(&receipt, gCString()) == kErrNone) {
        gCFile earlier;
        if (earlier.Open(&receipt, kOpenReadOnly) == kErrNone) {
            (void)ParseReceiptFile(&earlier);
            (void)earlier.Close(); // only read
        }
    }
    int rc = kErrNone;
    for (const auto& group : m_aGroups) {
        if (!group || !group->HasFilesToInstall(&m_aExclusions))
            continue;
        const int installed = group->InstallGroup(&stream);
        rc = rc ? rc : installed;
    }
    return rc;
}

int CPV3PackageFileGroup::InstallGroup(gCStream* pPackage)
{
    CPV3PackageFile* package = m_pPackage;
    if (!pPackage || !package)
        return kErrBadParam;
    (void)SetRootFolder(1);
    package->Tell(CPV3PackageFile::kDataLogLine, this, CPV3PackageFile::kLineGroup);
    package->m_aReceiptEntries.push_back(TextOf(u">") + FormattedName());
    if (!m_Destination.IsValid())
        return kErrBadParam;
    int rc = kErrNone;
    for (const auto& entry : m_aFiles) {
        if (!entry || !package->FileToBeInstalled(this, entry->FullName()))
            continue;
        gCFRef target;
        if (const int installed = entry->InstallFile(pPackage, &target)) {
            rc = rc ? rc : installed;
            continue;
        }
        package->m_aReceiptEntries.push_back(target.FileReference() + TextOf(u"|") + entry->FullName());
        package->Tell(CPV3PackageFile::kDataLogLine, entry.get(),
                      entry->m_sInstalledName.IsEmpty() ? CPV3PackageFile::kLineFile : CPV3PackageFile::kLineRenamed);
    }
    return rc;
}

gCString CPV3PackageFile::ProposedReceiptName() const
{
    gCString name = package_names::Component(m_sName);
    if (name.IsEmpty())
        name = package_names::Component(m_File.FileName());
    return name.IsEmpty() ? TextOf(u"Package") : name;
}

int CPV3PackageFile::WriteReceipt()
{
    gCFRef receipt;
    const int found = GetReceiptForPackageFile(&receipt, ProposedReceiptName());
    if (found != kErrNone && found != kErrHandled)
        return found;
    // A receipt is small: made whole in memory, it replaces the earlier one
    // only once it is complete.
    gCMemFile bytes;
    const int rc = WriteReceiptFile(&bytes);
    return rc ? rc : gCFileIO::SaveMemFile(&bytes, &receipt);
}
