#pragma once
// The choices of a similarity run as the family works with them: the comparison of each menu command, the
// family of measures and the measure the dialogs choose, and what the run makes of its result. The
// session keeps the choices as the numbers the dialogs answer and users know (SimilarityChoices); each
// number is turned into its choice once, where a dialog answers or the command table names it, and
// written back by one function.

#include <optional>

#include "analysis/clustering.h"
#include "analysis/similarity_measures.h"

namespace tav {

// What a command compares, over what, and how it reads the cells. The number of each is its mode.
enum class ComparisonMode {
    HeaderRows,        // 1: the marked rows over the columns, as numbers
    HeaderColumns,     // 2: the columns over the marked rows, as numbers
    Releves,           // 7: the releves over the species rows, as cover codes
    Species,           // 8: the marked species rows over the releves, as cover codes
    HeaderFile,        // 9: the columns against the columns of a reference file, over the common header rows
    ReferenceRows,     // 10: the marked rows against chosen header rows
    ReferenceColumns,  // 11: the columns against chosen columns, over the marked rows
    ReferenceSpecies,  // 12: the marked species rows against chosen species rows
    ReferenceReleves,  // 13: the releves against chosen releves
    RelevesFile,       // 14: the releves against the releves of a reference file, over their species
    HeaderCategories,  // 18: the columns, then the mean similarities of their categories, as numbers
    ReleveCategories,  // 19: the same for releves over the species rows, as cover codes
};

constexpr int modeCode(ComparisonMode mode) {
    switch (mode) {
        case ComparisonMode::HeaderRows:
            return 1;
        case ComparisonMode::HeaderColumns:
            return 2;
        case ComparisonMode::Releves:
            return 7;
        case ComparisonMode::Species:
            return 8;
        case ComparisonMode::HeaderFile:
            return 9;
        case ComparisonMode::ReferenceRows:
            return 10;
        case ComparisonMode::ReferenceColumns:
            return 11;
        case ComparisonMode::ReferenceSpecies:
            return 12;
        case ComparisonMode::ReferenceReleves:
            return 13;
        case ComparisonMode::RelevesFile:
            return 14;
        case ComparisonMode::HeaderCategories:
            return 18;
        case ComparisonMode::ReleveCategories:
            return 19;
    }
    return 0;
}

// The cells are cover codes (else numbers).
constexpr bool readsCovers(ComparisonMode m) {
    return m == ComparisonMode::Releves || m == ComparisonMode::Species ||
           m == ComparisonMode::ReferenceSpecies || m == ComparisonMode::ReferenceReleves ||
           m == ComparisonMode::RelevesFile || m == ComparisonMode::ReleveCategories;
}
// The objects are rows, so the table cannot take the result.
constexpr bool comparesRows(ComparisonMode m) {
    return m == ComparisonMode::HeaderRows || m == ComparisonMode::Species ||
           m == ComparisonMode::ReferenceRows || m == ComparisonMode::ReferenceSpecies;
}
// Releves compared over the species rows of the table.
constexpr bool comparesReleves(ComparisonMode m) {
    return m == ComparisonMode::Releves || m == ComparisonMode::ReferenceReleves ||
           m == ComparisonMode::ReleveCategories;
}
// The objects against the objects (a square result), not against references.
constexpr bool comparesAmongThemselves(ComparisonMode m) {
    return m == ComparisonMode::HeaderRows || m == ComparisonMode::HeaderColumns ||
           m == ComparisonMode::Releves || m == ComparisonMode::Species ||
           m == ComparisonMode::HeaderCategories || m == ComparisonMode::ReleveCategories;
}
// References the user chooses in the table.
constexpr bool choosesReferences(ComparisonMode m) {
    return m == ComparisonMode::ReferenceRows || m == ComparisonMode::ReferenceColumns ||
           m == ComparisonMode::ReferenceSpecies || m == ComparisonMode::ReferenceReleves;
}
// References from a second table file.
constexpr bool readsReferenceFile(ComparisonMode m) {
    return m == ComparisonMode::HeaderFile || m == ComparisonMode::RelevesFile;
}
// The result is reduced to the mean similarities of categories of columns.
constexpr bool meansOfCategories(ComparisonMode m) {
    return m == ComparisonMode::HeaderCategories || m == ComparisonMode::ReleveCategories;
}

// The first measure dialog ("DlgSimMain"): which measures the second one offers. Its answer is the number.
enum class MeasureFamily { CoverAndPresence, Distances, Correlations, CorrelationsWithoutDoubleZeros };

// The family of an answer of the dialog; nothing for an item the dialog has beyond these.
constexpr std::optional<MeasureFamily> familyFromAnswer(int answer) {
    switch (answer) {
        case 0:
            return MeasureFamily::CoverAndPresence;
        case 1:
            return MeasureFamily::Distances;
        case 2:
            return MeasureFamily::Correlations;
        case 3:
            return MeasureFamily::CorrelationsWithoutDoubleZeros;
        default:
            return std::nullopt;
    }
}

// The measure the answer of a family's measure dialog names; None for an answer the family has no
// measure for.
SimilarityMeasure measureOfAnswer(MeasureFamily family, int answer);

// What a run makes of its result: the matrix shown, written into the table, the most similar references
// ranked, or a cluster analysis with one of the linkages.
enum class SimilarityOutput {
    Show,
    IntoTable,
    RankedReferences,
    SingleLinkage,
    AverageLinkage,
    CompleteLinkage,
    MiddleLinkage,
};

// The output of an answer of the output dialog ("DlgMatClu", "DlgMatRef"); nothing for an item without
// an output.
std::optional<SimilarityOutput> outputFromAnswer(int answer);
// The number the stored choices keep for an output: 1 show, 3 into the table, 4 ranked references,
// 5 … 8 single, average, complete and middle linkage.
int outputCode(SimilarityOutput output);
// The linkage of a cluster analysis; nothing for the other outputs.
std::optional<Linkage> clusterLinkage(SimilarityOutput output);

}  // namespace tav
