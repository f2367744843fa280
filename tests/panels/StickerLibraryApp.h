/*
 * Runs a whole application inside a gtest fixture, so that sticker panes can be tested against
 * library files on disk. A derived fixture calls WriteSheet for the sheets it wants and then
 * Start, which installs the process-wide hooks, selects the headless backend and runs the
 * application's startup. TearDown undoes this in turn: it clears the documents' modified flags,
 * quits and takes the hooks out again. m_pDocuments links the two, being set only once startup has
 * succeeded.
 */
#pragma once
// The application headless with the sticker parts, the user interface, one
// painting and a user sticker library of one category, "Shapes", holding
// the sheets the test writes before the start.
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "collections/CStickerCollection.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "formats/gCImageIO.h"
#include "panels/CAllPanesFactory.h"
#include "platform/headless/HeadlessBackend.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerParts.h"
#include "stickers/StickerKit.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "ui/ZER3AVAzoride.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class StickerLibraryApp : public ::testing::Test {
protected:
    class App : public CHFMApp {
    protected:
        std::unique_ptr<CBackboneParts> NewBackboneParts() override { return CStickerParts::Make(); }
    };

    std::string Category() const { return m_Folders.Data() + "/Library/Stickers/Shapes"; }
    // A sheet file of one square sticker per colour, in a row, in the category.
    void WriteSheet(const std::string& name, std::initializer_list<uint32_t> colours)
    {
        std::filesystem::create_directories(Category());
        auto sheet = std::make_unique<CStickerSheet>();
        int index = 0;
        for (uint32_t colour : colours) {
            (void)sheet->SetImage(index, CSticker::kBaseColour, stickerkit::Colour(20, 20, colour));
            // Positions are fractions of the sheet, here the centre of each cell: two colours give
            // 0.25 and 0.75 across.
            sheet->Sticker(index)->SetPosition(gCRPoint{(float(index) + 0.5f) / float(colours.size()), 0.5f});
            ++index;
        }
        // The index has become the number of colours, so two make a sheet of 40 × 20.
        sheet->SetSize(gCPoint{20 * index, 20});
        sheet->SetLargestSticker(gCPoint{20, 20});
        gCMemFile bytes;
        ASSERT_EQ(sheet->SaveData(bytes, 1), kErrNone);
        std::ofstream(Category() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    }
    void Start()
    {
        gCImageCodec::Install(&gCImageIO::Codec());
        CStickerParts::InstallLayer();
        CStickerCollection::InstallLayer();
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        // A cast to a reference throws on a wrong type instead of giving null.
        m_pDocuments = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
        ASSERT_NE(CStickerManager::Current(), nullptr);
    }
    void TearDown() override
    {
        for (int32_t i = 0; m_pDocuments && i < m_pDocuments->DocumentCount(); ++i)
            *m_pDocuments->DocumentAt(i)->ModifiedFlag() = 0;
        if (m_pDocuments)
            m_App.DoSystemQuit();
        // Both hooks are static and would outlast the fixture, the second one pointing at its
        // member m_Factory.
        CHFMApp::SetUIMaker(nullptr);
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }

    // Members are destroyed in reverse order, so the factory and the folders outlive the
    // application that uses them.
    CAllPanesFactory m_Factory;
    ScratchUserFolders m_Folders;
    App m_App;
    CDocumentManager* m_pDocuments = nullptr;
};
