#pragma once
#include <cstdint>

#include "canvas/CLayerBase.h"

// What the layer manager's message handlers share.

// The record a message carries, or null when it is missing or shorter than its type.
template <class T>
T* LayerMessageRecord(const void* data, int64_t size)
{
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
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
