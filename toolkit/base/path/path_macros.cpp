#include "toolkit/base/path/path_macros.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/path/special_folders.h"
#include "toolkit/base/text/ansi.h"

namespace {

struct Macro {
    std::wstring name;
    std::wstring value;
};

std::vector<Macro> compute_macros() {
    std::wstring program = module_file_name();
    return {
        {L"%app_full_name%", program},
        {L"%app_path%", strip_trailing_separator(directory_part(program))},
        {L"%app_name%", file_name(program)},
        {L"%my_documents%", special_folder_path(special_folder_documents)},
        {L"%windows%", L"\\windows"},
        {L"%startup%", special_folder_path(special_folder_startup)},
        {L"%programs%", special_folder_path(special_folder_programs)},
        {L"%start_menu%", special_folder_path(special_folder_start_menu)},
        {L"%program_files%", L"\\Program Files"},
    };
}

// Computed on first use at the latest; the static below makes that happen before main. The
// values are never destroyed, so statics that log or open files during exit still see them.
const std::vector<Macro>& macros() {
    static const auto* values = new std::vector<Macro>(compute_macros());
    return *values;
}

[[maybe_unused]] const bool macros_ready_before_main = (macros(), true);

std::wstring forward_to_back(std::wstring text) {
    for (auto& c : text) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return text;
}

} // namespace

std::wstring expand_path_macros(const std::wstring& p) {
    for (const Macro& macro : macros()) {
        if (p.compare(0, macro.name.size(), macro.name) == 0) {
            return macro.value + forward_to_back(p.substr(macro.name.size()));
        }
    }
    return forward_to_back(p);
}

std::wstring expanded_path(const std::wstring& p) {
    return expand_path_macros(p);
}

std::string expanded_narrow_path(const std::wstring& p) {
    return narrow(expand_path_macros(p));
}

std::wstring module_file_name() {
    // The buffer doubles while the answer fills it, up to the longest path the handheld has.
    constexpr size_t longest = 32768;
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        auto size = static_cast<DWORD>(buffer.size());
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length < size || buffer.size() >= longest) {
            return std::wstring(buffer.data(), std::min<size_t>(length, buffer.size()));
        }
        buffer.resize(buffer.size() * 2);
    }
}
