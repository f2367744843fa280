// The online version check and the new version's download, and the
// backbone ids of the online services and the restart painting.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include <string>

namespace {

enum : int {
    kIdCheckVersion = int(0xFF001171),
    kIdAbortTransfers = int(0xFF001172),
    kIdDownloadNewVersion = int(0xFF001098),
    kIdCancelDownload = int(0xFF0F0014),
    kIdTestRestart = int(0xFF001175),
    kIdProcessRestart = int(0xFF001176),
    kIdShareColour = int(0xFF001299),
};
constexpr uint32_t kBuildTypeString = 100;
constexpr uint32_t kServerString = 101;

// Every byte of the text's UTF-8 form but the unreserved characters of an
// address as %XX, so that no value can add a parameter or end the query.
gCString PercentEncoded(const gCString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a signed one above 7F would be negative and index before the
    // start of kHex. An é, bytes C3 A9, becomes %C3%A9, and a space %20.
    for (unsigned char c : text.Utf8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    gCString encoded;
    encoded.CopyStringUtf8(out);
    return encoded;
}

} // namespace

// Puts server and path, parted by a bar, before the parameters. Those two go in unencoded, and
// lang= follows the path directly, so the path must already end with what introduces a query. The
// version is encoded once and sent under two names.
gCString CHFMBackbone::VersionCheckRequest(const SVersionQuery& q)
{
    const gCString version = PercentEncoded(q.sVersion);
    return q.sServer + (u"|" + q.sPath) + (u"lang=" + PercentEncoded(q.sLanguage)) + (u"&version=" + version) +
           (u"&buildtype=" + PercentEncoded(q.sBuildType)) + (u"&buildstring=" + version) +
           (u"&platform=" + PercentEncoded(q.sPlatform));
}

// Gathers the values that VersionCheckRequest puts together. Without an application the version
// and language stay empty, and the language also needs the application to be a CHFMApp.
CHFMBackbone::SVersionQuery CHFMBackbone::VersionQueryOfApp()
{
    SVersionQuery q;
    q.sServer = AppString(kServerString, 0);
    q.sPath = AppString(kServerString, 1);
    q.sBuildType = AppString(kBuildTypeString, 0);
    if (const CHFMApp* app = dynamic_cast<const CHFMApp*>(CAppBase::m_pApp))
        q.sLanguage = app->LanguageCode();
    if (CAppBase::m_pApp)
        q.sVersion = CAppBase::m_pApp->AppVersionStringBuild();
    q.sPlatform = u"OSX";
    return q;
}

int CHFMBackbone::CheckVersion()
{
    // A transfer under way is left to finish, and the caller is told kErrNone although no check
    // was started.
    if (m_pTransferManager->State() == CTransferManagerBase::kBusy)
        return kErrNone;
    m_fTransfersActive = 1;
    return m_pTransferManager->StartVersionCheck(VersionCheckRequest(VersionQueryOfApp()));
}

int CHFMBackbone::DownloadNewVersion()
{
    m_fTransfersActive = 1;
    return m_pTransferManager->DoInstallerDownload();
}

bool CHFMBackbone::SwitchOnline(int id, const SArg& arg, int set, SOutcome& out)
{
    // Cases that break reach the error test at the end, where a failure stops the call with its
    // code. Those that return true themselves leave out as it was.
    switch (id) {
    case kIdCheckVersion:
        out.rc = CheckVersion();
        break;
    case kIdAbortTransfers:
        // Aborting while nothing is running counts as success.
        if (m_pTransferManager->State() == CTransferManagerBase::kBusy)
            out.rc = m_pTransferManager->AbortTransfers();
        break;
    case kIdDownloadNewVersion:
        out.rc = DownloadNewVersion();
        break;
    case kIdCancelDownload:
        out.rc = m_pTransferManager->CancelDownload();
        break;
    case kIdTestRestart:
        if (!set)
            arg.Write(int32_t(TestForPVRestart()));
        return true;
    case kIdProcessRestart: {
        int32_t reopen = 0;
        // A set with 0 declines the painting, which still moves it to the old copy; a get does
        // nothing.
        if (set && arg.Read(reopen))
            out.rc = ProcessPVRestart(reopen);
        break;
    }
    case kIdShareColour: {
        int32_t contact = 0;
        // Contact stays 0 if no value can be read, and the colour is sent all the same.
        arg.Read(contact);
        SendColourToChatContact(m_cCurrentColour, uint32_t(contact));
        return true;
    }
    default:
        return false;
    }
    if (out.rc)
        out.eNext = ENext::kReturn;
    return true;
}
