#pragma once
#include <cstddef>

// Fills 16 bytes with a new random (version 4, RFC 4122 variant) UUID from
// the operating system's random source.
void GenerateUUID(unsigned char* pUUID);

// Fills the bytes from the operating system's random source.
void FillRandomBytes(unsigned char* p, size_t nBytes);
