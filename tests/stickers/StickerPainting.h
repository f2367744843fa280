/*
 * Starts the whole program without a screen for every test, gives it a 200 by 150 painting through
 * the backbone's data id, and quits it again afterwards. SetUp fills m_pManager, which Document()
 * and TearDown rely on. The sticker layer is a separate step: AddLayer() fills m_pSheet, m_pLayer
 * and m_Param, so a test has to call it before using them. Cell() then reads the colours a layer
 * holds, straight from its cell map.
 */
#pragma once
// A running program with one painting, and a sticker layer with a sheet of
// a red and a blue sticker for the sticker tests that need a painting.
#include "StickerKit.h"
#include "app/CProjectInfo.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellTile.h"
#include "documents/CDocument.h"
#include "documents/CPV3ProjectIO.h"
#include "documents/DocumentsAppTest.h"
#include "raster/CRegion.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerParts.h"
#include "support/TestStrings.h"

class StickerApp : public CHFMApp {
protected:
    std::unique_ptr<CBackboneParts> NewBackboneParts() override { return CStickerParts::Make(); }
};

class StickerPainting : public ::testing::Test {
protected:
    void SetUp() override
    {
        stickerkit::InstallCodec();
        CStickerParts::InstallLayer();
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        m_pManager = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
        CProjectInfo info;
        info.m_nWidth = 200;
        info.m_nHeight = 150;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
    }
    void TearDown() override
    {
        // The null check covers a SetUp that stopped at a failed assertion before m_pManager was
        // set. The flags are cleared first, so that no document counts as modified when the
        // program quits.
        for (int32_t i = 0; m_pManager && i < m_pManager->DocumentCount(); ++i)
            *m_pManager->DocumentAt(i)->ModifiedFlag() = 0;
        m_App.DoSystemQuit();
    }
    CDocument& Document() { return *m_pManager->ActiveDocument(); }

    static uint32_t Cell(CLayerBase* layer, int32_t x, int32_t y)
    {
        CPaintCellMap& cells = *layer->CellMap();
        auto* tile = cells.GetTile(cells.SlotOf(x, y), 1);
        // Tiles hold 128 by 128 cells row by row: (140, 60) is column 12 of row 60, index 7692. A
        // tile that does not exist reads as 0, like an empty cell.
        return tile ? tile->Cells()[(y & 127) * 128 + (x & 127)].m_nColour : 0;
    }

    // A sticker layer on top of the painting, and a sheet of a red and a
    // blue sticker placed at (50, 60) at 40 pixels.
    void AddLayer()
    {
        ASSERT_NE(CStickerManager::Current(), nullptr);
        m_pSheet = CStickerManager::Current()->Hold(
            stickerkit::Sheet({stickerkit::Colour(32, 32, 0xFFE01010u), stickerkit::Colour(32, 32, 0xFF1010E0u)}));
        CLayerManager& layers = Document().Canvas().LayerManager();
        // The count before the call is the index the new layer gets.
        const int32_t top = layers.LayerCount();
        ASSERT_EQ(layers.AddLayerNoUndo(top, CLayerBase::kSticker), kErrNone);
        m_pLayer = dynamic_cast<CStickerLayer*>(layers.Layer(top));
        ASSERT_NE(m_pLayer, nullptr);
        m_Param.m_pSheet = m_pSheet;
        m_Param.m_ptOrigin = gCRPoint{50, 60};
        m_Param.m_rSize = 40;
    }

    ScratchUserFolders m_Folders;
    StickerApp m_App;
    CStickerSheet* m_pSheet = nullptr;
    CStickerLayer* m_pLayer = nullptr;
    CStickerLayer::Param m_Param;
    CDocumentManager* m_pManager = nullptr;
};
