#include "commands/families.h"

#include "editor/dispatch.h"
#include "editor/session.h"

namespace tav {

void addCommandFamilies(Dispatcher& dispatcher, Session& session) {
    addFileCommands(dispatcher);
    addEnvironmentCommands(dispatcher);
    addWindowCommands(dispatcher);
    addSortCommands(dispatcher);
    addGridCommands(dispatcher);
    addCursorCommands(dispatcher);
    addFindCommands(dispatcher);
    addFieldCommands(dispatcher);
    addSpeciesListCommands(dispatcher);
    addMarkingRuleCommands(dispatcher);
    addMergeCommands(dispatcher);
    addMarginCommands(dispatcher);
    addValidationCommands(dispatcher);
    addFieldListCommands(dispatcher);
    addFormulaCommands(dispatcher);
    addStatisticsCommands(dispatcher);
    addTestCommands(dispatcher);
    addPairedRowCommands(dispatcher);
    addSimilarityCommands(dispatcher);
    addDiversityCommands(dispatcher);
    addMacroCommands(dispatcher);
    addDiagnosticCommands(dispatcher);
    addOccurrenceCommands(dispatcher);
    addIndicatorCommands(dispatcher);
    addSpeciesListHooks(session.hooks());
    addValidationHooks(session.hooks());
}

}  // namespace tav
