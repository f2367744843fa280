// The layer effects pane's emboss texture: chosen from a file or from the
// paper grains through the texture button's menu, and shown tiled in the
// button.
#include "panels/CPV5LayerEffectsPane.h"
#include "panels/LayerEffectBindings.h"
#include "panels/PaperPanelParts.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV4PatternPicker.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "richlayers/CLayerEffectManager.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "widgets/CImWidget.h"
#include <memory>

// Passes the pane as the menu's target, so the choice comes back through
// LocalPopupMenuItemSelected. Without a list or a widget it reports kErrNone, and the click counts
// as not handled.
int CPV5LayerEffectsPane::ShowTextureMenu(CPV3Control& button)
{
    CTextList* list = CTextList::CreateSharedFromRes(kTextureMenu);
    CWidget* widget = button.Widget();
    if (!list || !widget)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kTextureMenu);
    info.m_ptAt = MenuPointAt(widget, gCPoint{widget->Width(), 0});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

// Menus are told apart by id, and those of others are passed on with kErrNone. For the texture
// menu the answer is kErrHandled whichever item was chosen.
int CPV5LayerEffectsPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kTextureMenu)
        return kErrNone;
    if (uint32_t(itemID) == kItemTextureFile)
        (void)LoadTexture(nullptr, 1);
    else if (uint32_t(itemID) == kItemTextureGrains)
        (void)PaperPanelParts::Run(kCmdShowGrains, -1, this);
    return kErrHandled;
}

// Loads the given file, or asks for one when file is null, and does so only while the emboss page
// is the current one. A file that cannot be opened, recognised or read leaves the texture
// unchanged and gives kErrNone.
int CPV5LayerEffectsPane::LoadTexture(gCFRef* file, int redraw)
{
    if (m_nCurrentPage != CLayerEffectManager::kEmboss)
        return kErrNone;
    gCFRef chosen;
    if (!file) {
        // kErrHandled from the chooser ends the load quietly; other codes go back to the caller.
        const int rc = PaperPanelParts::ChooseFile(CPV3CanvasPresetManager::kGrainLocation, chosen);
        if (rc)
            return rc == kErrHandled ? int(kErrNone) : rc;
        file = &chosen;
    }
    gCFile stream;
    // IsImage examines the stream's contents, so the position is set back to the start before
    // ReadImage reads the file from its beginning.
    if (stream.Open(file, kOpenReadOnly) != kErrNone || !gCImageIO::IsImage(stream) || stream.SetFilePos(0) != kErrNone)
        return kErrNone;
    auto texture = std::make_unique<CImage8>();
    if (gCImageIO::ReadImage(stream, texture.get(), nullptr) != kErrNone || !texture->IsValid())
        return kErrNone;
    // The manager keeps a copy; what it then has is shown.
    if (SendSetting(CLayerEffectManager::kDataEmbossTexture, int64_t(uintptr_t(texture.get()))) != kErrNone)
        return kErrNone;
    int64_t kept = 0;
    if (ReadSetting(CLayerEffectManager::kDataEmbossTexture, kept) != kErrNone)
        return kErrNone;
    // The copy that was read back belongs to this method and is deleted when it returns.
    std::unique_ptr<CImage8> shown(reinterpret_cast<CImage8*>(uintptr_t(kept)));
    return ApplyTextureToPreview(shown.get(), redraw);
}

// Works on an emboss page that already exists and does nothing otherwise. A null texture makes the
// preview plain white.
int CPV5LayerEffectsPane::ApplyTextureToPreview(const CImage8* texture, int redraw)
{
    CWidget* page = EffectPage(CLayerEffectManager::kEmboss, 0);
    CPV3Control* button = page ? PageControl(page, layereffects::kTexture) : nullptr;
    auto* preview = button && button->Widget()
                        ? dynamic_cast<CImWidget*>(button->Widget()->FindByID(kTexturePreview))
                        : nullptr;
    if (!preview || preview->Width() <= 0 || preview->Height() <= 0)
        return kErrNone;
    auto image = std::make_unique<CImage>(preview->Width(), preview->Height());
    if (!image->IsValid())
        return kErrNone;
    if (texture)
        (void)CPV4PatternPicker::TileSample(*image, texture);
    else
        CImNav(image.get()).Fill(CPixel(0xFFFFFFFF));
    // The preview takes the image over when SetImage succeeds, hence the release after it; on
    // failure the unique_ptr still deletes the image.
    if (preview->SetImage(image.get(), 0, 0) != kErrNone)
        return kErrNone;
    (void)image.release();
    return preview->AlphaChanged(redraw);
}
