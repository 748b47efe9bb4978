// What the file browser lists: one record per folder or file found in a folder, with the texts
// its columns show, and the order the list keeps.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/kernel/types.h"

constexpr BYTE kFolderRecord = 0;
constexpr BYTE kFileRecord = 1;

struct FileRecord {
    CString name;     // at most 260 characters
    CString sizeText; // empty for a folder
    CString dateText; // the creation date as the locale's short date
    BYTE kind = kFileRecord;
    int icon = -1; // image in the list's image list, -1 until first shown
};

using FileRecordList = std::vector<std::unique_ptr<FileRecord>>;

// "1023 B" below 1024 bytes, else whole kilobytes: "1 K" for 1024 to 2047 bytes.
CString FormatSizeText(ULONGLONG bytes);
// The locale's short date of a file time; empty when the time is no date.
CString FormatDateText(const FILETIME& time);
// The wildcards of a type's pattern, separated by ";" (at most 20 are taken).
std::vector<CString> SplitPatterns(const CString& patterns);
// Folders before files; within a kind the locale's order of the names.
int CompareFileRecords(const FileRecord& a, const FileRecord& b);
// The folder with one backslash at its end (none added after "\" or "/").
CString WithTrailingSeparator(const CString& folder);
// Every entry of the folder that one of the patterns matches, in the order found.
FileRecordList FindFileRecords(const CString& folder, const CString& patterns);
