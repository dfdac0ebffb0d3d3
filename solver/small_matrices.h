// SPDX-License-Identifier: MIT
// Dense linear algebra for the mixture solvers' few unknowns (at most the
// five components and a variable or two): a linear system by elimination
// and the smallest eigenpair of a symmetric matrix.  Fixed sizes, on the
// stack, every loop bounded.
#pragma once

#include <cmath>

namespace quanel {

// Solves the n x n system whose augmented matrix (column n the right-hand
// side) is a, by elimination with partial pivoting, into d; a is overwritten.
// False where the matrix is singular or the answer is not finite.
template <int Rows, int Columns>
bool SolveAugmented(double (&a)[Rows][Columns], int n, double* d) {
    static_assert(Columns >= Rows + 1, "the augmented matrix has the right-hand side as its last column");
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        }
        if (!(std::fabs(a[pivot][c]) > 0.0)) return false;
        if (pivot != c) {
            for (int k = 0; k <= n; ++k) {
                const double t = a[c][k];
                a[c][k] = a[pivot][k];
                a[pivot][k] = t;
            }
        }
        for (int r = c + 1; r < n; ++r) {
            const double factor = a[r][c] / a[c][c];
            for (int k = c; k <= n; ++k) a[r][k] -= factor * a[c][k];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double s = a[r][n];
        for (int k = r + 1; k < n; ++k) s -= a[r][k] * d[k];
        d[r] = s / a[r][r];
    }
    for (int r = 0; r < n; ++r) {
        if (!std::isfinite(d[r])) return false;
    }
    return true;
}

// The smallest eigenvalue of the symmetric m x m matrix a and its unit
// eigenvector (cyclic Jacobi rotations until the off-diagonal part is below
// 1e-17 of the diagonal's in norm, at most 40 sweeps); a is overwritten.
template <int N>
double SmallestSymmetricEigenpair(double (&a)[N][N], int m, double* vector) {
    constexpr int kSweeps = 40;
    double v[N][N] = {};
    for (int i = 0; i < m; ++i) v[i][i] = 1.0;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        double off = 0.0;
        double diagonal = 0.0;
        for (int p = 0; p < m; ++p) {
            diagonal += a[p][p] * a[p][p];
            for (int q = p + 1; q < m; ++q) off += a[p][q] * a[p][q];
        }
        if (!(off > 1e-34 * diagonal)) break;
        for (int p = 0; p < m; ++p) {
            for (int q = p + 1; q < m; ++q) {
                if (a[p][q] == 0.0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < m; ++k) {
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < m; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < m; ++k) {
                    const double vkp = v[k][p];
                    const double vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    int smallest = 0;
    for (int k = 1; k < m; ++k) {
        if (a[k][k] < a[smallest][smallest]) smallest = k;
    }
    for (int k = 0; k < m; ++k) vector[k] = v[k][smallest];
    return a[smallest][smallest];
}

}  // namespace quanel
