/*
 * Checks the path functions against literal results: taking paths apart, comparing them, making
 * them relative or absolute, expanding macros and asking the shell for folders. Both slash kinds
 * count as separators in the input. The tests up to the macros work without a device of their own,
 * while the folder test creates one and fills it with the standard folders first.
 */
#include <gtest/gtest.h>

#include "platform/kernel/files.h"
#include "platform/shell/special_folders.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/path/path_macros.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/path/special_folders.h"

namespace {

TEST(Paths, PartsOfAPath) {
    // Just one separator goes, so a path ending in two keeps one.
    EXPECT_EQ(strip_trailing_separator(L"\\a\\\\"), L"\\a\\");
    // The directory part keeps its final separator and its mix of slashes, so directory and file
    // name join up to the original path.
    EXPECT_EQ(directory_part(L"\\a/b\\c.txt"), L"\\a/b\\");
    EXPECT_EQ(directory_part(L"c.txt"), L"");
    EXPECT_EQ(file_name(L"\\a/b"), L"b");
    // The dot belongs to the folder dir.old, so the file has no extension. With several dots in
    // the name, the last one counts.
    EXPECT_EQ(extension(L"\\dir.old\\file"), L"");
    EXPECT_EQ(extension(L"a.b.c"), L"c");
    EXPECT_EQ(strip_extension(L"\\d\\a.b.c"), L"\\d\\a.b");
    EXPECT_EQ(name_without_extension(L"\\d\\a.txt"), L"a");
    EXPECT_EQ(replace_extension(L"\\d\\a", L"png"), L"\\d\\a.png");
    // No separator is added after an empty base, nor a second one after a base that already ends
    // in one.
    EXPECT_EQ(join_path(L"", L"a"), L"a");
    EXPECT_EQ(join_path(L"\\d\\", L"a"), L"\\d\\a");
    EXPECT_EQ(parent_directory(L"\\a\\b\\"), L"\\a\\");
}

TEST(Paths, ComparisonIgnoresCaseSeparatorKindAndOneTrailingSeparator) {
    EXPECT_TRUE(paths_equal(L"skin/", L"SKIN"));
    EXPECT_TRUE(paths_equal(L"\\A/B", L"\\a\\b\\"));
    EXPECT_FALSE(paths_equal(L"\\a\\b", L"\\a\\c"));
    EXPECT_TRUE(is_path_prefix(L"\\Program Files", L"\\program files\\x"));
}

TEST(Paths, SplitAndRelativePaths) {
    // The result holds the root and the folders; the file name is left out, so a bare file name
    // gives an empty list.
    EXPECT_EQ(split_path(L"\\a\\b\\c.txt"), (std::vector<std::wstring>{L"\\", L"a", L"b"}));
    EXPECT_EQ(split_path(L"X:\\a\\f"), (std::vector<std::wstring>{L"X:\\", L"a"}));
    EXPECT_TRUE(split_path(L"file.txt").empty());
    EXPECT_EQ(make_relative_path(L"\\a\\b\\f.txt", L"\\a\\c\\g.txt"), L"..\\c\\g.txt");
    // Relative paths that share no first folder have no answer, shown by an empty string.
    EXPECT_EQ(make_relative_path(L"a\\f.txt", L"b\\g.txt"), L"");
    EXPECT_TRUE(is_absolute_path(L"X:/a"));
    EXPECT_TRUE(is_absolute_path(L"\\\\server\\x"));
    // A single leading backslash is not enough here; a drive or a double backslash is needed.
    EXPECT_FALSE(is_absolute_path(L"\\a\\b"));
    // The base comes out in lower case, and its folder B is cancelled by the two dots. An absolute
    // second path, as in the next check, is returned unchanged.
    EXPECT_EQ(make_absolute_path(L"\\A\\B\\f.txt", L"..\\c\\g.txt"), L"\\a\\c\\g.txt");
    EXPECT_EQ(make_absolute_path(L"\\a\\f.txt", L"X:\\g.txt"), L"X:\\g.txt");
}

TEST(PathMacros, ExpandOnlyALeadingMacroInExactCase) {
    // The program's default place on the handheld.
    EXPECT_EQ(module_file_name(), L"\\Program Files\\ZirkRemote\\ZirkRemote.exe");
    EXPECT_EQ(expand_path_macros(L"%app_path%/skin/a.png"),
              L"\\Program Files\\ZirkRemote\\skin\\a.png");
    EXPECT_EQ(expand_path_macros(L"%app_full_name%.txt"),
              L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt");
    EXPECT_EQ(expand_path_macros(L"%app_name%"), L"ZirkRemote.exe");
    EXPECT_EQ(expand_path_macros(L"%windows%/x"), L"\\windows\\x");
    EXPECT_EQ(expand_path_macros(L"%program_files%"), L"\\Program Files");
    // The name in the wrong case stays as text, but the slash after it is still turned into a
    // backslash.
    EXPECT_EQ(expand_path_macros(L"%APP_PATH%/x"), L"%APP_PATH%\\x");
    EXPECT_EQ(expand_path_macros(L"x/%app_path%"), L"x\\%app_path%");
    EXPECT_EQ(expanded_narrow_path(L"%app_name%"), "ZirkRemote.exe");
    // No device existed before main, so neither did its special folders: they stay empty.
    EXPECT_EQ(expand_path_macros(L"%my_documents%/a.txt"), L"\\a.txt");
    EXPECT_EQ(expand_path_macros(L"%start_menu%"), L"");
}

TEST(SpecialFolders, TheShellFindsThemOrTheAnswerIsEmpty) {
    handheld::testing::TempDevice device;
    // The folders must exist before they are asked for, as the removal of StartUp below shows.
    ASSERT_TRUE(handheld::shell::create_standard_folders());
    const struct {
        int folder;
        const wchar_t* path;
    } standard[] = {
        {special_folder_programs, L"\\Windows\\Start Menu\\Programs"},
        {special_folder_documents, L"\\My Documents"},
        {special_folder_startup, L"\\Windows\\StartUp"},
        {special_folder_start_menu, L"\\Windows\\Start Menu"},
    };
    for (const auto& s : standard)
        EXPECT_EQ(special_folder_path(s.folder), s.path) << s.folder;

    // A folder the device lacks, and one the shell does not know, have no path.
    ASSERT_TRUE(RemoveDirectoryW(L"\\Windows\\StartUp"));
    // The directory is looked up at the time of the call, so a path found earlier in this test is
    // now empty, while the other folders keep theirs.
    EXPECT_EQ(special_folder_path(special_folder_startup), L"");
    EXPECT_EQ(special_folder_path(special_folder_programs), L"\\Windows\\Start Menu\\Programs");
    EXPECT_EQ(special_folder_path(0x3F), L"");
    EXPECT_EQ(special_folder_path(-1), L"");
}

} // namespace
