/*
 * Loads key and value lines into a map. load opens the file, read_dictionary turns the stream into
 * text, and parse_dictionary_text stores the entries one by one. Nothing clears the table in
 * between, so several loads merge and the later value wins.
 */
#include "toolkit/base/dictionary/dictionary.h"

#include <limits>

#include "toolkit/base/io/file.h"
#include "toolkit/base/io/text_file.h"
#include "toolkit/base/text/scan.h"

// The result of load is ignored: when the file cannot be opened the table is empty, yet path_
// still names it.
Dictionary::Dictionary(const std::wstring& path) : path_(path) {
    load(path);
}

bool Dictionary::load(const std::wstring& path) {
    File file(path, 0);
    if (!file.ok()) {
        return false;
    }
    read_dictionary(file, table_);
    path_ = path;
    return true;
}

// The result points into the table, so a later load may change the text behind it.
const std::wstring* Dictionary::lookup(const std::wstring& key,
                                       const std::wstring* fallback) const {
    auto found = table_.find(key);
    return found == table_.end() ? fallback : &found->second;
}

void read_dictionary(OctetStreamIn& in, std::map<std::wstring, std::wstring>& table) {
    parse_dictionary_text(read_text_file(in, std::numeric_limits<int32_t>::max()), table);
}

void parse_dictionary_text(const std::wstring& text, std::map<std::wstring, std::wstring>& table) {
    const wchar_t* p = text.data();
    const wchar_t* end = p + text.size();
    for (;;) {
        p = skip_spaces(p, end);
        if (p == end) {
            return;
        }
        std::wstring key;
        p = read_token(p, end, key);
        // An emptied key marks a comment: the rest of the line is still consumed below but not
        // stored.
        if (key.size() >= 2 && key.compare(0, 2, L"//") == 0) {
            key.clear();
        } else if (!key.empty() && key.back() == L'=') {
            // No blanks are skipped in this case, so 'TITLE= Hello' stores " Hello" while 'TITLE
            // Hello' stores "Hello".
            key.pop_back();
        } else {
            p = skip_spaces(p, end);
        }
        const wchar_t* value_begin = p;
        while (p != end && *p != L'\r' && *p != L'\n') {
            ++p;
        }
        if (!key.empty()) {
            table[key] = std::wstring(value_begin, p);
        }
    }
}
