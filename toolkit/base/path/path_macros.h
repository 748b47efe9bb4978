// Path macros: a path that begins with one of these names (exactly, in this case) has it
// replaced by its value; every '/' of the rest becomes '\'. The values are fixed before the
// program's main routine runs.
//   %app_full_name%  the program's full file name     %app_path%   its folder (no trailing '\')
//   %app_name%       its file name                    %windows%    "\windows"
//   %my_documents%   the documents folder             %startup%    the start-up folder
//   %programs%       the programs folder              %start_menu% the start menu folder
//   %program_files%  "\Program Files"
#pragma once

#include <string>

std::wstring expand_path_macros(const std::wstring& p);
std::wstring expanded_path(const std::wstring& p);
// The expanded path narrowed to the ANSI code page.
std::string expanded_narrow_path(const std::wstring& p);

// The program's full file name, as the platform reports it.
std::wstring module_file_name();
