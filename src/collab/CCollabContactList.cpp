/*
 * Stores the chat contacts in a folder tree and loads them back. The root folder holds the user's
 * own record and avatar and the list of friends' addresses; each friend has a subfolder named by
 * address with a record, an avatar and chat logs. In the contacts vector the user comes first and
 * the friends follow, an order that SaveContacts and LoadContacts both rely on. Records are tagged
 * blocks, written through gCPersistencyUtils and taken apart by the two reader classes. New chat
 * entries go into a capped history in memory and at once into a monthly log.
 */
#include "collab/CCollabContactList.h"
#include "app/CCollabAsset.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collab/CCollabChatFiles.h"
#include "collab/CollabText.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include <algorithm>
#include <ctime>
#include <string_view>

namespace {

constexpr uint32_t kCollabFolder = 0xFF004120;
constexpr const char* kRootName = "Chat Contacts";
constexpr const char* kListFile = "Contact List.prs";
constexpr const char* kContactFile = "Contact.prs";
constexpr const char* kAvatarFile = "Avatar.png";
constexpr int32_t kMinStoredAvatarSide = 4;
constexpr const char* kLogFolder = "Chat Log";
constexpr size_t kMaxAddressBytes = 1023;
constexpr uint16_t kLineSeparator = 0x2028;

// The list file's records: the addresses, in order.
class CListReader : public gCPersistencyUtils {
public:
    explicit CListReader(std::vector<std::string>& addresses) : m_rAddresses(addresses) {}
    int ParseLoadBlock(gCStream& stream, int tag, long long) override
    {
        gCString text;
        // A foreign tag, a full list and an unreadable string all count as success, so one bad
        // record does not fail the whole list.
        if (uint32_t(tag) != CCollabContactList::kTagContact || m_rAddresses.size() >= CCollabContactList::kMaxContacts ||
            stream.ReadString(text) != kErrNone)
            return kErrNone;
        const std::string address = text.Utf8();
        // Repeats are dropped and the first place is kept: a, b, a loads as a, b.
        if (CCollabContactList::ValidAddress(address) &&
            std::find(m_rAddresses.begin(), m_rAddresses.end(), address) == m_rAddresses.end())
            m_rAddresses.push_back(address);
        return kErrNone;
    }

private:
    std::vector<std::string>& m_rAddresses;
};

// A contact's own records.
class CContactReader : public gCPersistencyUtils {
public:
    explicit CContactReader(CCollabContact& contact) : m_rContact(contact) {}
    int ParseLoadBlock(gCStream& stream, int tag, long long length) override
    {
        using L = CCollabContactList;
        // The one numeric record, so it is handled before the text tags. Unlike an unknown tag, a
        // failed read here is an error.
        if (uint32_t(tag) == L::kTagSubscription)
            return stream.ReadInt32(m_rContact.m_nSubscription) == kErrNone ? int(kErrNone) : int(kErrFileReadWrite);
        gCString text;
        // Text is read just for the known tags; others return with the stream untouched.
        switch (uint32_t(tag)) {
        case L::kTagName:
        case L::kTagDetails:
        case L::kTagAddress:
        case L::kTagChatLine:
            if (const int rc = L::ReadRecordText(stream, length, text))
                return rc;
            break;
        default:
            return kErrNone;
        }
        if (uint32_t(tag) == L::kTagName)
            m_rContact.m_sName = text;
        else if (uint32_t(tag) == L::kTagDetails)
            m_rContact.m_sDetails = text;
        else if (uint32_t(tag) == L::kTagAddress)
            m_rContact.m_sAddress = text.Utf8();
        else
            AddChatLine(text);
        return kErrNone;
    }

private:
    // A stored line that does not read costs only itself.
    void AddChatLine(const gCString& line)
    {
        // Once the history is full, further stored lines are ignored rather than pushing out those
        // already read.
        if (line.IsEmpty() || m_rContact.m_aHistory.size() >= CCollabContactList::kHistoryCap)
            return;
        // A blank entry for ParseLogEntry to fill; it joins the history only if the line parses.
        CCollabContact::CChatEntry entry(0, gCString(), 0, 0);
        if (CCollabChatFiles::ParseLogEntry(m_rContact, entry, line) == kErrNone)
            m_rContact.m_aHistory.push_back(std::move(entry));
    }

    CCollabContact& m_rContact;
};

// The whole file, when it exists and is not larger than the lists ever are.
int LoadSmallFile(gCFolderRef& folder, const char* name, gCMemFile& data)
{
    gCFRef ref;
    if (const int rc = folder.GetFileRef(CollabText(name), ref))
        return rc;
    gCFile file;
    // Whatever the reason, a file that does not open is reported as not found.
    if (file.Open(&ref, kOpenReadOnly) != kErrNone)
        return kErrFileNotFound;
    if (file.Length() > CCollabContactList::kMaxFileBytes)
        return kErrInvalidFile;
    return gCFileIO::LoadMemFile(data, &file);
}

int SaveFile(gCFolderRef& folder, const char* name, gCMemFile& data)
{
    gCFRef ref;
    if (const int rc = folder.GetFileRef(CollabText(name), ref))
        return rc;
    return gCFileIO::SaveMemFile(&data, &ref);
}

int ContactFolder(const gCFolderRef& root, const std::string& address, gCFolderRef& folder)
{
    // The address becomes a folder name, so it must pass ValidAddress first; a path separator in
    // it would lead to a different folder.
    if (!CCollabContactList::ValidAddress(address))
        return kErrBadParam;
    folder = root;
    return folder.AddFolderToPath(CollabText(address));
}

int LoadFriend(const gCFolderRef& root, const std::string& address, std::unique_ptr<CCollabContact>& contact)
{
    gCFolderRef folder;
    gCMemFile data;
    // A friend without a folder or a readable record file is reported as not found, whichever step
    // failed.
    if (ContactFolder(root, address, folder) != kErrNone || LoadSmallFile(folder, kContactFile, data) != kErrNone)
        return kErrFileNotFound;
    contact = std::make_unique<CCollabContact>();
    // The chat lines find their asset files by the address, which the
    // record must then confirm.
    contact->m_sAddress = address;
    if (const int rc = CCollabContactList::ReadContact(data, data.Length(), *contact, false))
        return rc;
    // A record in one friend's folder that names another address is refused as damaged.
    return contact->m_sAddress == address ? int(kErrNone) : int(kErrDamagedObject);
}

} // namespace

int CCollabContactList::GetContactRootFolderRef(gCFolderRef& folder)
{
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(kCollabFolder, &folder, 1))
        return rc;
    return folder.AddFolderToPath(CollabText(kRootName));
}

bool CCollabContactList::ValidAddress(const std::string& address)
{
    // Requires exactly one '@' with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c"
    // fail.
    const size_t at = address.find('@');
    if (address.empty() || address.size() > kMaxAddressBytes || at == 0 || at == std::string::npos ||
        at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative, count
        // as below 0x20 and rule out every non-ASCII address. The listed characters are refused
        // because the address serves as a folder name.
        return uint8_t(c) <= 0x20 || uint8_t(c) == 0x7F || std::string_view("\"&'/:<>\\").find(c) != std::string_view::npos;
    });
}

int CCollabContactList::WriteList(gCStream& stream, const Contacts& contacts, size_t first)
{
    // SaveContacts passes 1 for first, which leaves the user's own entry out of the list.
    for (size_t i = first; i < contacts.size(); ++i)
        if (contacts[i])
            if (const int rc = gCPersistencyUtils::WritePersistencyData(&stream, int(kTagContact),
                                                                        CollabText(contacts[i]->m_sAddress)))
                return rc;
    return kErrNone;
}

int CCollabContactList::ReadList(gCStream& stream, int64_t length, std::vector<std::string>& addresses)
{
    // A list too short for one record is an empty one.
    if (length < 5)
        return kErrNone;
    CListReader reader(addresses);
    return reader.LoadPersistencyData(stream, length);
}

int CCollabContactList::WriteContact(gCStream& stream, const CCollabContact& contact)
{
    using U = gCPersistencyUtils;
    if (const int rc = U::WritePersistencyData(&stream, int(kTagName), contact.m_sName))
        return rc;
    if (const int rc = U::WritePersistencyData(&stream, int(kTagDetails), contact.m_sDetails))
        return rc;
    const size_t count = contact.m_aHistory.size();
    // Writes the newest kStoredLines entries, oldest first. With three more than that the loop
    // starts at index 3; the comparison keeps the unsigned subtraction from wrapping when there
    // are fewer.
    for (size_t i = count > kStoredLines ? count - kStoredLines : 0; i < count; ++i)
        if (const int rc = U::WritePersistencyData(&stream, int(kTagChatLine), contact.m_aHistory[i].CreateLogEntry()))
            return rc;
    // The address comes after the chat lines, which is why LoadFriend has to set it before the
    // record is read.
    if (const int rc = U::WritePersistencyData(&stream, int(kTagAddress), CollabText(contact.m_sAddress)))
        return rc;
    return U::WritePersistencyData(&stream, int(kTagSubscription), int(contact.m_nSubscription));
}

int CCollabContactList::ReadRecordText(gCStream& stream, int64_t length, gCString& text)
{
    // Checked before the length sizes a buffer.
    if (length < 0 || length > kMaxFileBytes)
        return kErrFileReadWrite;
    // Two bytes make one UTF-16 unit, and an odd last byte is not read: 7 bytes give 3 units.
    std::u16string units(size_t(length / 2), u'\0');
    if (const int rc = stream.ReadBlock(units.data(), int64_t(units.size() * 2)))
        return rc;
    // The writer ends the text with CR LF and, in memory, a 0 unit.
    while (!units.empty() && units.back() == u'\0')
        units.pop_back();
    // Works only after the zeros are gone, as the line end must be last. "Al", CR, LF and a 0 are
    // five units; the 0 goes first, then CR LF, leaving "Al".
    if (units.size() >= 2 && units.compare(units.size() - 2, 2, u"\r\n") == 0)
        units.resize(units.size() - 2);
    // Assigned through a pointer, so the text ends at the first 0 unit if one is left inside.
    text = units.c_str();
    return kErrNone;
}

int CCollabContactList::ReadContact(gCStream& stream, int64_t length, CCollabContact& contact, bool own)
{
    CContactReader reader(contact);
    if (const int rc = reader.LoadPersistencyData(stream, length))
        return rc;
    if (own)
        return kErrNone;
    if (!ValidAddress(contact.m_sAddress))
        return kErrDamagedObject;
    // A friend without a name is shown by the part before the '@': "painter@host" becomes
    // "painter".
    if (contact.m_sName.IsEmpty())
        contact.m_sName = CollabText(contact.m_sAddress.substr(0, contact.m_sAddress.find('@')));
    return kErrNone;
}

int CCollabContactList::ContactFolderOf(const CCollabContact& contact, gCFolderRef& folder)
{
    gCFolderRef root;
    if (const int rc = GetContactRootFolderRef(root))
        return rc;
    // No address means the user, whose files lie in the root folder itself.
    if (contact.m_sAddress.empty()) {
        folder = root;
        return kErrNone;
    }
    return ContactFolder(root, contact.m_sAddress, folder);
}

int CCollabContactList::SaveContact(const gCFolderRef& folder, const CCollabContact& contact)
{
    // A copy, because SaveFile takes a folder it may change and the caller's is const.
    gCFolderRef target = folder;
    gCMemFile record;
    if (const int rc = WriteContact(record, contact))
        return rc;
    if (const int rc = SaveFile(target, kContactFile, record))
        return rc;
    CImage* avatar = contact.m_pAvatar.get();
    // With no usable picture the old file is deleted; otherwise the next load would bring back an
    // avatar the contact no longer has. A picture of 3 by 64 is treated as none, one of 4 by 4 is
    // stored.
    if (!avatar || !avatar->IsValid() || avatar->Width() < kMinStoredAvatarSide ||
        avatar->Height() < kMinStoredAvatarSide) {
        (void)gCFileIO::FileDelete(target, CollabText(kAvatarFile));
        return kErrNone;
    }
    gCMemFile png;
    if (const int rc = gCImageIO::WriteImage(png, avatar, CollabText("PNG"), gCImageIO::m_sDefaultSaveParams))
        return rc;
    return SaveFile(target, kAvatarFile, png);
}

int CCollabContactList::LoadContactAvatar(const gCFolderRef& folder, CCollabContact& contact)
{
    gCFRef ref;
    auto avatar = std::make_unique<CImage>();
    const bool read = folder.GetFileRef(CollabText(kAvatarFile), ref) == kErrNone && ref.Exists() &&
                      gCImageIO::ReadImageFile(ref.Reference(), *avatar) == kErrNone;
    // Measured against kMinAvatarSide, not the limit used when saving. A missing, unreadable or
    // smaller picture clears the icon and still counts as success.
    if (read && avatar->IsValid() && avatar->Width() >= kMinAvatarSide && avatar->Height() >= kMinAvatarSide)
        contact.SetIcon(std::move(avatar));
    else
        contact.SetIcon(nullptr);
    return kErrNone;
}

int CCollabContactList::SaveContacts(const Contacts& contacts)
{
    gCFolderRef root;
    if (const int rc = GetContactRootFolderRef(root))
        return rc;
    // The root must exist before any file is written into it.
    if (const int rc = gCFileIO::MakeFolder(root))
        return rc;
    if (!contacts.empty() && contacts.front())
        if (const int rc = SaveContact(root, *contacts.front()))
            return rc;
    // Just the user, or nobody, is left.
    if (contacts.size() < 2) {
        // A missing list is as good as an empty one.
        (void)gCFileIO::FileDelete(root, CollabText(kListFile));
        return kErrNone;
    }
    gCMemFile list;
    if (const int rc = WriteList(list, contacts, 1))
        return rc;
    if (const int rc = SaveFile(root, kListFile, list))
        return rc;
    for (size_t i = 1; i < contacts.size(); ++i) {
        gCFolderRef folder;
        // An empty slot or an unusable address skips that friend and does not stop the others from
        // being saved.
        if (!contacts[i] || ContactFolder(root, contacts[i]->m_sAddress, folder) != kErrNone)
            continue;
        if (const int rc = gCFileIO::MakeFolder(folder))
            return rc;
        if (const int rc = SaveContact(folder, *contacts[i]))
            return rc;
    }
    return kErrNone;
}

int CCollabContactList::LoadContacts(Contacts& contacts)
{
    gCFolderRef root;
    if (const int rc = GetContactRootFolderRef(root))
        return rc;
    if (gCMemFile own; !contacts.empty() && contacts.front() && LoadSmallFile(root, kContactFile, own) == kErrNone) {
        CCollabContact& self = *contacts.front();
        // The stored record is read into a separate object, so a failed read leaves the user's
        // contact as it was.
        CCollabContact read;
        if (ReadContact(own, own.Length(), read, true) == kErrNone) {
            // Details already set in memory win over the stored ones. The history below is
            // appended without such a test, so a second call would add the stored lines again.
            if (self.m_sName.IsEmpty())
                self.m_sName = read.m_sName;
            if (self.m_sDetails.IsEmpty())
                self.m_sDetails = read.m_sDetails;
            for (CCollabContact::CChatEntry& entry : read.m_aHistory)
                self.m_aHistory.push_back(std::move(entry));
        }
        if (!self.m_pAvatar)
            (void)LoadContactAvatar(root, self);
    }
    gCMemFile data;
    if (LoadSmallFile(root, kListFile, data) != kErrNone)
        return kErrNone;
    std::vector<std::string> addresses;
    // A failure is held back until the end: the addresses read before it are still loaded, and the
    // caller learns of it through the return value.
    const int rc = ReadList(data, data.Length(), addresses);
    for (const std::string& address : addresses) {
        // Friends already in memory are passed over, so loading again does not double them.
        const bool known = std::any_of(contacts.begin(), contacts.end(),
                                       [&](const auto& contact) { return contact && contact->m_sAddress == address; });
        std::unique_ptr<CCollabContact> contact;
        // A friend whose record does not load is left out without an error.
        if (!known && LoadFriend(root, address, contact) == kErrNone) {
            // Presence is not among the stored records, so a loaded friend starts as signed out.
            contact->m_nPresence = CCollabContact::kPresenceSignedOut;
            gCFolderRef folder;
            if (ContactFolder(root, address, folder) == kErrNone)
                (void)LoadContactAvatar(folder, *contact);
            contacts.push_back(std::move(contact));
        }
    }
    return rc;
}

namespace {

// The history's new newest entry, the oldest dropped beyond the cap.
CCollabContact::CChatEntry& AppendEntry(CCollabContact& contact, int64_t time, const gCString& text,
                                        int32_t sentByLocalUser, int32_t kind)
{
    // A loop rather than a single test, because LoadContacts can append stored lines beyond the
    // cap.
    while (contact.m_aHistory.size() >= CCollabContactList::kHistoryCap)
        contact.m_aHistory.pop_front();
    return contact.m_aHistory.emplace_back(time, text, sentByLocalUser, kind);
}

} // namespace

int CCollabContactList::AddContactHistoryText(int64_t time, CCollabContact& contact, const gCString& text,
                                              int32_t sentByLocalUser, int32_t kind)
{
    // Trailing blanks and line ends are cut once, before the entry is made, so the history and the
    // log hold the same text.
    return LogContactText(contact, AppendEntry(contact, time, text.GetTrimRight(CollabText("\t \n\r")),
                                               sentByLocalUser, kind));
}

int CCollabContactList::AddContactHistoryAsset(int64_t time, CCollabContact& contact,
                                               std::unique_ptr<CCollabAsset> asset)
{
    if (!asset)
        return kErrBadParam;
    // The name and direction are taken from the asset here, before the next step moves it into the
    // entry.
    CCollabContact::CChatEntry& entry = AppendEntry(contact, time, asset->m_sName, asset->m_fReceived ? 0 : 1,
                                                    CCollabContact::CChatEntry::kAsset);
    entry.SetChatAsset(std::move(asset));
    return LogContactText(contact, entry);
}

gCString CCollabContactList::LogFileName(const std::string& address, int64_t time)
{
    const auto seconds = std::time_t(time);
    // The month is that of the local time zone: time 0 gives the suffix "_197001" in UTC but
    // "_196912" west of it. A time that cannot be converted goes to the "No Date" file.
    std::tm local{};
    char month[20] = {};
    if (!localtime_r(&seconds, &local) || std::strftime(month, sizeof month, "_%Y%m", &local) == 0)
        return CollabText(address + "No Date.log");
    return CollabText(address + month + ".log");
}

int CCollabContactList::LogContactText(const CCollabContact& contact, const CCollabContact::CChatEntry& entry)
{
    gCFolderRef root, folder;
    if (const int rc = GetContactRootFolderRef(root))
        return rc;
    // Unlike ContactFolderOf, this does not fall back to the root folder: a contact without an
    // address gets an error and no log.
    if (const int rc = ContactFolder(root, contact.m_sAddress, folder))
        return rc;
    if (const int rc = folder.AddFolderToPath(CollabText(kLogFolder)))
        return rc;
    if (const int rc = gCFileIO::MakeFolder(folder))
        return rc;
    gCFRef ref;
    gCFile log;
    // FastForward moves to the end, so that the entry is appended. A log that cannot be opened is
    // no error, since the entry is already in the history.
    if (folder.GetFileRef(LogFileName(contact.m_sAddress, entry.m_nTime), ref) != kErrNone ||
        log.Open(&ref, kOpenReadWrite) != kErrNone || log.FastForward() != kErrNone)
        return kErrNone;
    // An entry must stay on one line of the log, so its inner line ends become U+2028. CR LF is
    // reduced to LF first; otherwise each pair would turn into two separators.
    gCString line = entry.CreateLogEntry();
    (void)line.Replace(CollabText("\r\n"), CollabText("\n"));
    (void)line.Replace(uint32_t('\r'), kLineSeparator);
    (void)line.Replace(uint32_t('\n'), kLineSeparator);
    (void)log.WriteString(line, 1);
    return kErrNone;
}
