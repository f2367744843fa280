/*
 * Sets the shared loading state to its idle values: scale 1, no layer and no foreign record being
 * read.
 */
#include "canvas/CLayerLoadContext.h"

float CLayerLoadContext::m_rScriptLoadScale = 1.0f;
int32_t CLayerLoadContext::m_nLoadingLayer = -1;
uint32_t CLayerLoadContext::m_nUnpersistFileVersion = 0;
int32_t CLayerLoadContext::m_fProjectLoading = 0;
int32_t CLayerLoadContext::m_nForeignMaxWidth = 0;
int32_t CLayerLoadContext::m_nForeignMaxHeight = 0;
