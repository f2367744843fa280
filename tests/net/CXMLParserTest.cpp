// The XML kit: the parser's tree against expat's on well-formed documents
// fed in pieces, the forgiving parser's own rules, and the stream over a
// loopback connection.
#include "base/ErrorCodes.h"
#include "net/CTCPXMLStream.h"
#include "net/CXMLParser.h"
#include "net/NetPump.h"
#include "platform/PlatformSockets.h"
#include "support/TestStrings.h"
#include <expat.h>
#include <gtest/gtest.h>
#include <cstring>
#include <random>

namespace {

// A tree as one line of text: elements with their attributes and children,
// texts in quotes.
void Dump(const CXMLDataHolder& node, std::string& out)
{
    // Texts have no children and end the recursion. The quotes and the trailing blank belong to
    // the format, which SExpatDump has to write in exactly the same way.
    if (node.Type() == CXMLDataHolder::kText) {
        out += "T\"" + static_cast<const CXMLText&>(node).Text() + "\" ";
        return;
    }
    const auto& section = static_cast<const CXMLSection&>(node);
    out += "E<" + section.Name() + ">";
    // The root is a section but not an element, so it must not be cast to one; it prints without
    // attributes.
    if (node.Type() == CXMLDataHolder::kElement)
        for (const auto& a : static_cast<const CXMLElement&>(node).Attributes())
            out += " " + a.m_sName + "=\"" + a.m_sValue + "\"";
    out += "{ ";
    // Children are written in order, so two trees that differ in the order of siblings give
    // different lines.
    for (size_t i = 0; i < section.ChildCount(); ++i)
        Dump(*section.Child(i), out);
    out += "} ";
}

std::string Dump(const CXMLParser& parser)
{
    std::string out;
    Dump(*parser.Root(), out);
    return out;
}

// The same line from expat's events: a text is the run of character data
// between two pieces of markup, trimmed, and left out when blank.
struct SExpatDump {
    // Opens with the root that the parser makes by itself, for which expat has no event; ExpatDump
    // adds the closing brace.
    std::string out = "E<DOCUMENT>{ ", text;
    void Flush()
    {
        // Trims both ends: for " word " first is 1 and the last non-blank is 4, so 4 characters
        // are taken. The text is cleared even when blank, or it would run into the next one.
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first != std::string::npos)
            out += "T\"" + text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1) + "\" ";
        text.clear();
    }
};

std::string ExpatDump(const std::string& xml)
{
    SExpatDump dump;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &dump);
    XML_SetElementHandler(
        parser,
        [](void* user, const XML_Char* name, const XML_Char** attributes) {
            // A lambda without captures can serve as a C callback, so the state comes in through
            // the user pointer.
            auto& d = *static_cast<SExpatDump*>(user);
            // Must come before the tag is written, so that text standing ahead of an element stays
            // ahead of it.
            d.Flush();
            d.out += "E<" + std::string(name) + ">";
            // expat passes names and values in turn and ends them with a null pointer; entities in
            // the values are already decoded.
            for (int i = 0; attributes[i]; i += 2)
                d.out += " " + std::string(attributes[i]) + "=\"" + attributes[i + 1] + "\"";
            d.out += "{ ";
        },
        [](void* user, const XML_Char*) {
            auto& d = *static_cast<SExpatDump*>(user);
            // Text still waiting belongs to the element that ends here, so it goes out before the
            // brace.
            d.Flush();
            d.out += "} ";
        });
    XML_SetCharacterDataHandler(parser, [](void* user, const XML_Char* s, int len) {
        // expat may deliver one text in several calls and without a terminating zero, hence
        // appending by length.
        static_cast<SExpatDump*>(user)->text.append(s, size_t(len));
    });
    // A comment splits the text around it: "a<!-- x -->b" gives two nodes, where expat alone would
    // let a and b run together.
    XML_SetCommentHandler(parser, [](void* user, const XML_Char*) { static_cast<SExpatDump*>(user)->Flush(); });
    XML_SetProcessingInstructionHandler(
        parser, [](void* user, const XML_Char*, const XML_Char*) { static_cast<SExpatDump*>(user)->Flush(); });
    // The last argument marks the end of the input, so an unfinished document counts as an error.
    const bool parsed = XML_Parse(parser, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    dump.Flush();
    return parsed ? dump.out + "} " : "expat refused";
}

// Random well-formed documents without entities in texts (which this
// parser keeps as written), with comments holding '>', processing
// instructions, quotes of both kinds and blanks of every kind in tags.
class CDocumentMaker {
public:
    // The seed fixes the whole document, so one that fails can be made again.
    explicit CDocumentMaker(unsigned seed) : m_Random(seed) {}
    std::string Make()
    {
        std::string xml = Pick(2) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
        Element(xml, 0);
        return xml + (Pick(2) ? "\n<!-- end > -->\n" : "");
    }

private:
    // Gives 0 to n - 1. n must be at least 1, since 0 - 1 would wrap to the largest size.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_Random); }
    std::string Word(const char* alphabet, size_t maxLength)
    {
        std::string word;
        const size_t count = std::strlen(alphabet);
        for (size_t i = 1 + Pick(maxLength); i > 0; --i)
            word.push_back(alphabet[Pick(count)]);
        return word;
    }
    std::string Blank() { return std::vector<std::string>{" ", "\n", "\t ", "  \r\n"}[Pick(4)]; }
    // Starts with a letter because digits, '-' and '.' may not begin an XML name, then adds one to
    // six further characters.
    std::string Name() { return Word("abcXYZ", 1) + Word("abcxyzAB019_-.:", 6); }
    void Attributes(std::string& xml)
    {
        // A repeated attribute name is not well-formed, so a repeat is skipped and the element
        // ends up with fewer attributes.
        std::vector<std::string> names;
        for (size_t i = Pick(4); i > 0; --i) {
            std::string name = Name();
            if (std::find(names.begin(), names.end(), name) != names.end())
                continue;
            names.push_back(name);
            const char quote = Pick(2) ? '"' : '\'';
            std::string value;
            // '&', '<' and the enclosing quote are escaped, as they may not stand bare in a value;
            // '>' and the other quote stay raw. In single quotes, a'"< is written a&apos;"&lt;. A
            // tab goes out as a blank, because XML turns a raw tab in a value into one.
            for (char c : Word("ab c'\"<>&=/\t", 8)) {
                value += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == quote ? (quote == '"' ? "&quot;" : "&apos;")
                         : c == '\t' ? " " : std::string(1, c);
            }
            xml += Blank() + name + (Pick(3) ? "=" : " = ") + quote + value + quote;
        }
    }
    void Text(std::string& xml)
    {
        // One time in five real text, a comment or a processing instruction, otherwise blanks. The
        // text alphabet lacks '<' and '&', and the comment holds "->" but no inner "--", which XML
        // forbids.
        switch (Pick(5)) {
        case 0: xml += Word("abc xyz\n\t>=/'\"", 12); break;
        case 1: xml += "<!-- note <a> -> " + Word("abc", 3) + " -->"; break;
        case 2: xml += "<?tool data > more?>"; break;
        default: xml += Blank(); break;
        }
    }
    void Element(std::string& xml, int depth)
    {
        const std::string name = Name();
        xml += "<" + name;
        Attributes(xml);
        // Ends the recursion: the root has depth 0, so an element at depth 5 is always empty.
        // Above that, one in five is.
        if (depth > 4 || Pick(5) == 0) {
            xml += Pick(2) ? "/>" : " />";
            return;
        }
        xml += ">";
        for (size_t i = Pick(5); i > 0; --i) {
            Text(xml);
            if (Pick(2))
                Element(xml, depth + 1);
        }
        Text(xml);
        // XML allows blanks before the '>' of a closing tag, so the parser must take them too.
        xml += "</" + name + (Pick(3) ? ">" : "\n>");
    }

    // Each pick advances this generator, so a pick added to the maker changes the documents that
    // the seeds stand for.
    std::mt19937 m_Random;
};

// Feeds the text in pieces cut at the given sizes, round and round.
int Feed(CXMLParser& parser, const std::string& xml, const std::vector<size_t>& pieces)
{
    size_t at = 0;
    for (size_t i = 0; at < xml.size(); ++i) {
        // The sizes are used in turn and the last piece is cut to what is left: 80 characters with
        // sizes 7, 3 and 64 go in as 7, 3, 64 and 6. The list must not be empty, and a size of 0
        // makes no progress.
        const size_t size = std::min(pieces[i % pieces.size()], xml.size() - at);
        if (int r = parser.XMLReceived(xml.substr(at, size)))
            return r;
        at += size;
    }
    return kErrNone;
}

TEST(XMLParser, TreesEqualExpatsOnWellFormedDocuments)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string xml = CDocumentMaker(seed).Make();
        const std::string expected = ExpatDump(xml);
        // Guards the maker itself: the comparison means something only for documents that expat
        // accepts.
        ASSERT_NE(expected, "expat refused") << xml;
        // Whole, byte by byte, and in uneven pieces, so that tags, entities and line ends are also
        // cut in the middle. The tree must not depend on the cuts.
        for (const std::vector<size_t>& pieces : {std::vector<size_t>{xml.size()}, {1}, {7, 3, 64}}) {
            CXMLParser parser;
            ASSERT_EQ(Feed(parser, xml, pieces), kErrNone) << xml;
            EXPECT_EQ(Dump(parser), expected) << xml;
        }
    }
}

TEST(XMLParser, ForgivingRules)
{
    // The tree is checked even where the result is 1 and shows what was built before the refused
    // tag. Values are decoded exactly once: "&amp;lt;&lt;" becomes "&lt;<", not "<<".
    struct SCase {
        const char* name;
        std::string xml;
        int result;
        std::string tree;
    };
    const SCase cases[] = {
        {"quoted values keep blanks", "<a x=\"1 2\" y='3'>word</a>", 0,
         "E<DOCUMENT>{ E<a> x=\"1 2\" y=\"3\"{ T\"word\" } } "},
        {"empty element closed at once", "<a><b/>after</a>", 0, "E<DOCUMENT>{ E<a>{ E<b>{ } T\"after\" } } "},
        {"names compared with case", "<a></A>", 1, "E<DOCUMENT>{ E<a>{ } } "},
        {"escaped entity comes back as its text", "<a v=\"&amp;lt;&lt;\"/>", 0,
         "E<DOCUMENT>{ E<a> v=\"&lt;<\"{ } } "},
        {"entities in text stay", "<a>x &lt; y</a>", 0, "E<DOCUMENT>{ E<a>{ T\"x &lt; y\" } } "},
        {"trailing text waits for markup", "<a>word", 0, "E<DOCUMENT>{ E<a>{ } } "},
        {"blank text makes no node", "<a>\n \t\r\n<b/> </a>", 0, "E<DOCUMENT>{ E<a>{ E<b>{ } } } "},
        {"value without quotes or '='", "<a checked v=1/>", 0, "E<DOCUMENT>{ E<a> checked=\"\" v=\"1\"{ } } "},
        {"the root is never closed", "</DOCUMENT><b/>", 1, "E<DOCUMENT>{ } "},
        {"closing tag with nothing open", "</b>", 1, "E<DOCUMENT>{ } "},
    };
    for (const SCase& c : cases) {
        CXMLParser parser;
        EXPECT_EQ(parser.XMLReceived(c.xml), c.result) << c.name;
        EXPECT_EQ(Dump(parser), c.tree) << c.name;
    }
    // After a refused closing of the root, later nodes still go under it.
    CXMLParser parser;
    EXPECT_EQ(parser.XMLReceived("</DOCUMENT><b/>"), 1);
    // Parse without new text goes on behind the refused tag, where "<b/>" was still waiting.
    EXPECT_EQ(parser.Parse(), kErrNone);
    EXPECT_EQ(Dump(parser), "E<DOCUMENT>{ E<b>{ } } ");
}

TEST(XMLParser, ClosedElementsCanBeDroppedAndLookedUp)
{
    CXMLParser parser;
    int opened = 0;
    parser.SetElementOpened([](CXMLParser*, CXMLElement*, void* user) { ++*static_cast<int*>(user); }, &opened);
    // Setting keep to 0 takes the element out of the tree as it closes. The opened callback has
    // already counted it, which makes 4 with list, Item, drop and item.
    parser.SetElementClosed(
        [](CXMLParser*, CXMLElement* element, int* keep, void*) { *keep = element->Name() != "drop"; }, nullptr);
    ASSERT_EQ(parser.XMLReceived("<list><Item n='1'>one</Item><drop/><item n='2'/></list>"), kErrNone);
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(Dump(parser), "E<DOCUMENT>{ E<list>{ E<Item> n=\"1\"{ T\"one\" } E<item> n=\"2\"{ } } } ");
    // Lookups by name ignore case, unlike the matching of closing tags, and return the first
    // match, here the Item holding "one".
    auto* list = static_cast<CXMLSection*>(parser.Root()->GetSubElementByName("LIST"));
    ASSERT_NE(list, nullptr);
    auto* item = static_cast<CXMLElement*>(list->GetSubElementByName("item"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText(), "one");
    EXPECT_EQ(item->Parent(), list);
    EXPECT_EQ(list->GetSubElementByName(""), nullptr);
    EXPECT_EQ(item->GetAttributeByName("N", 0)->m_sValue, "1");
    EXPECT_EQ(item->GetAttributeByName("missing", 0), nullptr);
    // With 1 as second argument a missing attribute is created with an empty value, so the element
    // then has two; with 0 the answer is null.
    EXPECT_EQ(item->GetAttributeByName("missing", 1)->m_sValue, "");
    EXPECT_EQ(item->Attributes().size(), 2u);
    // The list has two children, so index 5 is out of range, while 0 inserts in front of both and
    // supplies the text that GetText finds first.
    EXPECT_EQ(list->AddElementAt(new CXMLText("x"), 5), kErrBadParam);
    EXPECT_EQ(list->AddElementAt(new CXMLText("first"), 0), kErrNone);
    EXPECT_EQ(list->GetText(), "first");
}

TEST(XMLParser, EscapingRoundTrips)
{
    // The '&' of an "&amp;" already in the text is escaped again. Decoding undoes one level only,
    // so the original comes back unchanged.
    std::string text = "a\"b&c'd<e>f&amp;";
    CXMLParser::XMLiseString(text);
    EXPECT_EQ(text, "a&quot;b&amp;c&apos;d&lt;e&gt;f&amp;amp;");
    CXMLParser::DeXMLiseString(text);
    EXPECT_EQ(text, "a\"b&c'd<e>f&amp;");
    // The zero byte ends the text although all 8 bytes are passed, so the b element behind it
    // never reaches the tree.
    char block[8] = {'<', 'a', '/', '>', 0, '<', 'b', '>'};
    CXMLParser parser;
    // A 9 against a block of 8 is refused before anything is parsed, as the single element in the
    // final tree shows.
    EXPECT_EQ(parser.XMLReceived(block, sizeof block, sizeof block + 1), kErrOutOfRange);
    EXPECT_EQ(parser.XMLReceived(block, sizeof block, sizeof block), kErrNone);
    EXPECT_EQ(Dump(parser), "E<DOCUMENT>{ E<a>{ } } ");
}

// Over a loopback connection: long text leaves whole, and what the peer
// writes in pieces grows the tree.
TEST(XMLStream, SendsLongTextWholeAndParsesWhatArrives)
{
    // The far end is worked by hand with platform calls, so the stream is the only part here that
    // runs by itself. Both sockets start at -1, which lets peer >= 0 tell that the accept has
    // succeeded.
    int listener = -1, peer = -1;
    uint32_t address = 0, peerAddress = 0;
    uint16_t port = 0;
    ASSERT_EQ(platform::SocketCreate(listener), 0);
    ASSERT_EQ(platform::SocketBind(listener, platform::kLoopbackAddress, 0), 0);
    ASSERT_EQ(platform::SocketListen(listener), 0);
    ASSERT_EQ(platform::SocketLocalAddress(listener, address, port), 0);
    // Declared before the stream, which is given a pointer to it, so that the parser is destroyed
    // last.
    CXMLParser parser;
    CTCPXMLStream stream;
    stream.SetXMLParser(&parser);
    ASSERT_EQ(stream.InitialiseNewSession(1, Text("127.0.0.1:" + std::to_string(port))), 0);
    EXPECT_EQ(stream.PeerAddress(), "127.0.0.1");
    ASSERT_TRUE(PumpUntil([&] { platform::SocketAccept(listener, peer, peerAddress); stream.Process(); },
                          [&] { return peer >= 0; }));
    // Makes a message of 10013 bytes, more than two of the 4096-byte reads below can hold.
    const std::string body(10000, 'w');
    const std::string message = "<note>" + body + "</note>";
    stream.Send(message);
    std::string received;
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Keeps the stream running while the peer reads, so that text the connection did not
            // take at first can still leave.
            stream.Process();
            char chunk[4096];
            size_t got = 0;
            int closed = 0;
            if (platform::SocketReceive(peer, chunk, sizeof chunk, got, closed) == 0)
                received.append(chunk, got);
        },
        [&] { return received.size() >= message.size(); }));
    EXPECT_EQ(received, message);
    EXPECT_EQ(stream.Outgoing(), "");

    const std::string answer = "<reply><to>you</to>" + body + "</reply>";
    // The answer has 10027 bytes and goes out in 11 pieces, ten of 1000 and one of 27, so the
    // parser sees the long text cut many times.
    for (size_t at = 0; at < answer.size(); at += 1000) {
        size_t sent = 0;
        ASSERT_EQ(platform::SocketSend(peer, answer.data() + at, std::min<size_t>(1000, answer.size() - at), sent), 0);
    }
    // The reply element appears as soon as its opening tag is parsed. Its long text becomes a node
    // only when the closing tag arrives, so the second wait compares the whole tree.
    ASSERT_TRUE(PumpUntil([&] { stream.Process(); }, [&] { return parser.Root()->ChildCount() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { stream.Process(); }, [&] {
        return Dump(parser) == "E<DOCUMENT>{ E<reply>{ E<to>{ T\"you\" } T\"" + body + "\" } } ";
    }));
    platform::SocketClose(peer);
    platform::SocketClose(listener);
}

TEST(XMLStream, WithoutAParserIncomingTextIsRefused)
{
    CTCPXMLStream stream;
    stream.ReceiveChunk("<a/>", 4);
    // The callback is called by hand to see its answer: with no parser set, the waiting text has
    // nowhere to go.
    EXPECT_EQ(stream.ReadCallBackProc(0), kErrGeneric);
    // Starting with 0 and a bare name succeeds, and no peer address is reported.
    EXPECT_EQ(stream.InitialiseNewSession(0, Text("example.invalid")), kErrNone);
    EXPECT_EQ(stream.PeerAddress(), "");
}

} // namespace
