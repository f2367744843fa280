#pragma once
#include "app/CCollabContact.h"
#include "base/CPixel.h"
#include "widgets/CImWidget.h"
#include <cstdint>

class CImage;

// The round indicator over an asset's preview while its file is sent or
// received: a dark disc whose white band grows round it, from the bottom
// through the left and the top, with the share of the file that has gone
// over. It asks the collaboration manager for the transfer's progress at
// every heartbeat and hides once the transfer runs no more.
class CCollabProgressRing : public CImWidget {
public:
    // The indicator's side, in interface units.
    static constexpr int32_t kSide = 34;
    // The transfer's state as the manager answers it: running.
    static constexpr int32_t kRunning = 1;

    // The pixel at the offset (dx, dy) from the centre, in interface units,
    // for the share done (0 to 1): straight alpha.
    static CPixel Pixel(float fraction, float dx, float dy);
    // The whole indicator drawn into the image (its side's pixels at the
    // scale): 0, or kErrOutOfMemory when the image cannot be written.
    static int Draw(CImage& image, float fraction, float scale);
    // The state (-1 when unknown) and share done of the asset's transfer.
    static int32_t AskProgress(const CCollabChatAsset& asset, float& fraction);

    // Follows the transfer of the friend's asset, drawn at the share.
    void Follow(const CCollabChatAsset& asset, float fraction);
    const CCollabChatAsset& Asset() const { return m_cAsset; }
    float Fraction() const { return m_rFraction; }

    int Heartbeat() override;
    // The image is made when the widget takes its size, after Follow: it
    // shows the ring at once, not only once the share moves on.
    int MakeContents() override;

private:
    CCollabChatAsset m_cAsset;
    float m_rFraction = -1;
};
