// The process-wide table of the application's texts, looked up by key with the caller's English
// text as the default. Filled once from "ZirkRemote.lng"; a missing or rejected file leaves it
// empty, so every text keeps its default.
#pragma once

#include <vector>

#include "platform/kernel/types.h"
#include "remote/app/language_parser.h"

class CLanguageTable {
  public:
    // The table, created empty on first use (again after ReleaseInstance).
    static CLanguageTable& GetInstance();
    // Destroys the table and its entries.
    static void ReleaseInstance();

    // Replaces the whole content by the file's; a file that cannot be opened or read leaves
    // the table empty.
    void Load(LPCTSTR path);
    // The value of the first entry with exactly this key, else `defaultText` (also for a null
    // key). A found text stays valid until the next Load or the release.
    LPCTSTR Lookup(LPCTSTR key, LPCTSTR defaultText) const;
    size_t GetCount() const { return m_entries.size(); }

  private:
    CLanguageTable() = default;

    std::vector<LanguageEntry> m_entries;
};
