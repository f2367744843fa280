#pragma once
#include "base/gCString.h"

template <class T> class gCArray;

// Path-string helpers. Reference texts use "/" as their separator; the
// helpers that say so also accept ":" (Volume:Folder:File) and the backslash
// and read them as "/". Each takes its own copies and returns a new text.
//
// Component rules: a leading "/" is a first component of its own; the last
// component is the text after the last "/", one trailing "/" ignored; the
// extension is the text after the last "." of the last component (a "."
// that begins the component, or ends it, starts no extension); the name is
// the last component less "." and extension.

// The folder part: the text less as many units at its end as its last
// component has (":" and backslash read as "/").
gCString PathFromString(gCString text);
// The folder part less the first component (":" and backslash read as "/").
gCString PathFromStringNoVolume(gCString text);
// The first component (":" and backslash read as "/").
gCString VolumeFromString(gCString text);
// The last component; ":" is an ordinary character, and the backslash
// separates only in the drive form "X:\".
gCString NameFromStringWithExtension(gCString text);
// The last component less its extension (separators as above).
gCString NameFromString(gCString text);
// "." and the extension, or empty (":" and backslash read as "/").
gCString ExtensionFromString(gCString text);
// Appends the components to the array (not emptied first); kErrBadParam
// for a null array, else 0.
int PathComponentsFromString(gCString text, gCArray<gCString>* pComponents);
// volume + "/" + folder + "/" + name + "." + extension, with one "/" at
// each joint and the "." only when the extension lacks it.
gCString MakeMacPathFromComponents(gCString volume, gCString folder, gCString name, gCString extension);
// The path with the component appended after one "/"; the path itself for
// an empty component.
gCString AddComponentToPath(gCString component, gCString path);
// The text less its last component ("/a/b" -> "/a", "/a" -> "/", "/" -> "/",
// "a" -> "").
gCString RemoveLastComponentFromPath(gCString text);

// Turns every ":" and then every backslash into "/".
void gToSlashes(gCString& text);

// The check for every name that comes from outside (files, packages,
// scripts, peers) before it is joined to a root or folder: kErrBadParam when
// the name holds a 0 unit or a ".." component (separated by "/"), else 0.
// A leading "/" is no escape: it is joined below the root like any other
// name.
int gCheckRelativeName(const gCString& name);

// The root of relative references: the application root for selector 0,
// the support root for any other value.
gCString gRootText(int nRoot);
// root and relative text with exactly one "/" between them; the relative
// text alone when the root is empty.
gCString gJoinRootAndRelative(const gCString& root, gCString relative);
// When text lies below root (the root followed by "/" or ending with it;
// exact comparison), rest becomes what follows the root and the result is kErrNone;
// otherwise kErrGeneric and rest is unchanged. An empty root holds every text.
int gTextBelowRoot(const gCString& text, const gCString& root, gCString& rest);

// The parts of a reference text from which the component setters rebuild it.
struct sPathParts {
    gCString volume;
    gCString folder;
    gCString name;
    gCString extension;
    static sPathParts Split(const gCString& text);
    gCString Join() const { return MakeMacPathFromComponents(volume, folder, name, extension); }
};
