// 10 MB of XML (a list of records with attributes, texts and comments)
// parsed into a tree in 64,000-byte pieces as they arrive from a socket: the
// XML kit's parser beside expat building the same tree in the same run, and
// a memcpy of the same bytes.
#include "MemcpyBench.h"
#include "net/CXMLParser.h"
#include <benchmark/benchmark.h>
#include <expat.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kBytes = size_t(10) << 20;
// Does not divide the document evenly: 163 full pieces and a shorter last one. The cuts fall
// anywhere, even inside a tag or an entity, so a parser must carry its state from one piece to the
// next.
constexpr size_t kPiece = 64000;

const std::string& Document()
{
    // Built on the first call and shared afterwards. The parser benchmarks call Document before
    // their loops, so the building is not timed.
    static const std::string xml = [] {
        std::string text = "<?xml version=\"1.0\"?>\n<library>\n";
        // The size is checked before each record, so the text ends on a whole record, a little
        // over kBytes, and stays well formed.
        for (int i = 0; text.size() < kBytes; ++i) {
            const std::string n = std::to_string(i);
            // The entity and the two kinds of quotes make the parsers decode text and handle both
            // attribute forms.
            text += "  <brush id=\"" + n + "\" name='Brush &amp; pen " + n + "' size=\"12.5\">\n"
                    "    <!-- record " + n + " -->\n"
                    "    <stroke width=\"3\" flow=\"0.75\"/>\n"
                    "    <note>A soft round brush for wet paint, number " + n + "</note>\n"
                    "  </brush>\n";
        }
        return text + "</library>\n";
    }();
    return xml;
}

void BM_XMLParser(benchmark::State& state)
{
    const std::string& xml = Document();
    for (auto _ : state) {
        // A new parser for each iteration, so creating it and freeing its tree are part of the
        // time, as they are for expat.
        CXMLParser parser;
        for (size_t at = 0; at < xml.size(); at += kPiece)
            if (parser.XMLReceived(xml.substr(at, kPiece)) != 0)
                return state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parser.Root()->ChildCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

// The tree expat's events build: the same kinds of nodes as the kit's.
struct SNode {
    std::string name, text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<SNode>> children;
    // Does not own: the parent holds the child through children. Only elements get it set; text
    // nodes keep null, as the builder never climbs from one.
    SNode* parent = nullptr;
};

struct STreeBuilder {
    SNode root;
    // Points into this same object, so the builder must stay where it was made.
    SNode* current = &root;
    std::string text;
    // Expat may deliver one run of text in several calls, so the pieces gather in text until
    // markup ends the run. Flush then adds them as one trimmed node, or none if there is only
    // white space.
    void Flush()
    {
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first != std::string::npos) {
            auto node = std::make_unique<SNode>();
            // For "\n  Hi \n" first is 3 and the last letter is at 4, so 4 - 3 + 1 = 2 characters
            // are kept.
            node->text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
            current->children.push_back(std::move(node));
        }
        text.clear();
    }
};

void BM_Expat(benchmark::State& state)
{
    const std::string& xml = Document();
    for (auto _ : state) {
        STreeBuilder tree;
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, &tree);
        XML_SetElementHandler(
            parser,
            [](void* user, const XML_Char* name, const XML_Char** attributes) {
                auto& t = *static_cast<STreeBuilder*>(user);
                // Flushed before current moves, so text ahead of the tag goes to the enclosing
                // element and comes before the new child.
                t.Flush();
                auto node = std::make_unique<SNode>();
                node->name = name;
                // Names and values alternate in one array that a null name ends, hence the step of
                // 2.
                for (int i = 0; attributes[i]; i += 2)
                    node->attributes.emplace_back(attributes[i], attributes[i + 1]);
                node->parent = t.current;
                t.current->children.push_back(std::move(node));
                // node is empty after the move, so the address comes from the vector. It stays
                // valid when the vector grows, since the nodes are on the heap.
                t.current = t.current->children.back().get();
            },
            [](void* user, const XML_Char*) {
                auto& t = *static_cast<STreeBuilder*>(user);
                // Text before the end tag still belongs to the closing element, so it is added
                // before climbing to the parent.
                t.Flush();
                t.current = t.current->parent;
            });
        XML_SetCharacterDataHandler(parser, [](void* user, const XML_Char* s, int len) {
            static_cast<STreeBuilder*>(user)->text.append(s, size_t(len));
        });
        // A comment is not stored, but it ends the run of text, so the text on either side becomes
        // separate nodes.
        XML_SetCommentHandler(parser, [](void* user, const XML_Char*) { static_cast<STreeBuilder*>(user)->Flush(); });
        for (size_t at = 0; at < xml.size(); at += kPiece) {
            const size_t size = std::min(kPiece, xml.size() - at);
            // The last argument is true only for the final piece; it tells expat that the input is
            // complete, so that an unfinished document counts as an error.
            if (XML_Parse(parser, xml.data() + at, int(size), at + size == xml.size()) != XML_STATUS_OK)
                return state.SkipWithError("expat failed");
        }
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(tree.root.children.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

void BM_MemcpyXML(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(Document().size()));
}

} // namespace

BENCHMARK(BM_XMLParser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyXML)->Unit(benchmark::kMillisecond);
