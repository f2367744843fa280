#pragma once
#include <cstdint>

#include "base/gCString.h"

class CWidget;
class gCFile;
class gCResourceIndex;

// The widget factory: turns a four-character type code and a record's name
// (or id) into a widget of the right class read from that record. The codes
// it knows are 'bkdp', 'cowg', 'fmwg', 'imwg', 'mkwg', 'rrwg', 'shwg',
// 'tewg', 'tiwg', 'txwg' and 'wdgt'; the toolkit makes 'wdgt' and 'bkdp' itself,
// and every other class registers its makers when it is linked in, so that
// classes of higher layers (the text widgets) plug in from above.
class CWidgetConstructor {
public:
    using CreateByName = CWidget* (*)(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);
    using CreateByID = CWidget* (*)(int id, gCFile* file, gCResourceIndex* index, float scale);

    // 0, or 6 for a code the factory does not know.
    static int RegisterClass(uint32_t type, CreateByName byName, CreateByID byID);
    // Registers a class through its pair of CreateFromRes makers.
    template <class TWidget>
    static int RegisterClassOf(uint32_t type)
    {
        return RegisterClass(type, ByNameOf<TWidget>, ByIDOf<TWidget>);
    }
    template <class TWidget>
    static CWidget* ByNameOf(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
    {
        return TWidget::CreateFromRes(name, file, index, scale);
    }
    template <class TWidget>
    static CWidget* ByIDOf(int id, gCFile* file, gCResourceIndex* index, float scale)
    {
        return TWidget::CreateFromRes(id, file, index, scale);
    }

    // Builds the widget and, with a parent, adds it there. Null after a
    // reported failure: an empty name, an unknown type, a class that could
    // not read its record, a failed add. A null file means the
    // application's resource file.
    static CWidget* Construct(const gCString& name, uint32_t type, CWidget* parent, gCFile* file, float scale);
    static CWidget* Construct(int id, uint32_t type, CWidget* parent, gCFile* file, float scale);
    // Finds a record by its name alone, whatever its type, walking the file
    // from its start, and builds it without a parent at scale 1.
    static CWidget* ConstructFromName(const gCString& name, gCFile* file, float scale);

    // How deep records may name children of children: a record that names
    // itself, directly or not, ends there.
    static constexpr int kMaxDepth = 64;
};
