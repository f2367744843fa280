// XML text from a peer as the XML kit's parser takes it: in pieces, the
// first byte choosing where the text is cut, with a callback that drops
// some closed elements.
#include "net/CXMLParser.h"
#include <algorithm>

namespace {

void Walk(const CXMLSection& section)
{
    (void)section.GetText();
    for (size_t i = 0; i < section.ChildCount(); ++i)
        if (section.Child(i)->Type() != CXMLDataHolder::kText)
            Walk(static_cast<const CXMLSection&>(*section.Child(i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t cut = std::min<size_t>(data[0], size - 1);
    const char* text = reinterpret_cast<const char*>(data + 1);
    CXMLParser parser;
    parser.SetElementClosed([](CXMLParser*, CXMLElement* element, int* keep, void*) {
        *keep = element->Attributes().size() != 1;
    }, nullptr);
    parser.XMLReceived(text, size - 1, cut);
    parser.XMLReceived(text + cut, size - 1 - cut, size - 1 - cut);
    parser.Parse();
    Walk(*parser.Root());
    return 0;
}
