/*
 * Turns XML text that arrives in pieces into a tree of elements and texts. XMLReceived appends to
 * the waiting text and runs Parse, which takes one complete token after another through
 * GetDataFromXML and sends it to ParseTag or AddText. m_aStack holds the open sections with the
 * root document at the bottom: OpenElement pushes, CloseElement pops, and new nodes hang under the
 * top. m_nStart marks the consumed front, while m_nScanned and m_cQuote record where the search
 * for the token's end stopped, so the next piece resumes there. m_nScanned must not fall below
 * m_nStart.
 */
#include "net/CXMLParser.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cstring>

using xmltext::IsBlank;

namespace {

constexpr char kRootName[] = "DOCUMENT";

struct SSpan {
    const char* open;
    const char* close;
};
// Markup whose end is a fixed text rather than the first '>' outside quotes.
constexpr SSpan kSpans[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

struct SEntity {
    char character;
    const char* entity;
};
constexpr SEntity kEntities[] = {{'"', "&quot;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"}};

bool StartsWith(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

} // namespace

CXMLParser::CXMLParser()
{
    UseRootXMLDocument(new CXMLDocument, 1);
}

CXMLParser::~CXMLParser()
{
    if (m_fOwnsRoot)
        delete m_pRoot;
}

int CXMLParser::UseRootXMLDocument(CXMLDocument* document, int owned)
{
    // A null document is refused before the old root is touched, so the parser keeps the tree it
    // had.
    if (!document)
        return kErrCreateObject;
    // Handing in the present root again must not delete it; its ownership flag is updated and the
    // stack is cut back to it.
    if (m_fOwnsRoot && document != m_pRoot)
        delete m_pRoot;
    m_pRoot = document;
    m_fOwnsRoot = owned;
    if (document->Name().empty())
        document->SetName(kRootName);
    m_aStack.assign(1, document);
    return kErrNone;
}

int CXMLParser::XMLReceived(const char* block, size_t blockSize, size_t length)
{
    if (blockSize < length)
        return kErrOutOfRange;
    const char* zero = static_cast<const char*>(std::memchr(block, 0, length));
    return XMLReceived(std::string(block, zero ? size_t(zero - block) : length));
}

int CXMLParser::XMLReceived(const std::string& text)
{
    // Consumed bytes still lying in front of m_nStart do not count against the limit.
    if (m_sPending.size() - m_nStart + text.size() > kMaxPendingBytes)
        return kErrOutOfRange;
    // The consumed front goes once it is the larger part, so that taking
    // tokens stays linear in the text.
    if (m_nStart > m_sPending.size() / 2) {
        m_sPending.erase(0, m_nStart);
        m_nScanned -= m_nStart;
        m_nStart = 0;
    }
    m_sPending += text;
    return Parse();
}

size_t CXMLParser::TagLength()
{
    for (const SSpan& span : kSpans) {
        const size_t open = std::strlen(span.open);
        const size_t have = std::min(open, m_sPending.size() - m_nStart);
        if (m_sPending.compare(m_nStart, have, span.open, have) != 0)
            continue;
        if (have < open)
            return 0;  // which kind of markup it is shows with more text
        const size_t from = std::max(m_nStart + open, m_nScanned);
        const size_t end = m_sPending.find(span.close, from);
        if (end == std::string::npos) {
            // The end mark may be cut by the border between two pieces, so the last bytes are
            // looked at again. After "<!-- a --" (9 bytes) the search resumes at 6, and a
            // following ">" completes the mark that starts at 7.
            m_nScanned = std::max(from, m_sPending.size() - std::min(m_sPending.size(), std::strlen(span.close)));
            return 0;
        }
        return end + std::strlen(span.close) - m_nStart;
    }
    // Up to the first '>' outside quotes of either kind.
    size_t i = std::max(m_nStart + 1, m_nScanned);
    // m_cQuote lives on between calls, so a '>' inside a quoted value that is split over two
    // pieces does not end the tag.
    for (; i < m_sPending.size(); ++i) {
        const char c = m_sPending[i];
        if (m_cQuote) {
            if (c == m_cQuote)
                m_cQuote = 0;
        } else if (c == '"' || c == '\'') {
            m_cQuote = c;
        } else if (c == '>') {
            return i + 1 - m_nStart;
        }
    }
    m_nScanned = i;
    return 0;
}

size_t CXMLParser::TokenLength()
{
    if (m_nStart >= m_sPending.size())
        return 0;
    if (m_sPending[m_nStart] == '<')
        return TagLength();
    // Text runs to the next markup; at the end it waits for markup to follow.
    const size_t end = m_sPending.find('<', std::max(m_nStart, m_nScanned));
    if (end == std::string::npos) {
        m_nScanned = m_sPending.size();
        return 0;
    }
    return end - m_nStart;
}

std::string CXMLParser::GetDataFromXML()
{
    const size_t length = TokenLength();
    if (length == 0)
        return {};
    std::string token = m_sPending.substr(m_nStart, length);
    // The token is consumed before it is parsed, so after an error the next Parse goes on behind
    // the failing token.
    m_nStart += length;
    m_nScanned = m_nStart;
    m_cQuote = 0;
    return token;
}

int CXMLParser::Parse()
{
    for (;;) {
        const std::string token = GetDataFromXML();
        if (token.empty())
            return kErrNone;
        const int r = token[0] == '<' ? ParseTag(token) : (AddText(token), kErrNone);
        if (r)
            return r;
    }
}

int CXMLParser::ParseTag(const std::string& tag)
{
    if (StartsWith(tag, 0, "<![CDATA[")) {
        // The opening mark has 9 bytes and both marks together 12: <![CDATA[ab]]> has 14 and
        // leaves the 2 of ab.
        AddText(tag.substr(9, tag.size() - 12));
        return kErrNone;
    }
    if (tag.size() < 3 || tag[1] == '!' || tag[1] == '?')
        return kErrNone;
    std::string body = tag.substr(1, tag.size() - 2);
    if (body[0] == '/')
        return CloseElement(body.substr(1));
    const bool empty = body.back() == '/';
    // The slash goes before the attributes are read, so <a b=c/> gives b the value c.
    if (empty)
        body.pop_back();
    return OpenElement(body, empty);
}

int CXMLParser::OpenElement(const std::string& body, bool empty)
{
    const size_t blank = std::find_if(body.begin(), body.end(), IsBlank) - body.begin();
    const std::string name = body.substr(0, blank);
    CXMLElement* element = MakeElement(name);
    if (!element)
        return kErrCreateObject;
    element->SetName(name);
    if (blank < body.size())
        element->SetAttributes(body.substr(blank + 1));
    Innermost()->AddElement(element);
    // The parent is set before the push, since afterwards Innermost is the element itself.
    element->SetParent(Innermost());
    m_aStack.push_back(element);
    if (m_pOpened)
        m_pOpened(this, element, m_pOpenedUser);
    return empty ? CloseElement(name) : kErrNone;
}

// The root document is never closed: a closing tag that names it is one
// that matches no open element.
int CXMLParser::CloseElement(const std::string& tagText)
{
    const size_t blank = std::find_if(tagText.begin(), tagText.end(), IsBlank) - tagText.begin();
    // Names must match exactly here, case included, unlike the lookups in the tree.
    if (m_aStack.size() < 2 || m_aStack.back()->Name() != tagText.substr(0, blank))
        return kErrGeneric;
    auto* element = static_cast<CXMLElement*>(m_aStack.back());
    // With the element popped, Innermost is its parent and the element is that parent's last
    // child, the one RemoveLastChild deletes. A callback that clears keep must therefore not
    // append a sibling behind it.
    m_aStack.pop_back();
    int keep = 1;
    if (m_pClosed)
        m_pClosed(this, element, &keep, m_pClosedUser);
    if (!keep)
        Innermost()->RemoveLastChild();
    return kErrNone;
}

void CXMLParser::AddText(std::string text)
{
    if (m_fTrimText) {
        const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
        // For a text of blanks alone, first is the end and last the beginning, so the result is
        // empty.
        const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
        text = first < last ? std::string(first, last) : std::string();
    }
    if (text.empty())
        return;
    auto* node = new CXMLText(text);
    Innermost()->AddElement(node);
    node->SetParent(Innermost());
}

void CXMLParser::XMLiseString(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Writing into out keeps the '&' of an entity just written from being escaped again.
        const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                         [c](const SEntity& e) { return e.character == c; });
        if (entity != std::end(kEntities))
            out += entity->entity;
        else
            out.push_back(c);
    }
    text = out;
}

// One pass over the text: the same as replacing each entity in turn with
// "&amp;" last, since no replacement can make a further entity.
void CXMLParser::DeXMLiseString(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto entity = text[i] != '&' ? std::end(kEntities)
                                           : std::find_if(std::begin(kEntities), std::end(kEntities),
                                                          [&](const SEntity& e) { return StartsWith(text, i, e.entity); });
        // For &amp;lt; this writes '&' and moves i on by 5, so lt; is copied as it stands and the
        // result is &lt;. An '&' that starts none of the five entities is kept.
        if (entity != std::end(kEntities)) {
            out.push_back(entity->character);
            i += std::strlen(entity->entity);
        } else {
            out.push_back(text[i++]);
        }
    }
    text = out;
}
