#include "toolkit/base/path/special_folders.h"

// The handheld's shell keeps its special folders at these fixed places.
std::wstring special_folder_path(int folder) {
    switch (folder) {
    case special_folder_programs:
        return L"\\Windows\\Start Menu\\Programs";
    case special_folder_documents:
        return L"\\My Documents";
    case special_folder_startup:
        return L"\\Windows\\StartUp";
    case special_folder_start_menu:
        return L"\\Windows\\Start Menu";
    default:
        return {};
    }
}
