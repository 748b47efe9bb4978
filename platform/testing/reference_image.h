// Screens kept as reference pictures in the repository: a test renders a screen headless and
// compares it pixel for pixel with the committed PNG. On a mismatch the actual picture and a
// difference picture (differing pixels red over a faded copy of the reference) go to the output
// folder so that a person can see what moved.
//
// To refresh the references on purpose after a deliberate change of the look, run the tests with
// ZIRK_UPDATE_REFERENCES=1 in the environment: each comparison then writes its reference instead
// of comparing (and passes), and the changed PNGs show up in version control for review.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/driver.h"

namespace handheld::testing {

// Reads a PNG of any colour type as RGB; nullopt when it cannot be read.
std::optional<ScreenShot> load_png(const std::filesystem::path& path);

// True when ZIRK_UPDATE_REFERENCES asks for references to be rewritten.
bool updating_references();

// Compares the shot with the reference picture (or writes the reference when updating). Empty
// when they match; otherwise what differs: the size, or the count of differing pixels and the
// first of them in reading order, with where the actual and difference pictures were written
// (<output_dir>/<stem>.actual.png and <stem>.diff.png).
std::string compare_with_reference(const ScreenShot& shot, const std::filesystem::path& reference,
                                   const std::filesystem::path& output_dir);

} // namespace handheld::testing
