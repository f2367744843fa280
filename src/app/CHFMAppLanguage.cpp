/*
 * Loads the program's string files and base font, picks the interface language and records the
 * user's choice of another one. InitResFile drives the start: the immutable strings come first
 * because they are the table from which SetupLanguageCode takes its file names, and the texts are
 * completed last, once the tables are loaded. The list of language folders is shared by nearly
 * everything here: SetupLanguageCode fills and sorts it, and a folder's position in it is the
 * number used by the language menu and by SetSelectedLanguage. A new choice goes to the preference
 * file, which SetupLanguageCode reads at the next start.
 */
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFRelative.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCStringTable.h"
#include "platform/PlatformStartupTrace.h"
#include "text/CTextList.h"
#include "text/TextWidgets.h"
#include "text/gCFont.h"
#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kLanguagePrefsFileString = 201;
constexpr uint32_t kBaseFontFileString = 202;
constexpr uint32_t kLanguageFileString = 203;
constexpr uint32_t kSystemLanguageNotice = 3000000001u;
// Both ids exceed the int32_t range and are held as negative numbers (3001000256 as -1293967040),
// so they cannot clash with the folder positions, 0 and up, in the same menu. The cast to uint32_t
// gives back the id for the text lookup.
constexpr int32_t kMenuSystemLanguage = 3001000256;
constexpr int32_t kMenuSeparator = 3001000509;
// The language preference file holds a code of a few characters.
constexpr int64_t kMaxStoredCodeBytes = 64;

gCString Text(const char16_t* text) {
    gCString s;
    s = text;
    return s;
}

// The rest brings its own leading ":", so without an application object ":Languages" gives
// "Resources:Languages".
gCString ResourcePath(const char16_t* rest) {
    gCString path = CAppBase::m_pApp ? CAppBase::m_pApp->ResourceFolderName() : Text(u"Resources");
    return path + Text(rest);
}

// Opens a string file found at the path below the application root.
bool OpenRelative(gCFile& file, const gCString& path) {
    return gCFileIO::InitLoadFile(file, path, kOpenReadOnly, 0) == kErrNone && file.IsOpen();
}

bool OpenInFolder(gCFile& file, const gCFolderRef& folder, const gCString& name) {
    gCFRef ref;
    return folder.GetFileRef(name, ref) == kErrNone && ref.Exists() && file.Open(&ref, kOpenReadOnly) == kErrNone;
}

// The language code's UTF-16 units as they lie in the preference file.
gCString CodeFromBytes(gCMemFile& data) {
    // An odd last byte is dropped: 5 bytes give 2 units. The copy goes byte by byte, so the buffer
    // needs no alignment for 16-bit units, and the code ends at the first zero unit or at the end
    // of the data.
    std::u16string units(size_t(data.Length() / 2), u'\0');
    std::copy_n(reinterpret_cast<const char*>(data.Data()), units.size() * 2, reinterpret_cast<char*>(units.data()));
    gCString code;
    code = units.c_str();
    return code;
}

bool IsSystemCode(const gCString& code) {
    return code == Text(u"??");
}

void ReportLanguagesFolder(int code) {
    ReportError(code, Text(u"Pictova couldn't access the 'Languages' folder in your Resources, you may need to "
                           u"reinstall the application."));
}

} // namespace

gCString CHFMApp::LanguageCodeForOSID(int id) {
    // The position is the system's id, so the order must stay as it is and "ES" stands twice, at 4
    // and 10. Id 7 gives "SCN"; -1 and 16 give an empty string.
    static const char16_t* const kCodes[] = {u"EN", u"FR", u"DE", u"IT", u"ES", u"NL",  u"RU",   u"SCN",
                                             u"CN", u"JA", u"ES", u"TR", u"PT", u"PB", u"ESLA", u"KO"};
    return id >= 0 && id < int(std::size(kCodes)) ? Text(kCodes[id]) : gCString();
}

int CHFMApp::InitResFile() {
    platform::TraceStartup("launched");
    gCFile immutable;
    if (!OpenRelative(immutable, ResourcePath(u":Languages:ImmutableStrings.tsf")) ||
        StringTable().AppendFromRes(&immutable, 0)) {
        ReportError(kErrFileReadWrite, Text(u"Pictova failed to load in the ImmutableStrings resource file, you "
                                            u"may need to reinstall the application."));
        return kErrCreateObject;
    }
    (void)immutable.Close(); // read only: nothing to flush
    // Any failure in here leaves as kErrCreateObject, whatever the code was; SetupLanguageCode has
    // reported the folder errors itself.
    if (SetupLanguageCode())
        return kErrCreateObject;
    if (int rc = CApp::InitResFile())
        return rc;
    if (int rc = LoadBaseFont())
        return rc;
    gCFile version;
    if (!OpenRelative(version, ResourcePath(u":version_demo.tsf")) || StringTable().AppendFromRes(&version, 1)) {
        ReportError(kErrFileReadWrite, Text(u"Pictova failed to load in the Version resource file, you may need "
                                            u"to reinstall the application."));
        return kErrCreateObject;
    }
    // Both steps change entries already in the string table, so they must follow the last file
    // appended to it.
    SetupOEMRequirements();
    const int rc = SetupBuildVariantRequirements();
    platform::TraceStartup("resources");
    return rc;
}

int CHFMApp::InitServices() {
    if (const int rc = RegisterTextWidgets())
        return rc;
    const int rc = CApp::InitServices();
    platform::TraceStartup("services");
    return rc;
}

// A missing font name or font file is no error and the start goes on without it; a file that
// exists but cannot be opened, indexed or loaded is one. A font in the current language's folder
// wins over the one in the resource folder.
int CHFMApp::LoadBaseFont() {
    const gCString name = StringTable().GetEntry(kBaseFontFileString);
    if (IsMissingText(name))
        return kErrNone;
    gCFolderRef folder;
    gCFile file;
    bool found = GetCurrentPictovaLanguageFolder(&folder) == kErrNone && OpenInFolder(file, folder, name);
    if (!found) {
        gCFRelative ref(ResourcePath(u":") + name, 0);
        if (!ref.IsValid() || !ref.Exists())
            return kErrNone;
        if (int rc = file.Open(&ref, kOpenReadOnly))
            return rc;
    }
    gCResourceIndex index;
    if (int rc = index.SetupIndex(&file))
        return rc;
    return gCFont::LoadFromRes(Text(u"PV3_BaseFont"), &file, &index);
}

// --- Choosing the language -------------------------------------------------------

void CHFMApp::ClearLanguageFolders() {
    for (int i = 0; i < m_aLanguageFolders.GetSize(); ++i)
        delete m_aLanguageFolders[i];
    m_aLanguageFolders.RemoveAll();
}

int CHFMApp::FindLanguageFolder(const gCString& code) const {
    for (int i = 0; i < m_aLanguageFolders.GetSize(); ++i)
        if (m_aLanguageFolders[i] && gCString::CompareStringsNoCase(m_aLanguageFolders[i]->Name(), code) == 0)
            return i;
    return -1;
}

// Succeeds in every case: a missing, unreadable or overlong file (more than 64 bytes, which is 32
// units) leaves the code empty, which the caller takes as no choice made.
int CHFMApp::StoredLanguageCode(gCString& code) {
    code = gCString();
    const gCString name = StringTable().GetEntry(kLanguagePrefsFileString);
    gCFolderRef folder;
    gCFRef file;
    if (IsMissingText(name) || CPV3FileLocationManager::GetPictovaAppDataFolder(&folder) ||
        folder.GetFileRef(name, file) || !file.Exists())
        return kErrNone;
    gCMemFile data;
    if (gCFileIO::LoadMemFile(data, &file) || data.Length() > kMaxStoredCodeBytes)
        return kErrNone;
    code = CodeFromBytes(data);
    return kErrNone;
}

int32_t CHFMApp::ChosenLanguage() const {
    if (m_sChosenLanguageCode.IsEmpty() || IsSystemCode(m_sChosenLanguageCode))
        return kSystemLanguage;
    const int i = FindLanguageFolder(m_sChosenLanguageCode);
    // A chosen code whose folder is gone falls back to the position of the language in
    // m_sLanguageCode.
    return i >= 0 ? int32_t(i) : int32_t(FindLanguageFolder(m_sLanguageCode));
}

// Settles the code in steps: the stored choice, else the system's language, else "EN". If no
// folder bears that code, the EN folder is taken, else the first by name. With nothing stored and
// system id 7, "SCN" is tried; without such a folder the result is EN.
int CHFMApp::SetupLanguageCode() {
    const gCString fileName = StringTable().GetEntry(kLanguageFileString);
    if (IsMissingText(fileName))
        return kErrBadParam;
    gCFolderRef languages;
    int rc = GetPictovaLanguageResourceFolder(&languages);
    ClearLanguageFolders();
    gCArray<gCFRef*> files;
    if (!rc)
        rc = gCFileIO::GetDirectoryContents(languages, &files, &m_aLanguageFolders);
    // Only the folders are wanted; the listed files are owned here and are freed before the error
    // return, so that neither path leaks them.
    for (int i = 0; i < files.GetSize(); ++i)
        delete files[i];
    if (rc) {
        ReportLanguagesFolder(rc);
        return rc;
    }
    // The sort below takes the address of the first element, so an empty list must not get that
    // far.
    if (m_aLanguageFolders.GetSize() == 0) {
        ReportError(kErrCreateObject, Text(u"Pictova couldn't find any languages in your 'Languages' folder, you "
                                           u"may need to reinstall the application."));
        return kErrNone;
    }
    // The listing's order is the file system's; by name it is the same on every machine.
    std::sort(&m_aLanguageFolders[0], &m_aLanguageFolders[0] + m_aLanguageFolders.GetSize(),
              [](const gCFolderRef* a, const gCFolderRef* b) {
                  return gCString::CompareStringsNoCase(a->Name(), b->Name()) < 0;
              });
    gCString code;
    StoredLanguageCode(code);
    // Kept before the fallbacks change the code, so that ChosenLanguage can still tell "follow the
    // system" from a language picked by name.
    m_sChosenLanguageCode = code;
    if (code.IsEmpty() || IsSystemCode(code)) {
        const gCString system = LanguageCodeForOSID(GetOSLanguageID());
        if (!system.IsEmpty())
            code = system;
    }
    if (code.IsEmpty() || IsSystemCode(code))
        code = Text(u"EN");
    int found = FindLanguageFolder(code);
    if (found < 0) {
        // FindLanguageFolder gives -1 when there is no EN folder; the maximum turns that into 0,
        // the first folder.
        found = std::max(FindLanguageFolder(Text(u"EN")), 0);
        code = m_aLanguageFolders[found]->Name();
        code.ToUpper();
    }
    m_sLanguageCode = code;
    // The path takes the folder's own spelling, never the stored text.
    SetLanguageStringFile(Text(u"Languages:") + m_aLanguageFolders[found]->Name() + Text(u":") + fileName);
    return kErrNone;
}

// Creates the folder when it is missing, so success does not mean that it holds any language.
int CHFMApp::GetPictovaLanguageResourceFolder(gCFolderRef* pFolder) {
    if (!pFolder)
        return kErrBadParam;
    if (pFolder->SetRelativeReference(ResourcePath(u":Languages"), 0))
        return kErrCreateObject;
    return (!pFolder->Exists() && pFolder->Create()) ? kErrCreateObject : kErrNone;
}

int CHFMApp::GetCurrentPictovaLanguageFolder(gCFolderRef* pFolder) {
    // Being static, this reaches the list through the global application object; none, or one of
    // another class, gives kErrBadParam, as does a call before a language is set.
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (!pFolder || !app || app->m_sLanguageCode.IsEmpty())
        return kErrBadParam;
    const int i = app->FindLanguageFolder(app->m_sLanguageCode);
    if (i >= 0) {
        *pFolder = *app->m_aLanguageFolders[i];
        return pFolder->Exists() ? kErrNone : kErrCreateObject;
    }
    return kErrCreateObject;
}

// Each language is listed under its folder's position, not its row: if the second of three folders
// has no readable name, the ids are 0 and 2. The list is cleared first, so a failure leaves it
// empty.
int CHFMApp::GetFormattedLanguageList(CTextList* pList) {
    if (!pList)
        return kErrBadParam;
    pList->Clear();
    const gCString fileName = StringTable().GetEntry(kLanguageFileString);
    if (IsMissingText(fileName))
        return kErrBadParam;
    const gCString system = StringTable().GetString(uint32_t(kMenuSystemLanguage), 0);
    if (!IsMissingText(system))
        pList->Add(system, kMenuSystemLanguage);
    bool addedLanguage = false;
    for (int i = 0; i < m_aLanguageFolders.GetSize(); ++i) {
        gCFile file;
        if (!m_aLanguageFolders[i] || !OpenInFolder(file, *m_aLanguageFolders[i], fileName))
            continue;
        const gCString name = gCStringTable::FindFromFile(&file, Text(u"PV3_StringFileLanguage"), 0);
        if (IsMissingText(name))
            continue;
        // The separator is added once, before the first language, and only when the system entry
        // stands above it.
        if (!addedLanguage && pList->GetCount() > 0)
            pList->Add(StringTable().GetString(uint32_t(kMenuSeparator), 0), kMenuSeparator);
        addedLanguage = true;
        pList->Add(name, i);
    }
    return kErrNone;
}

int CHFMApp::SetSelectedLanguage(int32_t language) {
    gCString fileName = StringTable().GetEntry(kLanguageFileString);
    if (IsMissingText(fileName))
        fileName = Text(u"system.tsf");
    const bool system = language == kSystemLanguage;
    // kSystemLanguage is negative as an int32_t, so it must be recognised before the range check,
    // which would refuse it.
    if (!system && (language < 0 || language >= m_aLanguageFolders.GetSize() || !m_aLanguageFolders[language]))
        return kErrLanguageIndex;
    // Set before the update, because UpdateLanguagePreferenceFile writes this member.
    m_sLanguageCode = system ? Text(u"??") : m_aLanguageFolders[language]->Name();
    if (UpdateLanguagePreferenceFile())
        return kErrLanguageWrite;
    // Follows only after the update reports no error, so a failed write leaves the remembered
    // choice alone.
    m_sChosenLanguageCode = m_sLanguageCode;
    gCString notice;
    if (system) {
        notice = StringTable().GetEntry(kSystemLanguageNotice);
    } else {
        gCFile file;
        if (!OpenInFolder(file, *m_aLanguageFolders[language], fileName))
            return kErrNone;
        // Read from the newly chosen language's file, since the loaded texts are still those of
        // the old one.
        notice = gCStringTable::FindFromFile(&file, Text(u"PV3_LanguageChangeNotification"), 0);
    }
    if (!notice.IsEmpty() && IsMissingText(notice))
        notice = Text(u"Please restart Pictova for changes to take effect.");
    gMessageBox(notice, Text(u"Message"));
    return kErrNone;
}

int CHFMApp::SetSelectedLanguage(const gCString& code) {
    if (IsSystemCode(code))
        return SetSelectedLanguage(kSystemLanguage);
    const int i = FindLanguageFolder(code);
    return i < 0 ? kErrLanguageIndex : SetSelectedLanguage(int32_t(i));
}

// Writes the bare UTF-16 units without an end, "FR" as 4 bytes, which is the form CodeFromBytes
// reads. Without a file name or data folder nothing is written and the result is still kErrNone.
int CHFMApp::UpdateLanguagePreferenceFile() {
    const gCString name = StringTable().GetEntry(kLanguagePrefsFileString);
    gCFolderRef folder;
    if (IsMissingText(name) || CPV3FileLocationManager::GetPictovaAppDataFolder(&folder))
        return kErrNone;
    gCFRef file;
    gCMemFile data;
    if (folder.GetFileRef(name, file) || data.WriteBlock(m_sLanguageCode.Units(), m_sLanguageCode.Length() * 2) ||
        gCFileIO::SaveMemFile(&data, &file))
        return kErrFileReadWrite;
    return kErrNone;
}

// --- Completing texts ---------------------------------------------------------------

int CHFMApp::ReplaceStringSubset(uint32_t id, const gCString& find, const gCString& replacement) {
    gCString text = StringTable().GetEntry(id);
    if (IsMissingText(text) || IsMissingText(replacement))
        return kErrNone;
    if (find.IsEmpty())
        text = replacement;
    else
        text.Replace(find, replacement);
    StringTable().ChangeEntry(id, text);
    return kErrNone;
}

int CHFMApp::SetupOEMRequirements() {
    struct SProviderEntry {
        const char16_t* name;
        uint32_t id;
    };
    static const SProviderEntry kEntries[] = {{u"OEM_WebLink", 3000000004u},
                                             {u"OEM_GeneralSupportSite", 3000000005u},
                                             {u"PV3_DownloadUpdate", 3000000011u}};
    // The current language's own provider file is preferred to the one shared in the languages
    // folder; with neither, the texts stay as loaded.
    gCFolderRef folder;
    gCFile file;
    const gCString name = Text(u"provider.tsf");
    bool open = GetCurrentPictovaLanguageFolder(&folder) == kErrNone && OpenInFolder(file, folder, name);
    if (!open)
        open = GetPictovaLanguageResourceFolder(&folder) == kErrNone && OpenInFolder(file, folder, name);
    if (!open)
        return kErrNone;
    // A table of its own, so the provider's entries reach the program's table only through the
    // three ids listed above.
    gCStringTable provider(1);
    provider.GetFromRes(&file);
    for (const SProviderEntry& entry : kEntries)
        ReplaceStringSubset(entry.id, gCString(), provider.GetEntry(Text(entry.name)));
    return kErrNone;
}

int CHFMApp::SetupBuildVariantRequirements() {
    // Fills placeholders inside loaded texts: "@@" takes the text of another entry, and "@"
    // becomes "24".
    ReplaceStringSubset(3000000456u, Text(u"@@"), StringTable().GetEntry(3000000925u));
    ReplaceStringSubset(3000000689u, Text(u"@"), Text(u"24"));
    return kErrNone;
}
