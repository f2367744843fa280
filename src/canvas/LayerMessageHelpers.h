#pragma once
#include <cstdint>

#include "canvas/CLayerBase.h"

// What the layer manager's message handlers share.

// The record a message carries, or null when it is missing, shorter than its
// type or not placed as one (every message passes the layer manager, so
// another sender's record of another shape must not be read as this one).
template <class T>
T* LayerMessageRecord(const void* data, int64_t size)
{
    const bool placed = reinterpret_cast<uintptr_t>(data) % alignof(T) == 0;
    return data && placed && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
}

// A paint, text or sticker layer.
inline bool IsContentEntry(const CLayerBase* layer)
{
    const int32_t type = layer ? layer->LayerType() : CLayerBase::kUnset;
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

// A group's start marker, open or closed.
inline bool IsGroupStartEntry(const CLayerBase* layer)
{
    return layer && (layer->LayerType() == CLayerBase::kGroupOpen || layer->LayerType() == CLayerBase::kGroupClosed);
}

// Sends backbone data 0xff00000d: the document is about to change.
void AnnounceDocumentChange(const void* sender);
