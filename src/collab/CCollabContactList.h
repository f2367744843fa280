#pragma once
#include "app/CCollabContact.h"
#include "base/gCString.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gCFolderRef;
class gCStream;
struct CCollabAsset;

// The friends kept on disk between runs, under the data folder's "Chat
// Contacts": "Contact List.prs" names every friend by the bare address of
// its account (records kTagContact), and the friend's folder, named by that
// address, holds its "Contact.prs" (name, details, the newest chat lines,
// address and subscription), its picture "Avatar.png" and its "Chat Log"
// folder with one log file a month. The own user's record lies
// in the root. A friend is known by its address alone: two friends of one
// name on two servers keep two folders, and no name a peer chose becomes a
// path unless it is a valid bare address.
class CCollabContactList {
public:
    static constexpr uint32_t kTagContact = 0xFF004C80;
    static constexpr uint32_t kTagName = 0xFF004C81, kTagDetails = 0xFF004C82, kTagChatLine = 0xFF004C83,
                              kTagAddress = 0xFF004C84, kTagSubscription = 0xFF004C85;
    // The chat lines a record keeps: the newest of the history.
    static constexpr size_t kStoredLines = 20;
    // The smallest avatar taken back from "Avatar.png".
    static constexpr int32_t kMinAvatarSide = 5;
    static constexpr size_t kHistoryCap = 1000;
    // Files larger than this are damaged, not lists of friends.
    static constexpr int64_t kMaxFileBytes = 4 << 20;
    static constexpr size_t kMaxContacts = 10000;
    using Contacts = std::vector<std::unique_ptr<CCollabContact>>;

    // The root folder (not made here): the file location's code on failure.
    static int GetContactRootFolderRef(gCFolderRef& folder);
    // A bare address that may name a friend and its folder: one "@" with
    // text on both sides, no blank, control character or any of "&'/:<>\,
    // and at most 1023 bytes.
    static bool ValidAddress(const std::string& address);

    // The list file's records: the friends' addresses, from `first` on.
    static int WriteList(gCStream& stream, const Contacts& contacts, size_t first);
    // Reads the addresses of a list file's records; other tags and invalid
    // addresses are passed over. 0, or the record reader's code.
    static int ReadList(gCStream& stream, int64_t length, std::vector<std::string>& addresses);
    // A contact's own record file: its name, details and newest chat
    // lines, then its address and subscription.
    static int WriteContact(gCStream& stream, const CCollabContact& contact);
    // 0 with the contact filled in; kErrDamagedObject when the records hold
    // no valid address (the own record needs none), else the reader's code.
    static int ReadContact(gCStream& stream, int64_t length, CCollabContact& contact, bool own);

    // The folder of the contact's files: the root for the own record, else
    // the one named by the friend's address (not made here).
    static int ContactFolderOf(const CCollabContact& contact, gCFolderRef& folder);
    // "Contact.prs" and "Avatar.png" in the folder (which exists): the
    // avatar is written when it is at least 4 pixels each way, else the
    // file is deleted. 0 or the first failure.
    static int SaveContact(const gCFolderRef& folder, const CCollabContact& contact);
    // The contact's avatar from the folder's "Avatar.png": an image at
    // least kMinAvatarSide each way, else none. Always 0.
    static int LoadContactAvatar(const gCFolderRef& folder, CCollabContact& contact);
    // A string record's text to its stored length, without the CR LF that
    // ends it (a CR inside the text stays): 0 or the read's code.
    static int ReadRecordText(gCStream& stream, int64_t length, gCString& text);

    // Writes the own record (contacts[0]), the list file (deleted when there
    // are no friends) and every friend's record: 0 or the first failure.
    static int SaveContacts(const Contacts& contacts);
    // Reads the friends back after the own record (which keeps a name it
    // has), all signed out; a friend whose record is missing, damaged or of
    // another address is dropped. 0, or the list reader's code.
    static int LoadContacts(Contacts& contacts);

    // The chat: the text (trimmed of blanks and line ends at its end)
    // appended to the contact's history, the oldest dropped beyond
    // kHistoryCap, and logged.
    static int AddContactHistoryText(int64_t time, CCollabContact& contact, const gCString& text,
                                     int32_t sentByLocalUser, int32_t kind);
    // The asset's entry (its name as the text, sent unless received) with
    // the asset, appended and logged as a text is.
    static int AddContactHistoryAsset(int64_t time, CCollabContact& contact, std::unique_ptr<CCollabAsset> asset);
    // Appends the entry to its month's log of the contact: one UTF-16 line
    // ending in CR LF (line breaks inside the text become U+2028). A log that
    // cannot be written is skipped: 0 unless the folder cannot be made.
    static int LogContactText(const CCollabContact& contact, const CCollabContact::CChatEntry& entry);
    // The log's file name for an entry at that time: the address, "_", the
    // local year and month, ".log".
    static gCString LogFileName(const std::string& address, int64_t time);
};
