/*
 * Turns directory entries into the records the file browser lists. FindFileRecords splits the
 * pattern string, searches the folder once for each pattern, and has MakeRecord build a record
 * with its column texts for every entry found. The records are not sorted here; CompareFileRecords
 * supplies the order for a caller that wants one.
 */
#include "remote/dialogs/file_records.h"

#include "platform/kernel/files.h"
#include "platform/kernel/locale.h"
#include "platform/kernel/timing.h"
#include "platform/locale/compare_string.h"

namespace {

constexpr int kMaxPatterns = 20;
constexpr int kMaxNameLength = 260;
constexpr int kMaxColumnText = 12;

std::unique_ptr<FileRecord> MakeRecord(const WIN32_FIND_DATAW& found) {
    auto record = std::make_unique<FileRecord>();
    record->name = CString(found.cFileName).Left(kMaxNameLength);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        record->kind = kFolderRecord;
    } else {
        // The high half is widened before the shift, which would otherwise lose it: high 1 and low
        // 0 make 4294967296 bytes, shown as "4194304 K".
        ULONGLONG size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        record->sizeText = FormatSizeText(size);
    }
    record->dateText = FormatDateText(found.ftCreationTime);
    return record;
}

} // namespace

CString FormatSizeText(ULONGLONG bytes) {
    CString text;
    if (bytes < 1024)
        text.Format(L"%llu B", bytes);
    else
        text.Format(L"%llu K", bytes / 1024);
    return text.Left(kMaxColumnText);
}

CString FormatDateText(const FILETIME& time) {
    SYSTEMTIME date{};
    if (!FileTimeToSystemTime(&time, &date))
        return CString();
    WCHAR buffer[kMaxColumnText + 1] = {};
    // The buffer size includes the terminator, so a date longer than 12 characters makes the call
    // fail and gives an empty text, not a shortened one.
    if (!GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &date, nullptr, buffer,
                        kMaxColumnText + 1))
        return CString();
    return CString(buffer);
}

std::vector<CString> SplitPatterns(const CString& patterns) {
    std::vector<CString> out;
    int start = 0;
    // "a;;b" gives "a" and "b": empty pieces are dropped and do not count towards the limit. At
    // the last piece the end is the length, so the next start lies beyond it and ends the loop.
    while (static_cast<int>(out.size()) < kMaxPatterns && start <= patterns.GetLength()) {
        int end = patterns.Find(L';', start);
        if (end < 0)
            end = patterns.GetLength();
        CString one = patterns.Mid(start, end - start);
        if (!one.IsEmpty())
            out.push_back(one);
        start = end + 1;
    }
    return out;
}

int CompareFileRecords(const FileRecord& a, const FileRecord& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    // CompareStringW answers 1, 2 or 3 for less, equal or greater; taking away CSTR_EQUAL, which
    // is 2, makes that -1, 0 or 1.
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, a.name, -1, b.name, -1) - CSTR_EQUAL;
}

CString WithTrailingSeparator(const CString& folder) {
    if (!folder.IsEmpty()) {
        WCHAR last = folder[folder.GetLength() - 1];
        if (last == L'\\' || last == L'/')
            return folder;
    }
    return folder + L"\\";
}

FileRecordList FindFileRecords(const CString& folder, const CString& patterns) {
    FileRecordList records;
    CString base = WithTrailingSeparator(folder);
    for (const CString& pattern : SplitPatterns(patterns)) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(base + pattern, &found);
        // A pattern without a match adds nothing and does not keep the remaining patterns from
        // being searched.
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            records.push_back(MakeRecord(found));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return records;
}
