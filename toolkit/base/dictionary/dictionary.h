// Key=value text tables: one key and its value per line, as in the program's language file.
#pragma once

#include <map>
#include <string>

class OctetStreamIn;

class Dictionary {
  public:
    Dictionary() = default;
    explicit Dictionary(const std::wstring& path);
    virtual ~Dictionary() = default;

    // Adds the file's entries (a key read again replaces its value); false when the file cannot
    // be opened, the table then unchanged.
    bool load(const std::wstring& path);
    // The stored value, or `fallback` when the key is absent.
    const std::wstring* lookup(const std::wstring& key, const std::wstring* fallback) const;

    const std::wstring& path() const { return path_; }
    const std::map<std::wstring, std::wstring>& entries() const { return table_; }

  private:
    std::map<std::wstring, std::wstring> table_;
    std::wstring path_;
};

// Reads the rest of a stream as dictionary text into `table`.
void read_dictionary(OctetStreamIn& in, std::map<std::wstring, std::wstring>& table);
// Parses dictionary text: 'KEY value', 'KEY= value' ('=' removed, the blank kept), "//" comment
// lines; a key alone on its line takes the next non-blank line as its value.
void parse_dictionary_text(const std::wstring& text, std::map<std::wstring, std::wstring>& table);
