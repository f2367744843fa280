#pragma once
#include <cstdint>

#include "widgets/CCoWidget.h"

// A colour rectangle for drag feedback ('drwg'). When it moves or changes
// size only the area whose coverage changed is invalidated: the area it
// left and the area it newly covers, never the overlap. The layout leaves
// its total area alone when its size is set.
class CDragRectWidget : public CCoWidget {
public:
    CDragRectWidget() = default;
    ~CDragRectWidget() override = default;

    uint32_t TypeID() const override;
    static CDragRectWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CDragRectWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    // rect in the parent's pixels: the parts of it and of the current
    // rectangle that lie outside their overlap go to the parent.
    void PassChangeCoverageToParent(const gCRect& rect, int redraw) override;
};
