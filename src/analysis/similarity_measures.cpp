#include "analysis/similarity_measures.h"

#include <algorithm>
#include <cmath>

#include "analysis/ranking.h"
#include "core/numbers.h"

namespace tav {

namespace {

bool missingValue(double v) {
    return isMissing(v) || std::isnan(v);
}

std::vector<double> presence(const std::vector<double>& v) {
    std::vector<double> p;
    for (double x : v) p.push_back(x > 0 ? 1 : 0);
    return p;
}

struct MeasureCode {
    SimilarityMeasure measure;
    int code;
};
// The codes of the measures: the only place that knows them.
constexpr MeasureCode kCodes[] = {
    {SimilarityMeasure::MeanDifference, 1},
    {SimilarityMeasure::Pearson, 2},
    {SimilarityMeasure::Spearman, 3},
    {SimilarityMeasure::Determination, 4},
    {SimilarityMeasure::Covariance, 5},
    {SimilarityMeasure::CrossProduct, 6},
    {SimilarityMeasure::CentredCrossProduct, 7},
    {SimilarityMeasure::Euclidean, 8},
    {SimilarityMeasure::Chord, 9},
    {SimilarityMeasure::TrimmedDifference, 10},
    {SimilarityMeasure::QuantileDifference, 11},
    {SimilarityMeasure::PearsonWithoutDoubleZeros, 22},
    {SimilarityMeasure::SpearmanWithoutDoubleZeros, 23},
    {SimilarityMeasure::DeterminationWithoutDoubleZeros, 24},
    {SimilarityMeasure::CovarianceWithoutDoubleZeros, 25},
    {SimilarityMeasure::CrossProductWithoutDoubleZeros, 26},
    {SimilarityMeasure::CentredCrossProductWithoutDoubleZeros, 27},
    {SimilarityMeasure::Ochiai, 41},
    {SimilarityMeasure::VanDerMaarel, 42},
    {SimilarityMeasure::Jaccard, 43},
    {SimilarityMeasure::ScaledPearson, 44},
    {SimilarityMeasure::PresencePearson, 45},
    {SimilarityMeasure::Common, 46},
    {SimilarityMeasure::CommonOfObject, 47},
    {SimilarityMeasure::CommonOfReference, 48},
};

// The measures that count the pairs with a missing value: all but the cover and presence measures.
bool countsMissingPairs(SimilarityMeasure m) {
    switch (m) {
        case SimilarityMeasure::Ochiai:
        case SimilarityMeasure::VanDerMaarel:
        case SimilarityMeasure::Jaccard:
        case SimilarityMeasure::ScaledPearson:
        case SimilarityMeasure::PresencePearson:
        case SimilarityMeasure::Common:
        case SimilarityMeasure::CommonOfObject:
        case SimilarityMeasure::CommonOfReference:
            return false;
        default:
            return true;
    }
}

// The mean, trimmed and quantile differences: missing when no pair is left.
bool isDifference(SimilarityMeasure m) {
    return m == SimilarityMeasure::MeanDifference || m == SimilarityMeasure::TrimmedDifference ||
           m == SimilarityMeasure::QuantileDifference;
}

}  // namespace

SimilarityMeasure measureFromCode(int code) {
    for (const MeasureCode& c : kCodes)
        if (c.code == code) return c.measure;
    return SimilarityMeasure::None;
}

int measureCode(SimilarityMeasure measure) {
    for (const MeasureCode& c : kCodes)
        if (c.measure == measure) return c.code;
    return 0;
}

SimilarityMeasure withDoubleZeros(SimilarityMeasure measure) {
    switch (measure) {
        case SimilarityMeasure::PearsonWithoutDoubleZeros:
            return SimilarityMeasure::Pearson;
        case SimilarityMeasure::SpearmanWithoutDoubleZeros:
            return SimilarityMeasure::Spearman;
        case SimilarityMeasure::DeterminationWithoutDoubleZeros:
            return SimilarityMeasure::Determination;
        case SimilarityMeasure::CovarianceWithoutDoubleZeros:
            return SimilarityMeasure::Covariance;
        case SimilarityMeasure::CrossProductWithoutDoubleZeros:
            return SimilarityMeasure::CrossProduct;
        case SimilarityMeasure::CentredCrossProductWithoutDoubleZeros:
            return SimilarityMeasure::CentredCrossProduct;
        default:
            return measure;
    }
}

bool skipsDoubleZeros(SimilarityMeasure measure) {
    return withDoubleZeros(measure) != measure;
}

bool isDistance(SimilarityMeasure measure) {
    return isDifference(measure) || measure == SimilarityMeasure::Euclidean ||
           measure == SimilarityMeasure::Chord;
}

std::string measureName(SimilarityMeasure measure) {
    using M = SimilarityMeasure;
    switch (measure) {
        case M::MeanDifference:
            return "Mittlere Differenz";
        case M::Euclidean:
            return "Euklidische Distanz";
        case M::Chord:
            return "Sehnendistanz";
        case M::Pearson:
        case M::PearsonWithoutDoubleZeros:
        case M::ScaledPearson:
            return "Korrelation";
        case M::Spearman:
        case M::SpearmanWithoutDoubleZeros:
            return "RangKorrelation";
        case M::Determination:
        case M::DeterminationWithoutDoubleZeros:
            return "Bestimmtheitsmass";
        case M::Covariance:
        case M::CovarianceWithoutDoubleZeros:
            return "Kovarianz";
        case M::CrossProduct:
        case M::CrossProductWithoutDoubleZeros:
            return "Kreuzprodukt";
        case M::CentredCrossProduct:
        case M::CentredCrossProductWithoutDoubleZeros:
            return "Kreuzprodukt zentriert";
        case M::Ochiai:
            return "Ochiai";
        case M::VanDerMaarel:
            return "Van der Maarel";
        case M::Jaccard:
            return "Jaccard";
        case M::PresencePearson:
            return "Korrelation PA";
        case M::Common:
            return "Anzahl Gemeinsame";
        case M::CommonOfObject:
            return "Gemeinsame / Aufnahme";
        case M::CommonOfReference:
            return "Gemeinsame / Referenz";
        case M::None:
        case M::TrimmedDifference:
        case M::QuantileDifference:
            return "Resultat";
    }
    return "Resultat";
}

double similarityMeasure(SimilarityMeasure measure, bool zeroIfMissing, const std::vector<double>& x,
                         const std::vector<double>& y, double quantile) {
    using M = SimilarityMeasure;
    if (x.size() != y.size()) return isDifference(measure) ? kMissing : 0;
    const bool withoutDoubleZeros = skipsDoubleZeros(measure);
    const M base = withDoubleZeros(measure);
    // The pairs used, in buffers each thread keeps: a matrix calls this for every pair of objects.
    thread_local std::vector<double> a, b;
    a.clear();
    b.clear();
    int missingPairs = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (missingValue(x[i]) || missingValue(y[i])) {
            ++missingPairs;
            continue;
        }
        if (withoutDoubleZeros && x[i] <= 0 && y[i] <= 0) continue;
        a.push_back(x[i]);
        b.push_back(y[i]);
    }
    if (zeroIfMissing && countsMissingPairs(measure) && missingPairs > 0)
        return isDistance(measure) ? kMissing : 0;
    const std::size_t n = a.size();
    long double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += static_cast<long double>(a[i]) * a[i];
        syy += static_cast<long double>(b[i]) * b[i];
        sxy += static_cast<long double>(a[i]) * b[i];
    }
    switch (base) {
        case M::MeanDifference:
        case M::TrimmedDifference:
        case M::QuantileDifference: {
            if (n == 0) return kMissing;
            thread_local std::vector<double> d;
            d.clear();
            for (std::size_t i = 0; i < n; ++i) d.push_back(std::fabs(a[i] - b[i]));
            if (base == M::MeanDifference) {
                long double s = 0;
                for (double v : d) s += v;
                return -static_cast<double>(s / n);
            }
            std::sort(d.begin(), d.end());
            if (base == M::QuantileDifference) return -quantileOfSorted(d, quantile);
            const auto [lo, hi] = trimmedRange(static_cast<int>(n));
            long double s = 0;
            for (int i = lo; i <= hi; ++i) s += d[static_cast<std::size_t>(i)];
            return -static_cast<double>(s / (hi - lo + 1));
        }
        case M::Euclidean: {
            // The squared differences themselves: Σx² − 2Σxy + Σy² cancels for near-equal vectors.
            long double s = 0;
            for (std::size_t i = 0; i < n; ++i) s += (static_cast<long double>(a[i]) - b[i]) * (a[i] - b[i]);
            return -static_cast<double>(std::sqrt(s));
        }
        case M::Chord: {
            // The distance of the two vectors scaled to length 1, from their differences: sqrt(2(1 − c))
            // loses every digit when c is near 1. A vector without any value has no direction: the
            // distance is undefined, not 0.
            if (sxx * syy <= 0) return kMissing;
            const long double nx = std::sqrt(sxx), ny = std::sqrt(syy);
            long double s = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const long double d = a[i] / nx - b[i] / ny;
                s += d * d;
            }
            return -static_cast<double>(std::sqrt(std::min<long double>(s, 4)));
        }
        case M::Pearson:
            return pearsonR(a, b);
        case M::Spearman:
            return pearsonR(midRanks(a), midRanks(b));
        case M::Determination: {
            const double r = pearsonR(a, b);
            return r * r;
        }
        case M::Covariance:
        case M::CentredCrossProduct: {
            if (n == 0) return base == M::Covariance ? kMissing : 0;
            long double sa = 0, sb = 0;
            for (std::size_t i = 0; i < n; ++i) {
                sa += a[i];
                sb += b[i];
            }
            const long double ma = sa / n, mb = sb / n;
            long double centred = 0;
            for (std::size_t i = 0; i < n; ++i) centred += (a[i] - ma) * (b[i] - mb);
            if (base == M::CentredCrossProduct) return static_cast<double>(centred);
            return n > 1 ? static_cast<double>(centred / (n - 1)) : kMissing;
        }
        case M::CrossProduct:
            return static_cast<double>(sxy);
        case M::Ochiai:
            return sxx * syy > 0 ? static_cast<double>(sxy / std::sqrt(sxx * syy)) : 0;
        case M::VanDerMaarel: {
            const long double d = sxx + syy - sxy;
            return d > 0 ? static_cast<double>(sxy / d) : 0;
        }
        case M::Jaccard:
            return similarityMeasure(M::VanDerMaarel, false, presence(a), presence(b));
        case M::ScaledPearson:
            return (pearsonR(a, b) + 1) / 2;
        case M::PresencePearson:
            return (pearsonR(presence(a), presence(b)) + 1) / 2;
        case M::Common:
        case M::CommonOfObject:
        case M::CommonOfReference: {
            double common = 0, inX = 0, inY = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (a[i] > 0 && b[i] > 0) ++common;
                if (a[i] > 0) ++inX;
                if (b[i] > 0) ++inY;
            }
            if (base == M::Common) return common;
            const double of = base == M::CommonOfObject ? inX : inY;
            return of > 0 ? common / of : 0;
        }
        default:
            return 0;
    }
}

}  // namespace tav
