/*
 * Sends the layer transform command to the command host and checks whether the installed overlay
 * takes hold of the active layer. The host is given no layer and has to find it through the active
 * document.
 */
#include "../canvas/LayerFixture.h"
#include "../documents/DocumentsAppTest.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CXFormOverlay.h"
#include "documents/CDocument.h"
#include "ui/CPV5CommandHost.h"

// The layers' transform command, as a paste sends it, reaches the active
// painting's active layer through the user interface's command host.
class CommandHostTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        CXFormOverlayManager::Install(&m_Overlay);
    }
    void TearDown() override
    {
        // The overlay is a member of this fixture, so it is withdrawn before it is destroyed and
        // before the base class tears down the application.
        CXFormOverlayManager::Install(nullptr);
        DocumentsAppTest::TearDown();
    }

    CLayerManager& Layers() { return m_pManager->ActiveDocument()->Canvas().LayerManager(); }

    CXFormOverlay m_Overlay;
    CPV5CommandHost m_Host;
};

TEST_F(CommandHostTest, TheTransformCommandPutsThePaintedActiveLayerInTheOverlay)
{
    CLayerManager& layers = Layers();
    auto* layer = dynamic_cast<CLayer*>(layers.ActiveLayer());
    ASSERT_NE(layer, nullptr);
    layertest::FillLayer(*layer, layertest::Cell(0xFF2040A0, 100));

    EXPECT_EQ(m_Host.ExecuteCommand(CUICommandHost::kCmdTransformLayer, nullptr, nullptr), kErrNone);
    EXPECT_TRUE(m_Overlay.IsAttachedTo(layer));
}

TEST_F(CommandHostTest, AnEmptyActiveLayerAttachesNothing)
{
    // An empty layer is no error: the command returns kErrNone as before, so the overlay's state
    // is what tells the two cases apart.
    EXPECT_EQ(m_Host.ExecuteCommand(CUICommandHost::kCmdTransformLayer, nullptr, nullptr), kErrNone);
    EXPECT_FALSE(m_Overlay.IsAttached());
}
