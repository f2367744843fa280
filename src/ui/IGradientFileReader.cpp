/*
 * Holds one process-wide reader pointer that it does not own; a later Install replaces it.
 */
#include "ui/IGradientFileReader.h"

namespace {

IGradientFileReader* s_pInstalled = nullptr;

} // namespace

IGradientFileReader* IGradientFileReader::Installed() { return s_pInstalled; }

void IGradientFileReader::Install(IGradientFileReader* reader) { s_pInstalled = reader; }
