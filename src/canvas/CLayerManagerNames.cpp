// Unique names for new and copied layers.
#include "canvas/CLayerManager.h"
#include "app/AppStrings.h"

namespace {

// The string table's word for a copy.
constexpr uint32_t kCopyWordID = 3000000295u;

bool SameName(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

// Splits off the last space-separated word; the rest loses its trailing blanks.
void SplitLastWord(const gCString& name, gCString& rest, gCString& last)
{
    gCString spaceText;
    spaceText = u" ";
    const long long space = name.FindFromEnd(spaceText);
    last = space < 0 ? name : name.GetClipLeft(space + 1);
    rest = space < 0 ? gCString() : name.GetLeft(space);
    TrimBlanks(rest);
}

gCString WithWord(const gCString& name, const gCString& word)
{
    gCString spaced;
    spaced = u" ";
    return name + spaced + word;
}

// The name without its copy or number suffix, and the number to try first.
int32_t StartNumber(gCString& name, int copyMode)
{
    gCString rest;
    gCString last;
    SplitLastWord(name, rest, last);
    if (!copyMode) {
        // A name that is only a number keeps it as its name.
        if (!last.IsInteger() || rest.IsEmpty())
            return 1;
        name = rest;
        return last.Int32() + 1;
    }
    const gCString copyWord = AppString(kCopyWordID);
    if (rest.IsEmpty()) {
        if (name == copyWord)
            return 0;
        name = WithWord(name, copyWord);
        return 0;
    }
    if (SameName(last, copyWord))
        return 1;
    gCString restOfRest;
    gCString beforeLast;
    SplitLastWord(rest, restOfRest, beforeLast);
    if (SameName(beforeLast, copyWord) && last.IsInteger()) {
        name = rest;
        return last.Int32() + 1;
    }
    name = WithWord(name, copyWord);
    return 0;
}

} // namespace

gCString WithNumber(const gCString& name, int32_t number)
{
    return WithWord(name, gCString((long long)number));
}

gCString CLayerManager::CreateUniqueLayerName(const gCString& base, int copyMode) const
{
    gCString name = base;
    TrimBlanks(name);
    if (name.IsEmpty())
        return name;
    int32_t number = StartNumber(name, copyMode);
    auto candidate = [&name](int32_t n) { return n > 0 ? WithNumber(name, n) : name; };
    auto taken = [this](const gCString& text) {
        for (int32_t i = 0; i < LayerCount(); ++i) {
            const CLayerBase* layer = Layer(i);
            if (!layer)
                continue;
            gCString other = layer->m_sName;
            TrimBlanks(other);
            if (SameName(other, text))
                return true;
        }
        return false;
    };
    gCString result = candidate(number);
    while (taken(result))
        result = candidate(++number);
    return result;
}
