// Widget, backdrop and effect records of every class the toolkit builds (the
// text widgets among them),
// read from arbitrary resource files by id and by name; each widget that
// could be read is then sized and drawn, so that what its record set
// (effects, shapes, tables) is exercised too.
#include "ResourceFuzzFile.h"
#include "base/gFourCC.h"
#include "raster/CImage.h"
#include "text/TextWidgets.h"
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
    return 0;
}
