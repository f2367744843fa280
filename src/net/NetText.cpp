/*
 * Trims, changes case, splits and reads integers from strings, each function working on its
 * arguments alone.
 */
#include "net/NetText.h"
#include <algorithm>
#include <cctype>
#include <charconv>

namespace nettext {

std::string Trimmed(const std::string& text)
{
    static constexpr const char* kBlanks = "\t \n\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    // The second search cannot fail, as a non-blank was found above: " ab " gives 2 - 1 + 1 = 2
    // characters.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void SplitAt(const std::string& text, char separator, std::string& left, std::string& right)
{
    const size_t at = text.find(separator);
    left = text.substr(0, at);
    right = at == std::string::npos ? std::string() : text.substr(at + 1);
}

int IntegerOf(const std::string& text)
{
    int value = 0;
    // from_chars does not accept a '+', so it is stepped over. A number outside int's range leaves
    // value at 0.
    std::from_chars(text.data() + (!text.empty() && text[0] == '+'), text.data() + text.size(), value);
    return value;
}

} // namespace nettext
