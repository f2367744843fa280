#pragma once
// The filter bridge target's input: a plug-in pixel request (buffer
// geometry, planes, rectangle, what is asked) followed by the buffer's
// bytes. The seed writer and the target share it.
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

struct SFilterBridgeRequest {
    int32_t width, height, channels, bytesPerSample, rowBytes, sampleType;
    int32_t firstPlane, lastPlane, sampled;
    int32_t left, top, right, bottom;
    int32_t mask, layerIndex, write;
};
static_assert(sizeof(SFilterBridgeRequest) == 64, "sixteen 32-bit fields");

inline std::string FilterBridgeInput(const SFilterBridgeRequest& request, size_t bufferBytes, uint8_t fill)
{
    std::string bytes(sizeof request, '\0');
    std::memcpy(bytes.data(), &request, sizeof request);
    bytes.append(bufferBytes, char(fill));
    return bytes;
}

} // namespace fuzz
