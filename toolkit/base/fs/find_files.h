// A recursive search that reports files and folders to a visitor.
#pragma once

#include <string>

class FileSearchVisitor {
  public:
    virtual ~FileSearchVisitor() = default;
    // Each returns whether to go on.
    virtual bool on_file(const std::wstring& path) = 0;
    virtual bool on_folder(const std::wstring& path) = 0;
};

// Reports the files of `folder` matching `file_pattern`, then its folders matching
// `folder_pattern` (searching each in turn when `recursive`). A visitor that refuses a file ends
// the whole search; one that refuses a folder ends that level's folder loop.
bool find_files(FileSearchVisitor& visitor, const std::wstring& folder,
                const std::wstring& file_pattern, const std::wstring& folder_pattern,
                bool recursive);
