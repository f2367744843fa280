/*
 * Keeps the children of an XML section and the attributes of an element. SetAttributes scans an
 * attribute text and hands each piece to MakeAttribute, which splits it, decodes the value through
 * CXMLParser and passes both parts to AddAttribute. Lookups by name go through EqualNoCase and
 * stop at the first match, so of several entries with one name the earliest is found. The order of
 * insertion is therefore part of the data.
 */
#include "net/CXMLDocument.h"
#include "base/ErrorCodes.h"
#include "net/CXMLParser.h"
#include <algorithm>
#include <cctype>

namespace xmltext {

bool EqualNoCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many bytes from b as a holds. The
    // unsigned char parameters keep bytes above 127 from reaching tolower as negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace xmltext

using xmltext::EqualNoCase;
using xmltext::IsBlank;

CXMLDataHolder* CXMLSection::GetSubElementByName(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (const auto& child : m_aChildren)
        if (EqualNoCase(child->Name(), name))
            return child.get();
    return nullptr;
}

int CXMLSection::AddElement(CXMLDataHolder* element)
{
    if (!element)
        return kErrBadParam;
    m_aChildren.emplace_back(element);
    return kErrNone;
}

int CXMLSection::AddElementAt(CXMLDataHolder* element, int index)
{
    // Ownership is taken before the checks, so a refused node is deleted on return. An index equal
    // to the child count appends.
    std::unique_ptr<CXMLDataHolder> owned(element);
    if (!element || index < 0 || size_t(index) > m_aChildren.size())
        return kErrBadParam;
    m_aChildren.insert(m_aChildren.begin() + index, std::move(owned));
    return kErrNone;
}

std::string CXMLSection::GetText() const
{
    std::string text;
    for (const auto& child : m_aChildren)
        if (child->Type() == kText)
            text += static_cast<const CXMLText&>(*child).Text();
    return text;
}

// Attributes are parted by blanks; a value stands in single or double
// quotes (the other kind kept inside it) or runs to the next blank; blanks
// around the '=' are allowed.
int CXMLElement::SetAttributes(const std::string& text)
{
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    };
    const auto runTo = [&](auto stop) {
        const size_t from = i;
        while (i < text.size() && !stop(text[i]))
            ++i;
        return text.substr(from, i - from);
    };
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        std::string attribute = runTo([](char c) { return IsBlank(c) || c == '='; });
        skipBlanks();
        if (i < text.size() && text[i] == '=') {
            ++i;
            skipBlanks();
            const char quote = i < text.size() && (text[i] == '"' || text[i] == '\'') ? text[i++] : 0;
            attribute += "=" + (quote ? runTo([quote](char c) { return c == quote; }) : runTo(IsBlank));
            // Steps over the closing quote. An unclosed quote lets the value run to the end of the
            // text, where nothing is left to step over.
            i += quote && i < text.size();
        }
        MakeAttribute(attribute);
    }
    return kErrNone;
}

int CXMLElement::MakeAttribute(const std::string& text)
{
    // The first '=' splits, so a=b=c gives the name a and the value b=c. The value is decoded only
    // now, after SetAttributes has found its quotes, so an &quot; inside it cannot end it early.
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : text.substr(equals + 1);
    CXMLParser::DeXMLiseString(value);
    return name.empty() ? kErrNone : AddAttribute(name, value);
}

int CXMLElement::AddAttribute(const std::string& name, const std::string& value)
{
    m_aAttributes.push_back({name, value});
    return kErrNone;
}

int CXMLElement::RemoveAttribute(const std::string& name)
{
    const auto found = std::find_if(m_aAttributes.begin(), m_aAttributes.end(),
                                    [&](const CXMLElementAttribute& a) { return EqualNoCase(a.m_sName, name); });
    // Later attributes of the same name stay, and the next lookup finds the first of them.
    if (found != m_aAttributes.end())
        m_aAttributes.erase(found);
    return kErrNone;
}

CXMLElementAttribute* CXMLElement::GetAttributeByName(const std::string& name, int create)
{
    for (CXMLElementAttribute& attribute : m_aAttributes)
        if (EqualNoCase(attribute.m_sName, name))
            return &attribute;
    if (!create)
        return nullptr;
    m_aAttributes.push_back({name, {}});
    return &m_aAttributes.back();
}
