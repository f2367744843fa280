#pragma once
#include <string>
#include <string_view>

namespace platform {

// The user's preferred language as a locale identifier of the form
// language[-Script][_REGION] ("en_GB", "zh-Hant_TW"), from the first
// non-empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG;
// empty when none is set or the locale is "C" or "POSIX".
std::string PreferredLanguage();

// One POSIX locale name ("pt_BR.UTF-8@euro") in that form: the codeset and
// modifier dropped, Chinese given its script by region (Taiwan, Hong Kong and
// Macau traditional, elsewhere simplified).
std::string CanonicalLanguage(std::string_view posixLocale);

} // namespace platform
