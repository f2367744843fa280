/*
 * Splits, joins and checks path texts by scanning their units for separators. The public functions
 * first turn the separators they accept into "/" on their own copy, then rely on the local helpers
 * for the first component, the last component and the extension dot. sPathParts::Split gathers
 * those results, and MakeMacPathFromComponents puts them together again. The root functions work
 * on "/" alone and treat an empty root as no root.
 */
#include "base/gPathString.h"

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCAppServices.h"

namespace {

constexpr uint16_t kSlash = '/';
constexpr uint16_t kBackslash = '\\';
constexpr uint16_t kColon = ':';
constexpr uint16_t kDot = '.';

// Gives 0 outside the text, so callers can test the first, last or a following unit of an empty or
// short text without checking its length.
uint16_t UnitAt(const gCString& text, int64_t nPos)
{
    return nPos >= 0 && nPos < text.Length() ? text.Units()[nPos] : 0;
}

bool EndsWithSlash(const gCString& text)
{
    return UnitAt(text, text.Length() - 1) == kSlash;
}

gCString Slash()
{
    gCString text;
    text = u"/";
    return text;
}

// Only the drive form "X:\..." makes the backslash a separator for names.
void DriveFormToSlashes(gCString& text)
{
    if (UnitAt(text, 1) == kColon && UnitAt(text, 2) == kBackslash)
        text.Replace(kBackslash, kSlash);
}

// The first component: "/" for an absolute text, else up to the first "/".
gCString FirstComponent(const gCString& text)
{
    if (UnitAt(text, 0) == kSlash)
        return Slash();
    for (int64_t i = 0; i < text.Length(); ++i) {
        if (text.Units()[i] == kSlash)
            return text.GetLeft(i);
    }
    return text;
}

// The text after the last "/", one trailing "/" ignored.
gCString LastComponent(const gCString& text)
{
    // "/a/b/" gives "b". A lone "/" is not shortened, and gives an empty component.
    int64_t nEnd = text.Length();
    if (nEnd > 1 && EndsWithSlash(text))
        --nEnd;
    int64_t nStart = nEnd;
    while (nStart > 0 && text.Units()[nStart - 1] != kSlash)
        --nStart;
    return text.GetMid(nStart, nEnd - nStart);
}

// The position of the "." that starts the extension of a component, or -1.
int64_t ExtensionDot(const gCString& component)
{
    // The bounds leave out a "." at either end: ".profile" and "file." have no extension,
    // "a.tar.gz" has ".gz", and "a.b." has ".b.".
    for (int64_t i = component.Length() - 2; i > 0; --i) {
        if (component.Units()[i] == kDot)
            return i;
    }
    return -1;
}

gCString StripExtension(const gCString& component)
{
    const int64_t nDot = ExtensionDot(component);
    return nDot < 0 ? component : component.GetLeft(nDot);
}

// Calls fn(start, count) for every run of units between "/" separators,
// empty runs included; stops early when fn returns false.
template <class Fn>
bool ForEachRun(const gCString& text, Fn fn)
{
    int64_t nStart = 0;
    // Running on to i == Length() reports the last run, which no "/" closes. "a//b" gives (0,1),
    // (2,0), (3,1), and an empty text gives one empty run.
    for (int64_t i = 0; i <= text.Length(); ++i) {
        if (i < text.Length() && text.Units()[i] != kSlash)
            continue;
        if (!fn(nStart, i - nStart))
            return false;
        nStart = i + 1;
    }
    return true;
}

void DropLeadingSlash(gCString& text)
{
    if (UnitAt(text, 0) == kSlash)
        text.RemoveChar(0, 1);
}

} // namespace

void gToSlashes(gCString& text)
{
    // A drive text gets two slashes in a row: "X:\a" becomes "X//a".
    text.Replace(kColon, kSlash);
    text.Replace(kBackslash, kSlash);
}

gCString PathFromString(gCString text)
{
    gToSlashes(text);
    return text.GetClipRight(LastComponent(text).Length());
}

// "Vol:Dir:a.txt" becomes "Vol/Dir/a.txt"; taking 3 units off the left and 5 off the right leaves
// "/Dir/".
gCString PathFromStringNoVolume(gCString text)
{
    gToSlashes(text);
    const int64_t nLast = LastComponent(text).Length();
    const gCString rest = text.GetClipLeft(FirstComponent(text).Length());
    return rest.GetClipRight(nLast);
}

gCString VolumeFromString(gCString text)
{
    gToSlashes(text);
    return FirstComponent(text);
}

gCString NameFromStringWithExtension(gCString text)
{
    DriveFormToSlashes(text);
    return LastComponent(text);
}

gCString NameFromString(gCString text)
{
    return StripExtension(NameFromStringWithExtension(text));
}

gCString ExtensionFromString(gCString text)
{
    gToSlashes(text);
    const gCString component = LastComponent(text);
    const int64_t nDot = ExtensionDot(component);
    return nDot < 0 ? gCString() : component.GetClipLeft(nDot);
}

// "/a//b/" appends "/", "a", "b", "/": empty runs are skipped, and a closing "/" counts as a
// component. A lone "/" is appended once. When an Add fails, the components appended before it
// stay in the array.
int PathComponentsFromString(gCString text, gCArray<gCString>* pComponents)
{
    if (!pComponents)
        return kErrBadParam;
    gToSlashes(text);
    if (text.IsEmpty())
        return kErrNone;
    if (UnitAt(text, 0) == kSlash && pComponents->Add(Slash()) != kErrNone)
        return kErrOutOfMemory;
    const bool fAdded = ForEachRun(text, [&](int64_t nStart, int64_t nCount) {
        return nCount == 0 || pComponents->Add(text.GetMid(nStart, nCount)) == kErrNone;
    });
    if (!fAdded)
        return kErrOutOfMemory;
    if (text.Length() > 1 && EndsWithSlash(text) && pComponents->Add(Slash()) != kErrNone)
        return kErrOutOfMemory;
    return kErrNone;
}

gCString MakeMacPathFromComponents(gCString volume, gCString folder, gCString name, gCString extension)
{
    gCString result = volume;
    // An empty volume gets the "/" too, so the result then starts at "/".
    if (!EndsWithSlash(result))
        result = result + Slash();
    DropLeadingSlash(folder);
    result = result + folder;
    // With an empty folder the result already ends in the "/" of the volume, so no second one is
    // added.
    if (!EndsWithSlash(result))
        result = result + Slash();
    DropLeadingSlash(name);
    result = result + name;
    if (!extension.IsEmpty()) {
        // A "." at the end of the name also serves as the joint: "a." with "txt" gives "a.txt".
        if (UnitAt(extension, 0) != kDot && UnitAt(result, result.Length() - 1) != kDot)
            result.Insert(kDot, result.Length());
        result = result + extension;
    }
    return result;
}

gCString AddComponentToPath(gCString component, gCString path)
{
    if (component.IsEmpty())
        return path;
    if (path.IsEmpty())
        return component;
    return EndsWithSlash(path) ? path + component : path + Slash() + component;
}

gCString RemoveLastComponentFromPath(gCString text)
{
    // The closing "/" goes first, otherwise the search below would stop at it and "/a/b/" would
    // lose only that slash.
    if (text.Length() > 1 && EndsWithSlash(text))
        text.RemoveChar(text.Length() - 1, 1);
    int64_t nSlash = text.Length() - 1;
    while (nSlash >= 0 && text.Units()[nSlash] != kSlash)
        --nSlash;
    if (nSlash < 0)
        return gCString();
    // A slash at position 0 is the root and is kept, so "/a" gives "/" and not an empty text.
    return text.GetLeft(nSlash == 0 ? 1 : nSlash);
}

int gCheckRelativeName(const gCString& name)
{
    const uint16_t* p = name.Units();
    for (int64_t i = 0; i < name.Length(); ++i) {
        if (p[i] == 0)
            return kErrBadParam;
    }
    const bool fInside = ForEachRun(name, [&](int64_t nStart, int64_t nCount) {
        // Only a run of exactly two dots is refused; "..." and "a..b" pass. The count is tested
        // first, so the units read lie within the run.
        return !(nCount == 2 && p[nStart] == kDot && p[nStart + 1] == kDot);
    });
    return fInside ? kErrNone : kErrBadParam;
}

// Without installed services the root is empty: gJoinRootAndRelative then returns the relative
// text alone, and gTextBelowRoot accepts every text.
gCString gRootText(int nRoot)
{
    gCAppServices* pServices = gCAppServices::Installed();
    if (!pServices)
        return gCString();
    return nRoot == 0 ? pServices->ApplicationRoot() : pServices->SupportRoot();
}

gCString gJoinRootAndRelative(const gCString& root, gCString relative)
{
    if (root.IsEmpty())
        return relative;
    if (EndsWithSlash(root)) {
        DropLeadingSlash(relative);
        return root + relative;
    }
    return UnitAt(relative, 0) == kSlash ? root + relative : root + Slash() + relative;
}

int gTextBelowRoot(const gCString& text, const gCString& root, gCString& rest)
{
    const int64_t n = root.Length();
    if (text.Length() < n || !(text.GetLeft(n) == root))
        return kErrGeneric;
    // A matching prefix must end at a component border: with root "/app", "/app/x" is below it but
    // "/apple" is not.
    if (n > 0 && !EndsWithSlash(root) && text.Length() > n && UnitAt(text, n) != kSlash)
        return kErrGeneric;
    // The rest keeps its "/" when the root has none: "/app/x" leaves "/x" under "/app" and "x"
    // under "/app/". gJoinRootAndRelative turns both back into "/app/x".
    rest = text.GetClipLeft(n);
    return kErrNone;
}

// "/a/b.txt" splits into "/", "a/", "b" and ".txt", which Join turns back into the same text.
sPathParts sPathParts::Split(const gCString& text)
{
    sPathParts parts;
    parts.volume = VolumeFromString(text);
    parts.folder = PathFromStringNoVolume(text);
    parts.name = NameFromString(text);
    parts.extension = ExtensionFromString(text);
    return parts;
}
