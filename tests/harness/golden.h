// Whole pictures checked against golden ones kept as indexed PNG files in tests/golden: every
// dot's palette index and every palette entry must be the same.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/harness.h"

namespace harness {

// The folder of the golden pictures in the source tree.
std::string GoldenDir();

// Writes a picture of palette indexes as an indexed PNG (4 bits a dot for up to 16 entries),
// through a temporary file so that a failed write leaves no half file. False when it cannot.
bool WriteIndexedPng(const Picture& picture, const std::string& path);

// Succeeds when the picture equals dir/NAME.png. On a mismatch it writes the picture as
// dir/NAME-ACTUAL.png and fails with the number of differing dots, the first of them and the
// differing palette entries. With ZEMO_UPDATE_GOLDEN=1 in the environment it writes dir/NAME.png
// instead and succeeds.
::testing::AssertionResult MatchesGolden(const Picture& picture, const std::string& name,
                                         const std::string& dir = GoldenDir());

}  // namespace harness
