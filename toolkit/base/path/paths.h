// Path operations of the toolkit. Paths are wide strings; '\' and '/' both separate.
#pragma once

#include <string>
#include <vector>

std::wstring strip_trailing_separator(const std::wstring& p);
std::wstring directory_part(const std::wstring& p);
std::wstring file_name(const std::wstring& p);
// Index of the last '.' after the last separator, or std::wstring::npos.
size_t extension_position(const std::wstring& p);
std::wstring extension(const std::wstring& p);
std::wstring strip_extension(const std::wstring& p);
std::wstring name_without_extension(const std::wstring& p);
std::wstring replace_extension(const std::wstring& p, const std::wstring& e);
std::wstring join_path(const std::wstring& d, const std::wstring& n);
std::wstring parent_directory(const std::wstring& p);

// Lower case, macros expanded, one trailing separator dropped, '/' as '\'.
std::wstring normalise_path(const std::wstring& p);
bool paths_equal(const std::wstring& a, const std::wstring& b);
bool is_path_prefix(const std::wstring& prefix, const std::wstring& p);

// The directory components of p; the first keeps its separator ('\', 'X:\', 'a\').
std::vector<std::wstring> split_path(const std::wstring& p);
bool is_absolute_path(const std::wstring& p);
std::wstring make_relative_path(const std::wstring& from, const std::wstring& to);
std::wstring make_absolute_path(const std::wstring& base, const std::wstring& p);
