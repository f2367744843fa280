// Text that another program put on the clipboard, pasted into the multi-line
// text editor as the editor pastes it, then walked with the keys and drawn.
#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessClipboard.h"
#include "raster/CImage.h"
#include "text/CMLTxEdWidget.h"
#include "widgets/CBackdrop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    // The cast is unchecked, so the platform backend must be the headless one.
    auto& clipboard = static_cast<platform::HeadlessClipboard&>(platform::PlatformBackend::Get().Clipboard());
    // The clipboard is reached through the backend rather than created here, so an earlier input's
    // offer could otherwise still be in it.
    clipboard.Clear();
    clipboard.Offer("text/plain;charset=utf-8", std::vector<uint8_t>(data, data + size));
    CBackdrop backdrop;
    backdrop.SetSize(120, 80, 0);
    backdrop.CreationComplete();
    auto* editor = new CMLTxEdWidget;
    // The 100 by 60 request fits inside the 120 by 80 backdrop; it is set before
    // RecalcSizePosition runs.
    editor->Positioner().m_rWidth = 100;
    editor->Positioner().m_rHeight = 60;
    editor->SetVisibility(1, 0);
    backdrop.AddChild(editor, 0);
    editor->RecalcSizePosition(0);
    editor->SizeChanged();
    editor->SetFocus(0);
    editor->DoPaste();
    // Every element must have the same type for the list to deduce, hence the u suffixes and the
    // cast of 'x'.
    for (uint32_t key : {CMLTxEdWidget::kKeyUp, CMLTxEdWidget::kKeyHome, CMLTxEdWidget::kKeyDown, 8u,
                         CMLTxEdWidget::kKeyPageDown, CMLTxEdWidget::kKeyEnd, 127u, uint32_t('x')}) {
        // Starts null for each key, so nothing carries over from the previous one.
        CWidget* taker = nullptr;
        editor->KeyDown(taker, key);
    }
    editor->SelectText(0);
    CImage image(120, 80);
    // The area matches the size asked of the positioner and lies within the image.
    editor->RenderArea(gCRect{0, 0, 100, 60}, &image, 255);
    return 0;
}
