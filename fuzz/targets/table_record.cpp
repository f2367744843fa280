// Table widget records ('tbwg', and 'mltb' for the multi-line table, whose
// reader the text editor also uses) read from arbitrary resource files by id
// and by name; each table that could be read is
// sized, filled and drawn, so that the colour and effects its record set are
// exercised too.
#include "ResourceFuzzFile.h"
#include "raster/CImage.h"
#include "text/CMLTableWidget.h"
#include "text/CMLTxEdWidget.h"
#include "text/CTableWidget.h"

namespace {

void Exercise(CTableWidget* table)
{
    if (!table)
        return;
    table->SetVisibility(1, 0);
    table->SetSize(40, 30, 0);
    table->SizeChanged();
    table->SetRowCount(3, 0);
    gCString text;
    text.CopyString("a few words that wrap");
    table->SetCellText(0, 0, text, 0);
    table->SelectRow(1, 0);
    CImage image(64, 48);
    const gCRect total = table->TotalArea();
    table->PassRenderAreaTransparent(total, &image, 255);
    delete table;
}

// An editor keeps its own rows: it is given a text instead of cells.
void ExerciseEditor(CMLTxEdWidget* editor)
{
    if (!editor)
        return;
    editor->SetVisibility(1, 0);
    editor->SetSize(40, 30, 0);
    editor->SizeChanged();
    gCString text;
    text.CopyString("a few words\rthat wrap");
    editor->SetText(text.Units(), 0);
    editor->SelectText(0);
    CImage image(64, 48);
    editor->PassRenderAreaTransparent(editor->TotalArea(), &image, 255);
    delete editor;
}

template <class TTable, class TKey>
TTable* MultiLineFromRes(const TKey& key, gCFile* file, gCResourceIndex* index)
{
    auto* table = new TTable;
    if (table->GetFromRes(key, file, index, 1.0f) == 0)
        return table;
    delete table;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceFuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    Exercise(CTableWidget::CreateFromRes(1, file.File(), file.Index()));
    gCString name;
    name.CopyString("w");
    Exercise(CTableWidget::CreateFromRes(name, file.File(), nullptr));
    Exercise(MultiLineFromRes<CMLTableWidget>(1, file.File(), file.Index()));
    Exercise(MultiLineFromRes<CMLTableWidget>(name, file.File(), nullptr));
    ExerciseEditor(MultiLineFromRes<CMLTxEdWidget>(1, file.File(), file.Index()));
    ExerciseEditor(MultiLineFromRes<CMLTxEdWidget>(name, file.File(), nullptr));
    return 0;
}
