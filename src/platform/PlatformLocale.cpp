/*
 * Picks the first usable language entry from the environment and rewrites that POSIX name as a
 * locale identifier, adding a script for Chinese names that carry a region.
 */
#include "platform/PlatformLocale.h"
#include <cstdlib>

namespace platform {

namespace {

std::string_view FirstSetVariable() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string_view text(value);
        // "de:en" gives "de". A value that starts with a colon has an empty first entry, so the
        // search moves on to the next variable.
        std::string_view first = text.substr(0, text.find(':'));
        if (!first.empty())
            return first;
    }
    return {};
}

bool IsTraditionalChineseRegion(std::string_view region) {
    return region == "TW" || region == "HK" || region == "MO";
}

} // namespace

std::string CanonicalLanguage(std::string_view posixLocale) {
    std::string_view name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    // The suffix is already cut here, so "C.UTF-8" also counts as "C".
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    size_t underscore = name.find('_');
    std::string_view language = name.substr(0, underscore);
    if (language != "zh" || underscore == std::string_view::npos)
        return std::string(name);
    std::string_view region = name.substr(underscore + 1);
    // "zh_TW.UTF-8" becomes "zh-Hant_TW" and "zh_CN" becomes "zh-Hans_CN"; a bare "zh" was
    // returned unchanged above.
    std::string script = IsTraditionalChineseRegion(region) ? "zh-Hant_" : "zh-Hans_";
    return script + std::string(region);
}

std::string PreferredLanguage() {
    return CanonicalLanguage(FirstSetVariable());
}

} // namespace platform
