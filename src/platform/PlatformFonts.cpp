/*
 * Asks fontconfig for the installed font families and for the family it would pick for a name. The
 * library's current configuration is shared by the calls and not freed here, while patterns,
 * object sets and font sets are freed by the function that obtained them, after the names are
 * copied out.
 */
#include "platform/PlatformFonts.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace platform {

bool InitialiseFonts()
{
    return FcInit() == FcTrue;
}

bool ListFontFamilies(std::vector<std::string>& families)
{
    FcConfig* config = FcConfigGetCurrent();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    std::vector<std::string> found;
    // The empty pattern matches every font; a null from a step above leads to an empty list and
    // false.
    FcFontSet* set = config && pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                found.emplace_back(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    families = std::move(found);
    // The set is already destroyed; only whether there was one matters.
    return set != nullptr;
}

bool ResolveFontFamily(const std::string& name, std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Both substitutions must precede FcFontMatch: they apply the aliases and fill in defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* found = nullptr;
    const bool ok = match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found;
    if (ok)
        family = reinterpret_cast<const char*>(found);
    if (match)
        FcPatternDestroy(match);
    return ok;
}

} // namespace platform
