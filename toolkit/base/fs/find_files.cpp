/*
 * Walks a folder with the Win32 find calls and hands the matches to a visitor. Each level runs two
 * searches, one for files and then one for folders, and a recursive walk enters a folder right
 * after the visitor accepts it, before its next sibling. The folder pattern therefore also limits
 * how far the walk descends. Search owns the handle and keeps one entry read ahead.
 */
#include "toolkit/base/fs/find_files.h"

#include "platform/kernel/files.h"
#include "toolkit/base/path/path_macros.h"
#include "toolkit/base/path/paths.h"

namespace {

constexpr DWORD directory_bit = 0x10;

// A search handle, closed on every path.
class Search {
  public:
    Search(const std::wstring& folder, const std::wstring& pattern) {
        // With no folder the pattern stands alone, so a relative one is looked up in the current
        // directory.
        std::wstring query = folder.empty() ? pattern : join_path(folder, pattern);
        handle_ = FindFirstFileW(expand_path_macros(query).c_str(), &data_);
    }
    ~Search() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            FindClose(handle_);
        }
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // The current entry, or false at the end; advances past it.
    bool next(WIN32_FIND_DATAW& entry) {
        if (handle_ == INVALID_HANDLE_VALUE || done_) {
            return false;
        }
        // The entry was already fetched, by FindFirstFileW or by the previous call, so it is
        // handed out before the search moves on. With a single match the first call returns true
        // and sets done_, and the second returns false.
        entry = data_;
        done_ = !FindNextFileW(handle_, &data_);
        return true;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data_{};
    bool done_ = false;
};

std::wstring entry_name(const WIN32_FIND_DATAW& entry) {
    std::wstring name;
    // The bound keeps the loop inside the array even if no null ends the name.
    for (size_t i = 0; i < MAX_PATH && entry.cFileName[i] != 0; ++i) {
        name.push_back(entry.cFileName[i]);
    }
    return name;
}

// False when the visitor ended the whole search.
bool search_level(FileSearchVisitor& visitor, const std::wstring& folder,
                  const std::wstring& file_pattern, const std::wstring& folder_pattern,
                  bool recursive) {
    WIN32_FIND_DATAW entry{};
    {
        // The inner block closes this search before the folders are walked, so that recursion
        // holds one open handle per level instead of two.
        Search files(folder, file_pattern);
        while (files.next(entry)) {
            // Folders can match the file pattern too; testing the attribute first keeps them from
            // on_file.
            if (!(entry.dwFileAttributes & directory_bit) &&
                !visitor.on_file(join_path(folder, entry_name(entry)))) {
                return false;
            }
        }
    }
    Search folders(folder, folder_pattern);
    while (folders.next(entry)) {
        std::wstring name = entry_name(entry);
        // Entering "." or ".." would search the same folder or its parent again without end.
        if (!(entry.dwFileAttributes & directory_bit) || name == L"." || name == L"..") {
            continue;
        }
        std::wstring path = join_path(folder, name);
        if (!visitor.on_folder(path)) {
            break;
        }
        if (recursive) {
            search_level(visitor, path, file_pattern, folder_pattern, recursive);
        }
    }
    return true;
}

} // namespace

bool find_files(FileSearchVisitor& visitor, const std::wstring& folder,
                const std::wstring& file_pattern, const std::wstring& folder_pattern,
                bool recursive) {
    search_level(visitor, folder, file_pattern, folder_pattern, recursive);
    return true;
}
