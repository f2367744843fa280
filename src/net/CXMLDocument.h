#pragma once
#include <memory>
#include <string>
#include <vector>

// The tree of an XML text: a document holds elements, elements hold
// attributes, further elements and texts. Names, values and texts are
// UTF-8. Every node is owned by its parent section.
class CXMLDataHolder {
public:
    enum EType : int { kDataHolder = 0, kSection = 1, kDocument = 2, kElement = 3, kText = 4 };

    CXMLDataHolder() = default;
    CXMLDataHolder(const CXMLDataHolder&) = delete;
    CXMLDataHolder& operator=(const CXMLDataHolder&) = delete;
    virtual ~CXMLDataHolder() = default;

    virtual std::string Name() const { return {}; }
    virtual int Type() const { return kDataHolder; }
    CXMLDataHolder* Parent() const { return m_pParent; }
    void SetParent(CXMLDataHolder* parent) { m_pParent = parent; }

private:
    CXMLDataHolder* m_pParent = nullptr;
};

class CXMLSection : public CXMLDataHolder {
public:
    std::string Name() const override { return m_sName; }
    int Type() const override { return kSection; }
    void SetName(const std::string& name) { m_sName = name; }

    // The first child whose name equals name, letters compared without
    // regard to case; none for an empty name.
    CXMLDataHolder* GetSubElementByName(const std::string& name) const;
    // Appends the node as the last child (taking it): 0, or 6 for none.
    // Neither form sets the child's parent.
    int AddElement(CXMLDataHolder* element);
    // Inserts the node at index 0 to the child count: 0, or 6 for none or
    // an index outside (the node is then deleted).
    int AddElementAt(CXMLDataHolder* element, int index);
    // The texts among the direct children, joined in order.
    std::string GetText() const;

    size_t ChildCount() const { return m_aChildren.size(); }
    CXMLDataHolder* Child(size_t index) const { return m_aChildren[index].get(); }
    // Deletes the last child.
    void RemoveLastChild() { m_aChildren.pop_back(); }

private:
    std::vector<std::unique_ptr<CXMLDataHolder>> m_aChildren;
    std::string m_sName;
};

class CXMLDocument : public CXMLSection {
public:
    int Type() const override { return kDocument; }
};

struct CXMLElementAttribute {
    std::string m_sName;
    std::string m_sValue;
};

class CXMLElement : public CXMLSection {
public:
    int Type() const override { return kElement; }

    // Cuts an attribute text (name="value" name='value' ...) into attributes
    // and adds each with MakeAttribute: 0.
    int SetAttributes(const std::string& text);
    // "name=value": the value's entities decoded; appended unless the name
    // is empty. A text without '=' is a name with an empty value.
    int MakeAttribute(const std::string& text);
    // Appends, also when an attribute of that name exists: 0.
    int AddAttribute(const std::string& name, const std::string& value);
    // Removes the first attribute of that name (any case): 0.
    int RemoveAttribute(const std::string& name);
    // The first attribute of that name (any case); when there is none and
    // create is set, a new one with an empty value, appended. Valid until
    // the attributes change.
    CXMLElementAttribute* GetAttributeByName(const std::string& name, int create);
    const std::vector<CXMLElementAttribute>& Attributes() const { return m_aAttributes; }

private:
    std::vector<CXMLElementAttribute> m_aAttributes;
};

class CXMLText : public CXMLDataHolder {
public:
    explicit CXMLText(const std::string& text) : m_sText(text) {}
    int Type() const override { return kText; }
    const std::string& Text() const { return m_sText; }

private:
    std::string m_sText;
};

namespace xmltext {
// Whether two names are equal with ASCII letters compared without regard to case.
bool EqualNoCase(const std::string& a, const std::string& b);
// XML's blanks: space, tab, line feed, carriage return.
bool IsBlank(char c);
} // namespace xmltext
