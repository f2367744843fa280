// Names for temporary files in the scratch folder.
#include "app/CHFMApp.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "platform/PlatformFileOps.h"
#include <cerrno>
#include <unistd.h>

namespace {

// Letters without I and O, digits without 0 and 1.
constexpr char16_t kNameAlphabet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kNameLength = 6;

} // namespace

gCString CHFMApp::TempFileName(const gCString& prefix, uint32_t seed)
{
    char16_t letters[kNameLength + 1] = {};
    for (int k = 0; k < kNameLength; ++k)
        letters[k] = kNameAlphabet[(seed >> (5 * k)) & 31];
    gCString code, suffix;
    code = letters;
    suffix = u".tmp";
    return prefix + (u"_" + code) + suffix;
}

void CHFMApp::SetTempNameSeed(uint32_t seed)
{
    m_snTempSeed = seed;
    m_sfTempSeeded = true;
}

int CHFMApp::EnsureScratchFolder()
{
    if (m_cScratchFolder.IsValid())
        return kErrNone;
    const std::string scratch = platform::ScratchFolder();
    if (scratch.empty())
        return kErrFileReadWrite;
    gCString path;
    path.CopyStringUtf8(scratch);
    return m_cScratchFolder.SetReference(path);
}

// The name is reserved by creating the file, so that no other program can
// slip a file or a link in between finding the name free and using it.
int CHFMApp::CreateTempFileRef(gCFRef& result, gCString prefix)
{
    if (prefix.Utf8().find('/') != std::string::npos)
        return kErrBadParam;
    if (int rc = EnsureScratchFolder())
        return rc;
    if (!m_sfTempSeeded)
        SetTempNameSeed(uint32_t(CTimer::MilliSeconds()) * 97u);
    for (int32_t attempt = 0; attempt < kTempNameTries; ++attempt) {
        const gCString name = TempFileName(prefix, m_snTempSeed++);
        if (int rc = m_cScratchFolder.GetFileRef(name, result))
            return rc;
        const int fd = platform::CreateExclusive(result.FileReference().Utf8());
        if (fd >= 0) {
            close(fd);
            return kErrNone;
        }
        if (fd != -EEXIST) {
            result.Invalidate();
            return kErrFileOpen;
        }
    }
    result.Invalidate();
    return kErrFileExists;
}

void CHFMApp::DeleteTempFileReference(gCFRef& file)
{
    if (file.IsValid() && file.Exists())
        gCFileIO::FileDelete(file);
}
