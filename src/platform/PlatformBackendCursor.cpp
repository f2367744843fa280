// The pointer's look that the backends show: the arrow, a shape of the
// desktop's, or a picture of the program's.
#include "platform/PlatformBackend.h"

namespace platform {

void PlatformBackend::SetCursorShape(uint32_t shape) {
    if (!m_pCursorPicture && m_nCursorShape == shape)
        return;
    m_pCursorPicture.reset();
    m_nCursorShape = shape;
    CursorLookChanged();
}

void PlatformBackend::SetCursorPicture(std::shared_ptr<const CursorPicture> picture) {
    if (picture && !picture->Valid())
        return;
    if (picture == m_pCursorPicture && (picture || m_nCursorShape == kCursorArrow))
        return;
    m_pCursorPicture = std::move(picture);
    m_nCursorShape = kCursorArrow;
    CursorLookChanged();
}

void PlatformBackend::ForgetCursorLook() {
    m_pCursorPicture.reset();
    m_nCursorShape = kCursorArrow;
}

} // namespace platform
