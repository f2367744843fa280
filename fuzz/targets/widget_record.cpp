// Widget, backdrop and effect records of every class the toolkit builds (the
// text widgets and the small special widgets among them),
// read from arbitrary resource files by id and by name; each widget that
// could be read is then sized and drawn, so that what its record set
// (effects, shapes, tables) is exercised too.
#include "ResourceFuzzFile.h"
#include "base/gFourCC.h"
#include "raster/CImage.h"
#include "text/TextWidgets.h"
#include "widgets/CBlurWidget.h"
#include "widgets/CDragRectWidget.h"
#include "widgets/CRotaterWidget.h"
#include "widgets/CStaticWidget.h"
#include "widgets/CSubPixImWidget.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetConstructor.h"

namespace {

void Exercise(CWidget* widget)
{
    if (!widget)
        return;
    widget->SetVisibility(1, 0);
    widget->SetSize(40, 30, 0);
    CImage image(64, 48);
    image.SetOrigin(gCPoint{12, 9});
    const gCRect total = widget->TotalArea();
    widget->PassRenderAreaTransparent(gCRect{total.left, total.top, total.right, total.bottom}, &image, 255);
    delete widget;
}

// A class the factory does not build, read through its own makers.
template <class TWidget>
void ExerciseClass(ResourceFuzzFile& file, const gCString& name)
{
    Exercise(TWidget::CreateFromRes(1, file.File(), nullptr, 1.0f));
    Exercise(TWidget::CreateFromRes(name, file.File(), nullptr, 1.5f));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceFuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    const uint32_t types[] = {gFourCC("wdgt"), gFourCC("bkdp"), gFourCC("cowg"), gFourCC("imwg"),
                              gFourCC("fmwg"), gFourCC("mkwg"), gFourCC("rrwg"), gFourCC("shwg"),
                              gFourCC("txwg"), gFourCC("tiwg"), gFourCC("tewg"), gFourCC("riwg")};
    static const int registered = RegisterTextWidgets();
    (void)registered;
    gCString name;
    name.CopyString("w");
    for (uint32_t type : types) {
        Exercise(CWidgetConstructor::Construct(1, type, nullptr, file.File(), 1.0f));
        Exercise(CWidgetConstructor::Construct(name, type, nullptr, file.File(), 1.5f));
    }
    ExerciseClass<CRotaterWidget>(file, name);
    ExerciseClass<CSubPixImWidget>(file, name);
    ExerciseClass<CStaticWidget>(file, name);
    ExerciseClass<CBlurWidget>(file, name);
    ExerciseClass<CDragRectWidget>(file, name);
    return 0;
}
