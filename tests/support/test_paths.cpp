#include "support/test_paths.h"

namespace tav::testing {

const char* sourceDir() {
    return TAVOLEX_SOURCE_DIR;
}

const char* samplesDir() {
    return TAVOLEX_SOURCE_DIR "/data/samples";
}

const char* batchExe() {
    return TAVOLEX_BATCH_EXE;
}

const char* helpDir() {
    return TAVOLEX_HELP_DIR;
}

const char* picturesDir() {
    return TAVOLEX_PICTURES_DIR;
}

}  // namespace tav::testing
