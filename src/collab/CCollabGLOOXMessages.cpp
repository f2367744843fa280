// Messages between friends: one message session per friend carries the
// chat, the peer links' descriptions and the notices, told apart by subject.
#include "collab/CCollabGLOOX.h"
#include "platform/PlatformBackend.h"
#include <gloox/chatstatefilter.h>
#include <gloox/delayeddelivery.h>
#include <gloox/error.h>
#include <gloox/message.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <vector>
#include <algorithm>

namespace {

// These texts are the protocol between the two sides: the sending methods write them as subjects
// and KindOfSubject recognises them, so a change breaks exchanges with peers that use the old
// ones.
constexpr const char *kSDP = "SDP List", *kAvatar = "Avatar Update", *kStopSend = "Stop Asset Send",
                      *kStopReceive = "Stop Asset Receive";

bool StartsWith(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

// A number as the system's text reader takes it: an optional sign, then
// the digits that follow (none is 0); "0x" starts a hexadecimal one.
int32_t LeadingNumber(const std::string& text)
{
    // The value is gathered in 64 bits and then cut to 32, so an unsigned id survives:
    // "0xFFFFFFFF" reads as 4294967295, becomes -1 here, and the cast to uint32_t in handleMessage
    // restores 4294967295. Digits too many for 64 bits leave the value at 0.
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative || (at < text.size() && text[at] == '+'))
        ++at;
    int base = 10;
    if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
        at += 2;
        base = 16;
    }
    int64_t value = 0;
    (void)std::from_chars(text.data() + at, text.data() + text.size(), value, base);
    value = negative ? -value : value;
    return int32_t(value);
}

// The text's fields between the separators.
std::vector<int> Fields(const std::string& text, char separator)
{
    std::vector<int> fields;
    size_t at = 0;
    // The comparison includes the end of the text, so an empty text gives one field of 0 and a
    // trailing separator adds another: "10:" gives 10 and 0.
    while (at <= text.size()) {
        const size_t end = std::min(text.find(separator, at), text.size());
        fields.push_back(LeadingNumber(text.substr(at, end - at)));
        at = end + 1;
    }
    return fields;
}

} // namespace

// Compares only the start of the subject, because a link description carries its type behind the
// prefix, as in "SDP List(1)". A subject that matches none of the prefixes, the empty one
// included, is chat.
CCollabGLOOX::ESubject CCollabGLOOX::KindOfSubject(const std::string& subject)
{
    if (StartsWith(subject, kSDP))
        return kSubjectSDP;
    if (StartsWith(subject, kAvatar))
        return kSubjectAvatar;
    if (StartsWith(subject, kStopSend))
        return kSubjectStopSend;
    if (StartsWith(subject, kStopReceive))
        return kSubjectStopReceive;
    return kSubjectChat;
}

int CCollabGLOOX::LinkTypeOfSubject(const std::string& subject)
{
    // The search starts at 8, the length of "SDP List", and skips white space before the bracket.
    // "SDP List(1)" has its bracket at 8, and "1)" reads as 1; "SDP List(7)" falls back to 0, as
    // does a subject without a bracket.
    const size_t at = subject.find_first_not_of(" \t\n\r", 8);
    if (at == std::string::npos || subject[at] != '(')
        return 0;
    const int32_t type = LeadingNumber(subject.substr(at + 1));
    return type == 0 || type == 1 ? type : 0;
}

int64_t CCollabGLOOX::TimeOfStamp(const std::string& stamp, int64_t now)
{
    const size_t t = stamp.find('T');
    std::vector<int> date = Fields(stamp.substr(0, t), '-');
    // For "2016-03-01T10:20:30Z" the date fields are 2016, 3, 1 and the clock fields 10, 20, 30,
    // as the number reader stops at the "Z". Fractions of a second are dropped the same way.
    std::vector<int> clock = t == std::string::npos ? std::vector<int>() : Fields(stamp.substr(t + 1), ':');
    // Missing fields become 0 and surplus ones are cut, so the indexing below stays in range.
    date.resize(3, 0);
    clock.resize(3, 0);
    std::tm fields{};
    fields.tm_year = date[0] - 1900;
    fields.tm_mon = date[1] - 1;
    fields.tm_mday = date[2];
    fields.tm_hour = clock[0];
    fields.tm_min = clock[1];
    fields.tm_sec = clock[2];
    // timegm takes the fields as UTC, whatever the local time zone; the example above gives
    // 1456827630.
    const std::time_t seconds = timegm(&fields);
    return seconds == std::time_t(-1) ? now : int64_t(seconds);
}

gloox::MessageSession* CCollabGLOOX::SessionWith(const std::string& address)
{
    if (!m_pClient || !m_Owner.HasContact(address))
        return nullptr;
    // Adopt files sessions under the target's bare address, so the lookup relies on callers
    // passing that same form.
    if (const auto found = m_aSessions.find(address); found != m_aSessions.end())
        return found->second;
    // The session registers itself with the client, which owns it; it is never deleted here, only
    // handed back by DisposeRetired.
    auto* session = new gloox::MessageSession(m_pClient.get(), gloox::JID(address), true, 0, true);
    Adopt(session);
    return session;
}

void CCollabGLOOX::Adopt(gloox::MessageSession* session)
{
    session->registerMessageHandler(this);
    // The filters belong to the session from here on.
    (new gloox::MessageEventFilter(session))->registerMessageEventHandler(this);
    (new gloox::ChatStateFilter(session))->registerChatStateHandler(this);
    // This overwrites an entry with the same address, so a caller must retire an older session
    // beforehand or lose track of it.
    m_aSessions[session->target().bare()] = session;
}

// Only moves pointers, so it may run inside a gloox callback; the sessions stay valid until
// DisposeRetired.
void CCollabGLOOX::RetireSessions()
{
    for (const auto& [address, session] : m_aSessions)
        m_aRetired.push_back(session);
    m_aSessions.clear();
}

void CCollabGLOOX::DeleteMessageSessionData()
{
    RetireSessions();
    DisposeRetired();
}

void CCollabGLOOX::DisposeRetired()
{
    // Disposing deletes the sessions. With no client left the pointers are merely dropped, since
    // the sessions were the client's.
    if (m_pClient)
        for (gloox::MessageSession* session : m_aRetired)
            m_pClient->disposeMessageSession(session);
    m_aRetired.clear();
}

int CCollabGLOOX::Send(const std::string& address, const std::string& body, const std::string& subject)
{
    // Without a client nothing is sent and the result is 0; kNoSession is for an address that is
    // not among the owner's contacts.
    if (!m_pClient)
        return 0;
    gloox::MessageSession* session = SessionWith(address);
    if (!session)
        return kNoSession;
    session->send(body, subject);
    return 0;
}

int CCollabGLOOX::SendPlainTextToContact(const std::string& address, const std::string& text)
{
    return Send(address, text, std::string());
}

int CCollabGLOOX::SendCandidateData(int type, const std::string& address, const std::string& description)
{
    return Send(address, description, std::string(kSDP) + "(" + std::to_string(type) + ")");
}

int CCollabGLOOX::StopAssetTransfer(const std::string& address, uint32_t id, int flag)
{
    // The longest text is "0x" with eight digits and the terminator, 11 bytes. Id 255 travels as
    // "0xFF", which LeadingNumber reads back as 255 on the other side.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", id);
    return Send(address, hex, flag ? kStopReceive : kStopSend);
}

void CCollabGLOOX::handleMessageSession(gloox::MessageSession* session)
{
    const std::string address = session->target().bare();
    Log(session->target().full() + ":  got new session");
    // The library delivers the message into the session after this call, so
    // a session goes back to it only after the poll: a stranger's, with no
    // handler to hear it, and a friend's older one.
    if (!m_Owner.HasContact(address)) {
        m_aRetired.push_back(session);
        return;
    }
    if (const auto found = m_aSessions.find(address); found != m_aSessions.end()) {
        // Adopting the same session again would register a second pair of filters on it.
        if (found->second == session)
            return;
        m_aRetired.push_back(found->second);
        m_aSessions.erase(found);
    }
    Adopt(session);
}

void CCollabGLOOX::handleMessage(const gloox::Message& msg, gloox::MessageSession* session)
{
    if (!m_pClient || !session)
        return;
    const std::string sender = session->target().bare();
    const std::string& subject = msg.subject();
    // The notices are handled before the test for an empty body, since an avatar update needs no
    // body.
    switch (KindOfSubject(subject)) {
    case kSubjectSDP:
        m_Owner.ReceivedSDP(LinkTypeOfSubject(subject), sender, msg.body());
        return;
    case kSubjectAvatar:
        FetchVCard(sender);
        return;
    case kSubjectStopSend:
    case kSubjectStopReceive:
        m_Owner.StopAssetTransfer(sender, uint32_t(LeadingNumber(msg.body())),
                                  KindOfSubject(subject) == kSubjectStopReceive ? 1 : 0);
        return;
    case kSubjectChat:
        break;
    }
    // Typing notifications and message events come as messages without a body and must not show up
    // as empty chat lines.
    if (msg.body().empty())
        return;
    int64_t when = int64_t(platform::PlatformBackend::Get().Clock().WallSeconds());
    // A message the server held back carries the time it was sent, which replaces the local
    // clock's time.
    if (const auto* delay = msg.when())
        when = TimeOfStamp(delay->stamp(), when);
    // Chat text goes to the owner with code 0. Other message types go with code 2 and the stanza's
    // error text, or an empty text when it has no error; their body is not passed on.
    if (msg.subtype() == gloox::Message::Chat)
        m_Owner.PlainTextFromContact(when, sender, msg.body(), 0);
    else
        m_Owner.PlainTextFromContact(when, sender, msg.error() ? msg.error()->text() : std::string(), 2);
    // The words stay out of the session log.
    Log("stanza received from: " + sender);
}

void CCollabGLOOX::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event)
{
    Log("received event: " + std::to_string(int(event)) + " from: " + from.full());
}

void CCollabGLOOX::handleChatState(const gloox::JID& from, gloox::ChatStateType state)
{
    Log("received state: " + std::to_string(int(state)) + " from: " + from.full());
}
