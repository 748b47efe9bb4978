// Writing a whole file so that a crash leaves either the old or the new content: the bytes go to
// a temporary file beside it, which is flushed to disk and renamed over the target.
#pragma once

#include <filesystem>
#include <string_view>

namespace handheld {

// Creates the target's folder when missing. False when any step failed (the target is then
// unchanged).
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace handheld
