// Tokens of the resource source form: words, numbers, quoted texts, braces and '|'.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace rescomp {

struct Token {
    enum class Kind { word, number, text, open, close, bar, end };
    Kind kind = Kind::end;
    std::string word;     // word: as written
    long long number = 0; // number
    std::u16string text;  // text: UTF-16 units after escapes
    int line = 0;
};

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits UTF-8 source into tokens; '#' and '//' start comments to the end of the line.
std::vector<Token> tokenize(const std::string& source, const std::string& file_name);

} // namespace rescomp
