#pragma once

// Bilinear blends of four pixels: top-left, top-right, bottom-left,
// bottom-right, then the horizontal and the vertical fraction.

// 32-bit pixels 0xAARRGGBB with 8-bit fractions, channel by channel, in
// integer arithmetic.
unsigned int Blerp(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br,
                   unsigned int fx, unsigned int fy);
// As Blerp when the four alphas are equal (0 when that alpha is 0); otherwise
// the colours are weighted by alpha, and a blended alpha below 0.5 gives 0.
unsigned int SafeBlerp(unsigned int tl, unsigned int tr, unsigned int bl, unsigned int br,
                       unsigned int fx, unsigned int fy);
// 64-bit pixels (16 bits per channel, alpha in the top 16 bits) with 16-bit
// fractions; a transparent pixel lends its place the colour of its row
// neighbour (or of the other row) so that no black fringe bleeds in.
unsigned long long SafeBlerp64(unsigned long long tl, unsigned long long tr, unsigned long long bl,
                               unsigned long long br, unsigned int fx, unsigned int fy);
