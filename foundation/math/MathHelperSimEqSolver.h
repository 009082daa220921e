#pragma once
// MathHelper::SimEqSolver: solves a small dense system of linear equations by Gaussian
// elimination with full pivoting. Pivoting only permutes row and column index maps; the
// working copy of the matrix never moves. The solver keeps its buffers between solves and
// reallocates them only when a matrix of another size arrives.

#include <vector>

namespace MathHelper {

class SimEqSolver {
public:
    /// Rows of an augmented system: each row holds the coefficients, then the right-hand side.
    using Matrix = std::vector<std::vector<float>>;

    /// No size; nothing is allocated until the first solve.
    SimEqSolver() = default;
    /// Sized for `numEqs` rows and (numUnknowns, or numEqs when numUnknowns < 0) + 1 columns.
    /// Throws platform::ArgumentOutOfRangeError ("numEqs") for a negative count.
    explicit SimEqSolver(int numEqs, int numUnknowns = -1);
    void SetSize(int numEqs, int numUnknowns = -1);

    /// Solves the augmented system `m` (left unchanged). Returns the solver's own solution
    /// vector, one value per unknown, which stays valid until the next solve on this solver;
    /// null when the system has no unique solution: an exactly zero pivot (nearly
    /// degenerate systems are not detected), or a matrix that is not square (rows of unequal
    /// length, or not exactly one column more than rows).
    const std::vector<float>* Solve(const Matrix& m);

private:
    void SetNumRowsColumns(int nr, int nc);
    void Initialise(const Matrix& m);
    void FindPivot(int sr);
    /// The working entry at logical row i and logical column j.
    float& At(int i, int j) {
        return _lm[static_cast<std::size_t>(_rm[i])][static_cast<std::size_t>(_cm[j])];
    }

    Matrix _lm;
    int _nr = 0;
    int _nc = 0;
    std::vector<int> _rm;
    std::vector<int> _cm;
    std::vector<int> _cmi;
    int _pr = -1;
    int _pc = -1;
    float _pv = 0.0f;
    std::vector<float> _sv;
};

}  // namespace MathHelper
