#pragma once
// Similarities of sparse vectors (releves or species as their nonzero weights over p attributes, as the
// cover modes read them: no missing values), pair by pair from the entries the two vectors hold,
// without walking the zeros: double zeros are counted as p − |union|, the ranks of a vector are
// computed once. The square matrix of all pairs is computed row by row on several threads; each cell
// depends only on its pair, so the result does not depend on the number of threads. The measures made
// of the cross product and the common presences (cross product, chord, Ochiai, van der Maarel, Jaccard,
// the correlation of presences and the counts of common presences) are summed over the objects that
// hold each attribute, touching only the entries two objects share; the cells are the same as
// those of the walk of each pair.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/clustering.h"
#include "analysis/similarity_measures.h"

namespace tav {

class Progress;

struct SparseVector {
    std::vector<std::pair<int, double>> entries;  // attribute, value ≠ 0; ascending attributes
};

// What a vector contributes to every pair, computed once.
struct SparseVectorStats {
    // The sums in long double, as the measures of full vectors keep them: the squares of covers near
    // 1e200 overflow a double.
    long double sum = 0, sumSquares = 0, centredSquares = 0;
    double mean = 0;
    int nonzero = 0, positive = 0;
    // Mid-ranks over all p attributes: the zeros share zeroRank; rankOf[k] belongs to entries[k].
    double zeroRank = 0, rankCentredSquares = 0;
    std::vector<double> rankOf;
};
SparseVectorStats sparseStats(const SparseVector& v, int attributes);

// The measure of x against y (for the common presences of the object and of the reference, x is the
// object, y the reference or the object of the higher index).
double sparseMeasure(SimilarityMeasure measure, const SparseVector& x, const SparseVectorStats& sx,
                     const SparseVector& y, const SparseVectorStats& sy, int attributes,
                     double quantile = 0.5);

// What a computation of all pairs hands over row by row: row i holds the cells (i, 0) … (i, i − 1), on the
// thread that computed it (worker 0 … threads − 1, each worker with rows of its own).
using RowVisitor = std::function<void(int i, const double* row, int worker)>;

// All pairs of objects; nothing when Esc stopped it.
std::optional<PackedTriangle> similarityTriangle(const std::vector<SparseVector>& objects, int attributes,
                                                 SimilarityMeasure measure, int threads,
                                                 Progress* progress = nullptr, double quantile = 0.5);

// All pairs of objects, each row handed to visit instead of being kept: for results that reduce the
// matrix as it is made, which then need no memory for it. False when Esc stopped it.
bool similarityRows(const std::vector<SparseVector>& objects, int attributes, SimilarityMeasure measure,
                    int threads, const RowVisitor& visit, Progress* progress = nullptr,
                    double quantile = 0.5);

}  // namespace tav
