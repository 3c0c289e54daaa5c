#include "editor/menus/help_topics.h"

#include <vector>

namespace tav {

std::string GetHelpTopic(std::int64_t n) {
    if (n < 1000) return {};
    struct Range {
        std::int64_t start;
        const char* page;
    };
    struct Block {
        std::int64_t start;
        const char* general;
        std::vector<Range> ranges;
    };
    static const std::vector<Block> blocks = {
        {101000000,
         "mnuDatei",
         {{101010000, "mnuProjekt"},
          {101090000, "mnuImport"},
          {101100000, "mnuExport"},
          {101120000, "mnuTabAct"},
          {101130000, "mnuTabFile"},
          {101140000, "mnuManyFiles"}}},
        {102000000, "TavHlpM2", {{102100000, "mnuFelder"}}},
        {103000000,
         "TavHlpM3",
         {{103040000, "mnuRand"},
          {103050000, "mnuZlMark"},
          {103060000, "mnuArtMark"},
          {103080000, "mnuZlMelt"},
          {103100000, "mnuZlSplit"},
          {103120000, "mnuArtSort"},
          {103140000, "mnuZlNum"},
          {103150000, "mnuZlTrans"}}},
        {104000000,
         "TavHlpM4",
         {{104020000, "mnuSpMark"}, {104030000, "mnuSpBez"}, {104040000, "mnuSpMelt"}}},
        {105000000, "TavHlpM5", {{105050000, "mnuDatPrf"}, {105070000, "mnuTaxa"}}},
        {106000000,
         "TavHlpM6",
         {{106010000, "mnuBereFeld"},
          {106020000, "mnuBereZl"},
          {106030000, "mnuBerePaar"},
          {106040000, "mnuBereSp"},
          {106050000, "mnuBereSim"},
          {106060000, "mnuBereRef"},
          {106070000, "mnuBereCat"},
          {106080000, "mnuBereKreuz"},
          {106090000, "mnuBereRaum"},
          {106110000, "mnuBereGesTab"},
          {106120000, "mnuBereKenn"},
          {106130000, "mnuBereHie"},
          {106140000, "mnuBereAn"},
          {106150000, "mnuBere3d"}}},
        {107000000,
         "TavHlpM7",
         {{107010000, "mnuArtVor"},
          {107020000, "mnuArtVorG"},
          {107030000, "mnuArtFreq"},
          {107040000, "mnuArtDiv"},
          {107050000, "mnuArtList"},
          {107060000, "mnuArtZus"}}},
        {108000000,
         "TavHlpM8",
         {{108010000, "mnuZWmean"}, {108030000, "mnuZWaffin"}, {108050000, "mnuZWscale"}}},
        {109000000,
         "TavHlpM9",
         {{109010000, "mnuDbArt"},
          {109020000, "mnuDbAng"},
          {109030000, "mnuDbAuf"},
          {109040000, "mnuBild"},
          {109050000, "mnuKarte"},
          {109060000, "mnuRaster"},
          {109070000, "mnuArtKey"},
          {109080000, "mnuTavKey"},
          {109090000, "mnuMakros"},
          {109100000, "mnuExternFunc"},
          {109110000, "mnuExternDb"},
          {109120000, "mnuExternProg"}}},
        {110000000,
         "TavHlpM10",
         {{110020000, "mnuOEditor"},
          {110030000, "mnuORand"},
          {110040000, "mnuOFilterDef"},
          {110050000, "mnuOCode"},
          {110060000, "mnuOPrf"},
          {110070000, "mnuODec"},
          {110080000, "mnuOEA"},
          {110090000, "mnuOSteuer"},
          {110100000, "mnuOGitter"},
          {110110000, "mnuOSchnell"},
          {110120000, "mnuOFilter"}}},
        {111000000, "mnuHlpHlp", {}},
    };
    std::string page;
    for (const Block& b : blocks) {
        if (n < b.start || n >= b.start + 1000000) continue;
        page = b.general;
        for (const Range& r : b.ranges)
            if (n >= r.start && n < r.start + 10000) page = r.page;
    }
    return "::/" + page + ".htm";
}

}  // namespace tav
