#pragma once
// The similarity and distance measures of two vectors (larger = more similar: distances come with their
// sign changed). Pairs in which either value is missing (kMissing) are skipped and counted.
//
// The dialogs' answers and the stored choices name a measure by its code (1 mean absolute difference,
// 2 Pearson's r …); measureFromCode and measureCode are the one way between a code and a measure.

#include <string>
#include <vector>

namespace tav {

enum class SimilarityMeasure {
    None,                 // no measure was chosen (code 0, or a code no measure has): every value 0
    MeanDifference,       // 1: −(mean of |x − y|)
    TrimmedDifference,    // 10: −(10 % trimmed mean of |x − y|)
    QuantileDifference,   // 11: −(quantile q of |x − y|)
    Euclidean,            // 8: −(Euclidean distance)
    Chord,                // 9: −(chord distance); missing when a vector holds no value ≠ 0
    Pearson,              // 2: Pearson's r
    Spearman,             // 3: Spearman's r (Pearson's r of the mid-ranks)
    Determination,        // 4: r²
    Covariance,           // 5
    CrossProduct,         // 6: Σxy
    CentredCrossProduct,  // 7: Σxy − ΣxΣy / n
    // 22 … 27: 2 … 7 without the pairs in which both values are ≤ 0 (double zeros)
    PearsonWithoutDoubleZeros,
    SpearmanWithoutDoubleZeros,
    DeterminationWithoutDoubleZeros,
    CovarianceWithoutDoubleZeros,
    CrossProductWithoutDoubleZeros,
    CentredCrossProductWithoutDoubleZeros,
    Ochiai,             // 41
    VanDerMaarel,       // 42
    Jaccard,            // 43: 42 on presences
    ScaledPearson,      // 44: (r + 1)/2
    PresencePearson,    // 45: (r + 1)/2 on presences
    Common,             // 46: the number of attributes present in both
    CommonOfObject,     // 47: common / present in x
    CommonOfReference,  // 48: common / present in y
};

// The measure a code names; None for 0 and every code no measure has.
SimilarityMeasure measureFromCode(int code);
// The code of a measure, as the dialogs and the stored choices give it; 0 for None.
int measureCode(SimilarityMeasure measure);

// For the measures without double zeros, the measure they leave the double zeros out of; every other
// measure itself.
SimilarityMeasure withDoubleZeros(SimilarityMeasure measure);
bool skipsDoubleZeros(SimilarityMeasure measure);

// The measure of x against y (y the reference, or the object of the higher index). Vectors of different
// lengths give 0, or the missing value for the mean, trimmed and quantile differences. With
// zeroIfMissing, a pair with a missing value makes the result 0, or missing for the distances, whose 0
// would be the greatest similarity.
double similarityMeasure(SimilarityMeasure measure, bool zeroIfMissing, const std::vector<double>& x,
                         const std::vector<double>& y, double quantile = 0.5);

// The name of a measure ("Mittlere Differenz", "Euklidische Distanz", …; "Resultat" for None and for the
// trimmed and quantile differences).
std::string measureName(SimilarityMeasure measure);

// Whether a measure is a distance (its values are ≤ 0).
bool isDistance(SimilarityMeasure measure);

}  // namespace tav
