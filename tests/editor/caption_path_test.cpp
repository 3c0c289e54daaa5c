// Finding a command by the caption path of a macro statement.

#include "editor/caption_path.h"

#include <gtest/gtest.h>

#include "editor/menus/file_ids.h"
#include "editor/menus/help_ids.h"
#include "editor/menus/options_ids.h"
#include "editor/menus/rows_ids.h"
#include "env/catalogue.h"
#include "support/test_paths.h"

namespace tav {
namespace {

const std::string kCatalogue = std::string(tav::testing::sourceDir()) + "/data/tavolex.$ms";

TEST(CaptionPath, FindsTheCommandAStatementNames) {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.LoadTexts(kCatalogue).ok());
    struct Case {
        const char* statement;
        Language language;
        std::int64_t number;  // 0: no command
    };
    const Case cases[] = {
        {"ZEILEN SORT", Language::D, cmd::kSortRows},   // a word inside the caption
        {"zeilen  sort", Language::D, cmd::kSortRows},  // case folded, blanks between parts collapse
        {"DATEI NEU", Language::D, cmd::kNew},
        {"DATEI &NEU", Language::D, cmd::kNew},  // "&" asks for the whole caption
        {"DATEI &NE", Language::D, 0},
        {"HILFE VERS", Language::D, cmd::kVersion},
        {"HILFE V*ON", Language::D, cmd::kVersion},  // first letter, then the rest somewhere after it
        {"HILFE X*ON", Language::D, 0},
        {"HILFE", Language::D, 0},            // a submenu runs nothing
        {"HILFE VERS MEHR", Language::D, 0},  // nothing lies below a command
        {"GIBTS NICHT", Language::D, 0},
        {"", Language::D, 0},
        {"HELP VERS", Language::E, cmd::kVersion},
        {"HILFE VERS", Language::E, cmd::kVersion},  // German captions still work in English
        {"HELP VERS", Language::D, 0},               // but not the other way round
        {"OPTIONS EDITOR FONTS EDITOR", Language::E, cmd::kFontEditor},
        // A path written when the item without a number still showed its German caption.
        {"OPTIONS EDITOR SCHRIFTARTEN EDITOR", Language::E, cmd::kFontEditor},
    };
    for (const Case& c : cases) {
        catalogue.setLanguage(c.language);
        const CommandEntry* found = findByCaptionPath(c.statement, catalogue);
        EXPECT_EQ(found ? found->number : 0, c.number) << c.statement;
    }
}

}  // namespace
}  // namespace tav
