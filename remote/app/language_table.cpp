/*
 * Keeps the program's texts in one object created on demand, refilled by mapping the language file
 * into memory and handing its bytes to the parser, then searched in file order at each lookup.
 */
#include "remote/app/language_table.h"

#include <memory>

#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"

namespace {

std::unique_ptr<CLanguageTable>& Instance() {
    static std::unique_ptr<CLanguageTable> table;
    return table;
}

} // namespace

CLanguageTable& CLanguageTable::GetInstance() {
    auto& table = Instance();
    if (!table)
        table.reset(new CLanguageTable());
    return *table;
}

void CLanguageTable::ReleaseInstance() {
    Instance().reset();
}

void CLanguageTable::Load(LPCTSTR path) {
    // Emptied before the file is opened, so each failed step below can simply leave without
    // cleaning up entries.
    m_entries.clear();
    HANDLE file = CreateFileForMappingW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD size = GetFileSize(file, nullptr);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping) {
        // Length 0 maps the whole file. The parser copies keys and values into strings of their
        // own, so the view can be unmapped right after it.
        const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
        if (view) {
            if (size != INVALID_FILE_SIZE)
                m_entries = ParseLanguageFile(static_cast<const BYTE*>(view), size);
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
    }
    CloseHandle(file);
}

LPCTSTR CLanguageTable::Lookup(LPCTSTR key, LPCTSTR defaultText) const {
    if (!key)
        return defaultText;
    for (const LanguageEntry& entry : m_entries) {
        if (entry.key == key)
            return entry.value.c_str();
    }
    return defaultText;
}
