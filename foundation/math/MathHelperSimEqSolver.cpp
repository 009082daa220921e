/*
 * Solve checks the matrix shape, copies the input, reduces the copy to an upper triangle with ones
 * on the diagonal, then substitutes back from the last row. FindPivot hands its choice to Solve
 * through _pr, _pc and _pv, which hold for the current step only. Solve swaps entries in _rm and
 * _cm instead of moving data, and At applies both maps on each access.
 */
#include "foundation/math/MathHelperSimEqSolver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Errors.h"

namespace MathHelper {

SimEqSolver::SimEqSolver(int numEqs, int numUnknowns) {
    SetSize(numEqs, numUnknowns);
}

void SimEqSolver::SetSize(int numEqs, int numUnknowns) {
    if (numEqs < 0)
        throw platform::ArgumentOutOfRangeError("numEqs", "The number of equations cannot be negative.");
    SetNumRowsColumns(numEqs, (numUnknowns < 0 ? numEqs : numUnknowns) + 1);
}

void SimEqSolver::SetNumRowsColumns(int nr, int nc) {
    if (nr == _nr && nc == _nc)
        return;
    _nr = nr;
    _nc = nc;
    const auto rows = static_cast<std::size_t>(nr);
    const auto columns = static_cast<std::size_t>(nc);
    _lm.assign(rows, std::vector<float>(columns, 0.0f));
    _rm.assign(rows, 0);
    _cm.assign(columns, 0);
    _cmi.assign(columns, 0);
    _sv.assign(rows, 0.0f);
}

void SimEqSolver::Initialise(const Matrix& m) {
    // Needs at least one row, since front() is undefined on an empty matrix; Solve checks this
    // first.
    SetNumRowsColumns(static_cast<int>(m.size()), static_cast<int>(m.front().size()));
    for (int i = 0; i < _nr; ++i) {
        const auto row = static_cast<std::size_t>(i);
        std::copy(m[row].begin(), m[row].end(), _lm[row].begin());
        _rm[row] = i;
    }
    for (int j = 0; j < _nc; ++j)
        _cm[static_cast<std::size_t>(j)] = j;
    _pr = -1;
    _pc = -1;
    _pv = 0.0f;
}

void SimEqSolver::FindPivot(int sr) {
    _pr = -1;
    _pc = -1;
    _pv = 0.0f;
    for (int i = sr; i < _nr; ++i) {
        // Bounded by the row count, so the right-hand-side column is never a pivot.
        for (int j = sr; j < _nr; ++j) {
            const float value = At(i, j);
            // The strict test keeps the first of equal magnitudes and never picks a NaN. If
            // nothing beats zero, _pv stays 0 and Solve gives up.
            if (std::fabs(value) > std::fabs(_pv)) {
                _pr = i;
                _pc = j;
                _pv = value;
            }
        }
    }
}

const std::vector<float>* SimEqSolver::Solve(const Matrix& m) {
    // Anything but n rows of n + 1 entries would send the elimination outside the matrix.
    const std::size_t rows = m.size();
    if (rows == 0 || m.front().size() != rows + 1)
        return nullptr;
    for (const auto& row : m) {
        if (row.size() != rows + 1)
            return nullptr;
    }
    Initialise(m);

    for (int s = 0; s < _nr; ++s) {
        FindPivot(s);
        if (_pv == 0.0f)
            return nullptr;
        if (_pr != s)
            std::swap(_rm[static_cast<std::size_t>(s)], _rm[static_cast<std::size_t>(_pr)]);
        if (_pc != s)
            std::swap(_cm[static_cast<std::size_t>(s)], _cm[static_cast<std::size_t>(_pc)]);

        // _pv still holds the pivot, so its cell can become 1 before the rest of the row is
        // divided.
        At(s, s) = 1.0f;
        for (int k = s + 1; k < _nc; ++k)
            At(s, k) /= _pv;

        for (int j = s + 1; j < _nr; ++j) {
            const float f = At(j, s);
            if (f == 0.0f)
                continue;
            At(j, s) = 0.0f;
            for (int k = s + 1; k < _nc; ++k)
                At(j, k) -= f * At(s, k);
        }
    }

    const int rhs = _nc - 1;
    // Going upwards, row i is already final when it is subtracted from the rows above it.
    for (int i = _nr - 1; i >= 1; --i) {
        for (int j = 0; j < i; ++j) {
            const float f = At(j, i);
            if (f == 0.0f)
                continue;
            At(j, i) = 0.0f;
            At(j, rhs) -= f * At(i, rhs);
        }
    }

    // Column swaps reorder the unknowns, so _cmi maps each one back to its row. For rows {0, 2, 4}
    // and {1, 0, 3} the first pivot is the 2, _cm becomes {1, 0, 2}, and the right-hand sides 2, 3
    // are read out as 3, 2.
    for (int j = 0; j < _nc; ++j)
        _cmi[static_cast<std::size_t>(_cm[static_cast<std::size_t>(j)])] = j;
    for (int j = 0; j < _nr; ++j)
        _sv[static_cast<std::size_t>(j)] = At(_cmi[static_cast<std::size_t>(j)], rhs);
    return &_sv;
}

}  // namespace MathHelper
