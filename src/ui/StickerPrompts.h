#pragma once

// Lends the sticker manager the interface's string prompt while the
// interface runs (true), and takes it back (false).
void InstallStickerPrompts(bool install);
