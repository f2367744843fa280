// Painting files: opening, loading and saving.
#include "documents/CPV3ProjectIO.h"
#include "base/ErrorCodes.h"

int32_t CPV3ProjectIO::m_fProjectFileIOActive = 0;
int32_t CPV3ProjectIO::m_fProjectLoading = 0;
float CPV3ProjectIO::m_rScriptLoadScale = 1.0f;
uint32_t CPV3ProjectIO::m_nUnpersistFileVersion = 0;
int32_t CPV3ProjectIO::m_nLoadingLayer = 0;
int32_t CPV3ProjectIO::m_fLayerDataLoaded = 0;
int32_t CPV3ProjectIO::m_fBasePaperLoaded = 0;
int32_t CPV3ProjectIO::m_fNextPaintLayerRedundant = 0;

int CPV3ProjectIO::ImportV1Project(CProjectInfo*) { return kErrNotImplemented; }

int CPV3ProjectIO::LoadProject(CProjectInfo*) { return kErrNotImplemented; }

int CPV3ProjectIO::LoadProject(gCStream&, int64_t, float, CProjectInfo*, CCanvas*) { return kErrNotImplemented; }

int CPV3ProjectIO::SaveProject(CProjectInfo*) { return kErrNotImplemented; }

int CPV3ProjectIO::SaveProject(CCanvas*, CProjectInfo*, int, gCStream&, uint32_t, int) { return kErrNotImplemented; }
