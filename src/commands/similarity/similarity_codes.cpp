#include "commands/similarity/similarity_codes.h"

#include <array>
#include <span>

namespace tav {

SimilarityMeasure measureOfAnswer(MeasureFamily family, int answer) {
    using M = SimilarityMeasure;
    // Each family's measure dialog lists its measures in this order.
    static constexpr std::array kCoverAndPresence{M::Common,        M::CommonOfObject, M::CommonOfReference,
                                                  M::Jaccard,       M::VanDerMaarel,   M::Ochiai,
                                                  M::ScaledPearson, M::PresencePearson};
    static constexpr std::array kDistances{M::MeanDifference, M::TrimmedDifference, M::QuantileDifference,
                                           M::Euclidean, M::Chord};
    static constexpr std::array kCorrelations{
        M::Pearson, M::Spearman, M::Determination, M::Covariance, M::CentredCrossProduct, M::CrossProduct};
    static constexpr std::array kWithoutDoubleZeros{M::PearsonWithoutDoubleZeros,
                                                    M::SpearmanWithoutDoubleZeros,
                                                    M::DeterminationWithoutDoubleZeros,
                                                    M::CovarianceWithoutDoubleZeros,
                                                    M::CentredCrossProductWithoutDoubleZeros,
                                                    M::CrossProductWithoutDoubleZeros};
    std::span<const M> measures;
    switch (family) {
        case MeasureFamily::CoverAndPresence:
            measures = kCoverAndPresence;
            break;
        case MeasureFamily::Distances:
            measures = kDistances;
            break;
        case MeasureFamily::Correlations:
            measures = kCorrelations;
            break;
        case MeasureFamily::CorrelationsWithoutDoubleZeros:
            measures = kWithoutDoubleZeros;
            break;
    }
    if (answer < 0 || static_cast<std::size_t>(answer) >= measures.size()) return M::None;
    return measures[static_cast<std::size_t>(answer)];
}

namespace {

struct OutputCode {
    SimilarityOutput output;
    int code;
};
// In the order of the output dialogs' items.
constexpr OutputCode kOutputs[] = {
    {SimilarityOutput::Show, 1},
    {SimilarityOutput::IntoTable, 3},
    {SimilarityOutput::RankedReferences, 4},
    {SimilarityOutput::SingleLinkage, 5},
    {SimilarityOutput::AverageLinkage, 6},
    {SimilarityOutput::CompleteLinkage, 7},
    {SimilarityOutput::MiddleLinkage, 8},
};

}  // namespace

std::optional<SimilarityOutput> outputFromAnswer(int answer) {
    if (answer < 0 || answer >= static_cast<int>(std::size(kOutputs))) return std::nullopt;
    return kOutputs[answer].output;
}

int outputCode(SimilarityOutput output) {
    for (const OutputCode& o : kOutputs)
        if (o.output == output) return o.code;
    return 0;
}

std::optional<Linkage> clusterLinkage(SimilarityOutput output) {
    switch (output) {
        case SimilarityOutput::SingleLinkage:
            return Linkage::Single;
        case SimilarityOutput::AverageLinkage:
            return Linkage::Average;
        case SimilarityOutput::CompleteLinkage:
            return Linkage::Complete;
        case SimilarityOutput::MiddleLinkage:
            return Linkage::Middle;
        case SimilarityOutput::Show:
        case SimilarityOutput::IntoTable:
        case SimilarityOutput::RankedReferences:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tav
