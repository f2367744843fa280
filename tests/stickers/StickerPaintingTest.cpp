// A painting with a sticker layer saved and opened again by the program's
// own painting reader and writer: the sheet travels in the painting and the
// stickers are drawn again from it.
#include "StickerPainting.h"

namespace {

TEST_F(StickerPainting, StickersAndTheirSheetComeBackFromTheSavedPainting)
{
    ASSERT_NO_FATAL_FAILURE(AddLayer());
    CStickerSheet* sheet = m_pSheet;
    ASSERT_EQ(Document().AddStickerSheetToDocumentPool(sheet), kErrNone);
    CStickerLayer* layer = m_pLayer;
    CStickerLayer::Param p = m_Param;
    gCRect changed;
    // The last argument is 0 here, so no undo step is recorded; the undo test below passes 1.
    ASSERT_EQ(layer->AddStickerInstance(p, changed, 0), kErrNone);
    p.m_nStickerIndex = 1;
    p.m_ptOrigin = gCRPoint{140, 60};
    ASSERT_EQ(layer->AddStickerInstance(p, changed, 0), kErrNone);
    const std::string path = m_Folders / "stickers.ptg";
    CProjectInfo info = Document().Info();
    info.m_FileRef = gCFRef(Text(path));
    ASSERT_EQ(CPV3ProjectIO::SaveProject(&info), kErrNone);

    // A new document comes first, so that the painting searched below is not the one that was just
    // saved.
    ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
    CProjectInfo opened;
    opened.m_FileRef = gCFRef(Text(path));
    opened.m_sName = Text("Reopened");
    ASSERT_EQ(CPV3ProjectIO::ImportV1Project(&opened), kErrNone);
    CLayerManager& read = Document().Canvas().LayerManager();
    CStickerLayer* again = nullptr;
    // The cast gives null for layers of another kind, so the loop ends at the first sticker layer
    // or after the last layer.
    for (int32_t i = 0; i < read.LayerCount() && !again; ++i)
        again = dynamic_cast<CStickerLayer*>(read.Layer(i));
    ASSERT_NE(again, nullptr) << "the sticker layer did not come back";
    ASSERT_EQ(again->StickerCount(), 2);
    ASSERT_EQ(Document().StickerSheets().size(), 1u);
    EXPECT_EQ(Document().StickerSheets()[0]->ID(), sheet->ID());
    // The two origins are 90 pixels apart and the stickers 40 in size, so neither sticker can
    // colour the point checked for the other.
    EXPECT_EQ(Cell(again, 50, 60), 0xFFE01010u);
    EXPECT_EQ(Cell(again, 140, 60), 0xFF1010E0u);
}

TEST_F(StickerPainting, StickerChangesAreTakenBackAndDoneAgain)
{
    ASSERT_NO_FATAL_FAILURE(AddLayer());
    CStickerLayer* layer = m_pLayer;
    // AddLayer put the sticker layer at the end of the list, so its index is the last one. The
    // delete message below names the sticker by this layer index and its own index.
    const int32_t top = Document().Canvas().LayerManager().LayerCount() - 1;
    CStickerLayer::Param p = m_Param;
    gCRect changed;
    ASSERT_EQ(layer->AddStickerInstance(p, changed, 1), kErrNone);
    CRegion region;
    CStickerLayer::Param moved = p;
    moved.m_ptOrigin = gCRPoint{140, 60};
    ASSERT_EQ(layer->UpdateStickerInstance(moved, 0, region, 1), kErrNone);
    // The update reports the area it touched in region; the cells are read after that area has
    // been drawn again.
    ASSERT_EQ(layer->RenderChangedStickerRegion(region), kErrNone);
    EXPECT_EQ(Cell(layer, 140, 60), 0xFFE01010u);
    // Deleted through the sticker popup's message.
    const int32_t address[2] = {top, 0};
    ASSERT_EQ(layer->ProcessData(int(CStickerLayer::kDataDeleteSticker), address, sizeof address, 1), kErrNone);
    EXPECT_EQ(layer->StickerCount(), 0);
    EXPECT_EQ(Cell(layer, 140, 60), 0u);

    // fUndo is 1 for undo and 0 for redo. After the step, red must show the sticker and bare must
    // be empty; a red of -1 means that no sticker is left to look for.
    struct Step { int fUndo; int32_t count; gCPoint red; gCPoint bare; };
    // Three changes were recorded: added at (50, 60), moved to (140, 60), deleted. Three undos
    // walk back through sticker at 140, sticker at 50, none; three redos give sticker at 50,
    // sticker at 140, none.
    for (const Step s : {Step{1, 1, {140, 60}, {50, 60}}, Step{1, 1, {50, 60}, {140, 60}}, Step{1, 0, {-1, -1}, {50, 60}},
                         Step{0, 1, {50, 60}, {140, 60}}, Step{0, 1, {140, 60}, {50, 60}}, Step{0, 0, {-1, -1}, {140, 60}}}) {
        ASSERT_EQ(Document().DoUndoRedo(s.fUndo), kErrNone);
        ASSERT_EQ(layer->StickerCount(), s.count);
        if (s.red.x >= 0) {
            EXPECT_EQ(Cell(layer, s.red.x, s.red.y), 0xFFE01010u);
        }
        EXPECT_EQ(Cell(layer, s.bare.x, s.bare.y), 0u);
    }
}

} // namespace
