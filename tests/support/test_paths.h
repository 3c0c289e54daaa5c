#pragma once
// Where the tests and the fuzz targets find the sources, the sample tables, the batch runner and the
// desktop's help pages of this checkout. The paths are compiled into one small library instead of being
// given to every file on its command line: a path differs between two clones, and a compiler cache shared
// by them would miss on every file that carried one.

namespace tav::testing {

// The checkout's root folder.
const char* sourceDir();
// data/samples of the checkout.
const char* samplesDir();
// The batch runner built beside the tests.
const char* batchExe();
// The desktop program's help folder and the folder for pictures the tests leave to look at (the
// build folder); empty where the desktop is not built.
const char* helpDir();
const char* picturesDir();

}  // namespace tav::testing
