#pragma once
#include "net/CXMLDocument.h"
#include <cstddef>
#include <string>
#include <vector>

// An incremental XML parser: text arrives in pieces (XMLReceived) and every
// complete token grows the tree under the root document at once; a token
// not yet complete waits for the next piece. It knows tags, attributes and
// text, skips declarations, comments and processing instructions, and
// checks that closing tags match. Texts are trimmed of blanks at both ends
// and dropped when nothing is left; entities in texts stay as written,
// those in attribute values are decoded.
class CXMLParser {
public:
    using ElementOpened = void (*)(CXMLParser* parser, CXMLElement* element, void* user);
    // Clearing *keep removes the element from the tree and deletes it.
    using ElementClosed = void (*)(CXMLParser* parser, CXMLElement* element, int* keep, void* user);

    // Text waiting for the rest of its token beyond this many bytes is
    // refused (12) rather than kept.
    static constexpr size_t kMaxPendingBytes = size_t(64) << 20;

    CXMLParser();
    CXMLParser(const CXMLParser&) = delete;
    CXMLParser& operator=(const CXMLParser&) = delete;
    virtual ~CXMLParser();

    // A new root (taken when owned is set), named "DOCUMENT" when it has no
    // name; the open sections start again from it. 0, or 24 for none.
    int UseRootXMLDocument(CXMLDocument* document, int owned);
    CXMLDocument* Root() const { return m_pRoot; }

    // The first length bytes of the block, up to a zero byte: 12 when the
    // block is shorter; else as the text form.
    int XMLReceived(const char* block, size_t blockSize, size_t length);
    // Appends the text and parses what is complete: Parse's answer, or 12
    // when the waiting text would pass kMaxPendingBytes.
    int XMLReceived(const std::string& text);
    // Grows the tree by every complete token: 0; 1 for a closing tag that
    // matches no open element (or names the root), 24 when no element could
    // be made. The tokens behind a failing one wait for the next call.
    int Parse();
    // The next complete token, taken from the waiting text; empty when none is complete.
    std::string GetDataFromXML();

    // The five predefined entities: written for the characters they stand
    // for, and read back (an escaped entity comes back as the entity's text).
    static void XMLiseString(std::string& text);
    static void DeXMLiseString(std::string& text);

    // Makes the element of an opening tag: the base makes a plain element.
    virtual CXMLElement* MakeElement(const std::string& name) { return new CXMLElement; }

    void SetElementOpened(ElementOpened callback, void* user) { m_pOpened = callback, m_pOpenedUser = user; }
    void SetElementClosed(ElementClosed callback, void* user) { m_pClosed = callback, m_pClosedUser = user; }

private:
    // How far a token goes from the start of the waiting text: its length,
    // or 0 when it is not complete yet.
    size_t TokenLength();
    size_t TagLength();
    int ParseTag(const std::string& tag);
    int OpenElement(const std::string& body, bool empty);
    int CloseElement(const std::string& name);
    void AddText(std::string text);
    CXMLSection* Innermost() const { return static_cast<CXMLSection*>(m_aStack.back()); }

    // The received text; tokens before m_nStart are consumed.
    std::string m_sPending;
    size_t m_nStart = 0;
    // How far the search for the current token's end has looked, and in
    // which quote it stood there.
    size_t m_nScanned = 0;
    char m_cQuote = 0;

    CXMLDocument* m_pRoot = nullptr;
    std::vector<CXMLDataHolder*> m_aStack;
    int m_fOwnsRoot = 0;
    int m_fTrimText = 1;
    ElementOpened m_pOpened = nullptr;
    void* m_pOpenedUser = nullptr;
    ElementClosed m_pClosed = nullptr;
    void* m_pClosedUser = nullptr;
};
