// The shell's special folders that the path macros name.
#pragma once

#include <string>

constexpr int special_folder_programs = 2;
constexpr int special_folder_documents = 5;
constexpr int special_folder_startup = 7;
constexpr int special_folder_start_menu = 11;

// The folder's path, or empty when the shell does not know it.
std::wstring special_folder_path(int folder);
