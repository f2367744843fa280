#include "base/CMatrix.h"

#include <cmath>
#include <utility>

#include "base/ErrorCodes.h"

int CMatrix2x2::Invert()
{
    const float d = m11 * m00 - m01 * m10;
    if (d == 0)
        return kErrBadParam;
    *this = {m11 / d, -m01 / d, -m10 / d, m00 / d};
    return kErrNone;
}

int CMatrix3x3::Invert()
{
    float a[3][3], inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m[r][c];
    for (int col = 0; col < 3; ++col) {
        int nPivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[nPivot][col]))
                nPivot = r;
        if (a[nPivot][col] == 0)
            return kErrBadParam;
        std::swap(a[nPivot], a[col]);
        std::swap(inv[nPivot], inv[col]);
        const float rPivot = a[col][col];
        for (int c = 0; c < 3; ++c) {
            a[col][c] /= rPivot;
            inv[col][c] /= rPivot;
        }
        for (int r = 0; r < 3; ++r) {
            if (r == col)
                continue;
            const float f = a[r][col];
            for (int c = 0; c < 3; ++c) {
                a[r][c] -= f * a[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = inv[r][c];
    return kErrNone;
}
