#pragma once
#include <string>

// The small text steps of the service's replies and lists, which are ASCII
// where these apply.
namespace nettext {

// Without the tabs, blanks, line feeds and carriage returns at either end.
std::string Trimmed(const std::string& text);
std::string Upper(std::string text);
std::string Lower(std::string text);
// Splits at the first separator; without one, all of it is left.
void SplitAt(const std::string& text, char separator, std::string& left, std::string& right);
// The leading integer, optionally signed ('+' too); 0 without digits.
int IntegerOf(const std::string& text);

} // namespace nettext
