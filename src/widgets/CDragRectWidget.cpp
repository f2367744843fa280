#include "widgets/CDragRectWidget.h"

#include "base/gFourCC.h"
#include "widgets/WidgetRects.h"

uint32_t CDragRectWidget::TypeID() const
{
    return gFourCC("drwg");
}

CDragRectWidget* CDragRectWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CDragRectWidget>(id, file, index, scale);
}

CDragRectWidget* CDragRectWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index,
                                                float scale)
{
    return NewFromRes<CDragRectWidget>(name, file, index, scale);
}

// The layout passes the old total area and then the new one: the first call
// finds the strips left and newly covered, the second finds nothing.
void CDragRectWidget::PassChangeCoverageToParent(const gCRect& rect, int redraw)
{
    CWidget* parent = Parent();
    if (!parent)
        return;
    const gCRect overlap = IntersectRects(rect, m_rRect);
    const gCRect* wholes[] = {&rect, &m_rRect};
    for (const gCRect* whole : wholes) {
        gCRect parts[4];
        const int count = gCRect::Difference(*whole, overlap, parts);
        for (int i = 0; i < count; ++i)
            parent->PassInvalidatedAreaToParent(parts[i], 0);
    }
    if (redraw)
        parent->PassRedraw();
}
