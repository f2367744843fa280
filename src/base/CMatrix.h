#pragma once

// Small square matrices of floats, row by row.

struct CMatrix2x2 {
    float m00 = 0, m01 = 0;
    float m10 = 0, m11 = 0;

    // Replaces the matrix by its inverse and returns kErrNone; returns kErrBadParam
    // and leaves it unchanged when the determinant is exactly 0.
    int Invert();
};

struct CMatrix3x3 {
    float m[3][3] = {};

    // Gauss-Jordan elimination with row swaps to the largest pivot; returns
    // kErrBadParam and leaves the matrix unchanged when a pivot is exactly 0.
    int Invert();
};
