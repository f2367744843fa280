#!/usr/bin/env bash
# Remakes the PSD files of other writers kept here, and ImageMagick's decode
# of each (NAME.I.pam.gz: image I of the file as ImageMagick numbers them,
# 0 the merged image, then the layers bottom up; 16-bit samples). Not part
# of ./test: the tests read what is kept. Needs ImageMagick, GIMP and
# Python 3; GIMP runs without a display.
#
# Each file is 50 x 50 (the smallest painting), 16 bits per channel,
# PackBits, with two layers: "Plain" (opaque) and "Circlé" (with
# transparency). Most rows are runs of one byte; an 8 x 8 block of each
# layer holds samples whose two bytes differ.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'EOF'
import struct
W = H = 50
def pam(name, depth, tupl, f):
    with open(name, 'wb') as o:
        o.write(f"P7\nWIDTH {W}\nHEIGHT {H}\nDEPTH {depth}\nMAXVAL 65535\nTUPLTYPE {tupl}\nENDHDR\n".encode())
        for y in range(H):
            for x in range(W):
                for c in range(depth):
                    o.write(struct.pack('>H', f(x, y, c)))
def block(x, y, x0, y0): return x0 <= x < x0 + 8 and y0 <= y < y0 + 8
def a(x, y, c): return (x * 0x2345 + y * 0x1111 + c * 0x0F0F) & 0xFFFF if block(x, y, 10, 20) else 0x4545 + c * 0x1010
def b(x, y, c):
    if block(x, y, 30, 6): return (x * 0x3001 + y * 0x0102 + c * 0x4321) & 0xFFFF
    return 0xFEFE - c * 0x2020 if y % 2 == 0 else 0x1B1B
def c(x, y, k):
    if k == 3:
        if block(x, y, 20, 20): return (x * 0x2900 + y * 0x0C31) & 0xFFFF
        return 0xFFFF if 5 <= x < 45 and 5 <= y < 45 else 0
    return (x * 0x1357 + y * 0x2468 + k * 0x1111) & 0xFFFF if block(x, y, 16, 16) else (0x8888 if y < 25 else 0x2222)
pam('a.pam', 3, 'RGB', a); pam('b.pam', 3, 'RGB', b); pam('c.pam', 4, 'RGB_ALPHA', c)
pam('ga.pam', 1, 'GRAYSCALE', a); pam('gb.pam', 1, 'GRAYSCALE', b); pam('gc.pam', 2, 'GRAYSCALE_ALPHA', c)
EOF

magick=convert
# ImageMagick writes the first image as the merged image and the others as layers.
for kind in rgb grey; do
  g=""
  [ "$kind" = grey ] && g=g
  "$magick" ${g}a.pam \( ${g}b.pam -set label "Plain" \) \( ${g}c.pam -set label "Circlé" \) \
    -depth 16 -compress RLE "magick-${kind}16-packbits.psd"
  "$magick" ${g}b.pam -depth 16 -strip -define png:exclude-chunks=all ${g}b.png
  "$magick" ${g}c.pam -depth 16 -strip -define png:exclude-chunks=all ${g}c.png
  HOME=$work gimp-console-2.10 -i -d -f -b "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"$work/${g}b.png\" \"b.png\")))
      (base (car (gimp-image-get-active-layer img)))
      (top (car (gimp-file-load-layer RUN-NONINTERACTIVE img \"$work/${g}c.png\"))))
    (gimp-item-set-name base \"Plain\")
    (gimp-image-insert-layer img top 0 -1)
    (gimp-item-set-name top \"Circlé\")
    (file-psd-save RUN-NONINTERACTIVE img top \"$work/gimp-${kind}16-packbits.psd\" \"psd\" 1 0))" \
    -b '(gimp-quit 0)' > /dev/null 2>&1
done

for file in magick-rgb16-packbits magick-grey16-packbits gimp-rgb16-packbits gimp-grey16-packbits; do
  cp "$file.psd" "$here/"
  for i in 0 1 2; do
    "$magick" "$file.psd[$i]" -depth 16 pam:- 2> /dev/null | gzip -9n > "$here/$file.$i.pam.gz"
  done
done
