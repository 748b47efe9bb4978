/*
 * Turns a launch request into either one argument for the host's viewer or a refusal with an error
 * code. resolve_program knows two program names, the browser and the help viewer, and hands their
 * parameters on to resolve_document or resolve_path; other programs are refused. resolve_document
 * passes on links that is_safe_link accepts and treats the rest as device paths. Those end in
 * resolve_path, which maps them through the device root and accepts only an existing regular file.
 */
#include "platform/shell/launch_target.h"

#include <filesystem>

#include "platform/kernel/device_root.h"
#include "platform/kernel/unicode.h"

namespace handheld::shell {
namespace {

constexpr size_t kLongestLink = 2048;

std::u16string upper(std::wstring_view text) {
    return upper_case(to_u16(text));
}

// The prefix must be given in upper case, as only the text is raised before comparing.
bool starts_with_ignoring_case(std::wstring_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == prefix;
}

std::wstring_view trim(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    // One pair of quotes goes after the outer blanks, so blanks inside the quotes stay; a lone
    // quote is too short to be a pair and is kept.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The program's file name, upper case, with ".EXE" added when it has no extension.
std::u16string program_name(std::wstring_view program) {
    size_t cut = program.find_last_of(L"\\/");
    std::u16string name = upper(cut == std::wstring_view::npos ? program : program.substr(cut + 1));
    // A bare "\Windows\iexplore" becomes "IEXPLORE.EXE", while a name that already has a dot is
    // left as it is.
    if (name.find(u'.') == std::u16string::npos)
        name += u".EXE";
    return name;
}

LaunchTarget resolve_path(std::wstring_view path) {
    if (path.empty())
        return Refusal{ERROR_FILE_NOT_FOUND};
    DWORD error = ERROR_FILE_NOT_FOUND;
    std::optional<std::filesystem::path> host = device_root::to_host(to_u16(path), &error);
    if (!host)
        return Refusal{error};
    std::error_code ec;
    // With the error code argument a failed lookup gives false instead of throwing; a folder is
    // refused like a missing file.
    if (!std::filesystem::is_regular_file(*host, ec))
        return Refusal{ERROR_FILE_NOT_FOUND, host->string()};
    return ViewerTarget{host->string()};
}

} // namespace

bool is_safe_link(std::wstring_view text) {
    if (!starts_with_ignoring_case(text, u"HTTP://") &&
        !starts_with_ignoring_case(text, u"HTTPS://"))
        return false;
    if (text.size() > kLongestLink)
        return false;
    for (wchar_t unit : text)
        if (unit <= 0x20 || unit == 0x7F)
            return false;
    size_t host_start = text.find(L"://") + 3;
    return host_start < text.size() && text[host_start] != L'/';
}

bool is_help_viewer(std::wstring_view program) {
    return program_name(trim(program)) == u"PEGHELP.EXE";
}

bool names_program(std::wstring_view file) {
    std::u16string name = upper(trim(file));
    // The length test keeps a bare ".exe" from counting as a program and keeps the subtraction
    // below from wrapping.
    return name.find(u"://") == std::u16string::npos && name.size() > 4 &&
           name.compare(name.size() - 4, 4, u".EXE") == 0;
}

LaunchTarget resolve_document(std::wstring_view document) {
    document = trim(document);
    if (is_safe_link(document))
        return ViewerTarget{to_utf8(document)};
    if (starts_with_ignoring_case(document, u"FILE:")) {
        document.remove_prefix(5);
        while (document.size() > 1 && (document[0] == L'/' || document[0] == L'\\') &&
               (document[1] == L'/' || document[1] == L'\\'))
            document.remove_prefix(1);
    } else if (document.find(L"://") != std::wstring_view::npos ||
               document.find(L':') != std::wstring_view::npos) {
        return Refusal{ERROR_FILE_NOT_FOUND}; // another scheme, or a drive-letter path
    }
    return resolve_path(document);
}

LaunchTarget resolve_program(std::wstring_view program, std::wstring_view parameters) {
    std::u16string name = program_name(trim(program));
    parameters = trim(parameters);
    if (name == u"IEXPLORE.EXE") {
        if (parameters.empty())
            return Refusal{ERROR_FILE_NOT_FOUND};
        return resolve_document(parameters);
    }
    if (is_help_viewer(program)) {
        if (starts_with_ignoring_case(parameters, u"FILE:"))
            parameters.remove_prefix(5);
        if (parameters.empty())
            return Refusal{ERROR_FILE_NOT_FOUND};
        if (parameters.front() == L'\\' || parameters.front() == L'/')
            return resolve_path(parameters);
        if (parameters.find(L':') != std::wstring_view::npos)
            return Refusal{ERROR_FILE_NOT_FOUND};
        // A bare name is looked for in the Windows folder, so "file:calc.htm" opens
        // "\Windows\calc.htm".
        return resolve_path(L"\\Windows\\" + std::wstring(parameters));
    }
    return Refusal{ERROR_FILE_NOT_FOUND};
}

} // namespace handheld::shell
