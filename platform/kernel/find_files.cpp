// Searching a folder of the device root by a wildcard pattern.
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "platform/kernel/device_root.h"
#include "platform/kernel/file_attributes.h"
#include "platform/kernel/file_object.h"
#include "platform/kernel/files.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/unicode.h"
#include "platform/kernel/wildcard.h"

namespace fs = std::filesystem;
using namespace handheld;

namespace {

// A snapshot of the matches with a cursor: the folder is read once, before the first result, so
// entries created or deleted later do not alter a running search.
class FindObject : public KernelObject {
  public:
    explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

    bool next(WIN32_FIND_DATAW* out) {
        // At the end *out is left untouched and further calls keep returning false.
        if (position_ >= entries_.size())
            return false;
        *out = entries_[position_++];
        return true;
    }

  private:
    std::vector<WIN32_FIND_DATAW> entries_;
    size_t position_ = 0;
};

// Wildcards pass. An empty pattern is refused as well, and FindFirstFileW gives it a different
// error from a forbidden character.
bool valid_pattern(std::u16string_view pattern) {
    for (char16_t c : pattern) {
        if (c < 0x20 || c == u':' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            return false;
    }
    return !pattern.empty();
}

WIN32_FIND_DATAW make_entry(const fs::path& host, std::u16string_view name, const struct stat& st) {
    WIN32_FIND_DATAW data{};
    bool is_directory = S_ISDIR(st.st_mode);
    data.dwFileAttributes = file_attributes::report(host, is_directory);
    FILETIME time = file_time_from_timespec(st.st_mtim);
    // All three times carry the host's modification time.
    data.ftCreationTime = data.ftLastAccessTime = data.ftLastWriteTime = time;
    if (!is_directory) {
        auto size = static_cast<uint64_t>(st.st_size);
        // The size is split into 32-bit halves: 0x100000005 bytes gives high 1 and low 5. A folder
        // keeps 0 in both.
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    // A longer name is cut to MAX_PATH - 1 units; the zeroed record then supplies the terminator.
    size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    for (size_t i = 0; i < length; ++i)
        data.cFileName[i] = static_cast<wchar_t>(name[i]);
    return data;
}

// Entries of the folder whose names match, in name order; links that lead out of the root are
// left out, as is the platform's own folder.
std::vector<WIN32_FIND_DATAW> search(const fs::path& folder, std::u16string_view handheld_folder,
                                     std::u16string_view pattern) {
    std::vector<std::pair<std::u16string, WIN32_FIND_DATAW>> found;
    std::error_code ec;
    // Errors go to ec instead of being thrown; a failure midway ends the loop and keeps the
    // entries found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::u16string name = utf16_from_utf8(it->path().filename().string());
        if (!wildcard_match(pattern, name))
            continue;
        std::u16string full = std::u16string(handheld_folder) + u"\\" + name;
        auto mapped = device_root::to_host(full);
        struct stat st {};
        // The name must map back to this very entry, otherwise opening it by that name would reach
        // something else or nothing. stat follows links, so a dangling link is dropped and a valid
        // one shows its target's size and time.
        if (!mapped || *mapped != it->path() || ::stat(it->path().c_str(), &st) != 0)
            continue;
        // The upper-case name is only the sort key, making the order ignore case; the record keeps
        // the name as stored.
        found.emplace_back(upper_case(name), make_entry(it->path(), name, st));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WIN32_FIND_DATAW> entries;
    entries.reserve(found.size());
    for (auto& item : found)
        entries.push_back(item.second);
    return entries;
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string text = to_u16(pattern);
    // Splits at the last separator of either kind: "\docs\*.txt" gives folder "\docs" and name
    // "*.txt". Without a separator the folder is empty, as it is for "\*.txt".
    size_t cut = text.find_last_of(u"\\/");
    std::u16string folder = cut == std::u16string::npos ? u"" : text.substr(0, cut);
    std::u16string name = cut == std::u16string::npos ? text : text.substr(cut + 1);
    DWORD error = ERROR_SUCCESS;
    auto host = device_root::to_host(folder, &error);
    if (!host) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    std::error_code ec;
    if (!fs::is_directory(*host, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Checked after the folder, so a missing folder is reported ahead of a bad pattern.
    if (!valid_pattern(name)) {
        SetLastError(name.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    auto search_object = std::make_shared<FindObject>(search(*host, folder, name));
    // The first match is taken before a handle exists, so a search without matches leaves nothing
    // to close.
    if (!search_object->next(data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return insert_handle(std::move(search_object));
}

BOOL FindNextFileW(HANDLE search_handle, LPWIN32_FIND_DATAW data) {
    // The shared pointer keeps the search alive during this call even if another thread closes the
    // handle.
    auto search_object = lookup_handle_as<FindObject>(search_handle);
    if (!search_object || !data) {
        // A bad handle takes precedence over a null data pointer.
        SetLastError(search_object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!search_object->next(data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE search_handle) {
    // The type is checked first, so a handle of another kind is refused and stays open.
    if (!lookup_handle_as<FindObject>(search_handle) || !remove_handle(search_handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
