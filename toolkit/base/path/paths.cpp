/*
 * Takes paths apart, compares them and converts between relative and absolute forms, working on
 * the text alone without looking at the file system. Both kinds of separator are accepted, and
 * joins insert a backslash. The conversions rest on split_path, which yields the root and the
 * folders but not the last component, so the file name is added back separately with file_name.
 */
#include "toolkit/base/path/paths.h"

#include <algorithm>

#include "toolkit/base/path/path_macros.h"
#include "toolkit/base/text/scan.h"

namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

size_t last_separator(const std::wstring& p) {
    return p.find_last_of(L"\\/");
}

// The later of two find results, treating npos as absent.
size_t later(size_t a, size_t b) {
    if (a == std::wstring::npos) {
        return b;
    }
    if (b == std::wstring::npos) {
        return a;
    }
    return std::max(a, b);
}

} // namespace

std::wstring strip_trailing_separator(const std::wstring& p) {
    if (!p.empty() && is_separator(p.back())) {
        return p.substr(0, p.size() - 1);
    }
    return p;
}

std::wstring directory_part(const std::wstring& p) {
    size_t pos = last_separator(p);
    // The separator stays with the folder, so directory_part followed by file_name gives back the
    // whole path.
    return pos == std::wstring::npos ? std::wstring() : p.substr(0, pos + 1);
}

std::wstring file_name(const std::wstring& p) {
    size_t pos = last_separator(p);
    return pos == std::wstring::npos ? p : p.substr(pos + 1);
}

size_t extension_position(const std::wstring& p) {
    size_t dot = p.rfind(L'.');
    size_t separator = last_separator(p);
    // A dot before the last separator belongs to a folder: "a.b\c" has no extension.
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) {
        return std::wstring::npos;
    }
    return dot;
}

std::wstring extension(const std::wstring& p) {
    size_t dot = extension_position(p);
    return dot == std::wstring::npos ? std::wstring() : p.substr(dot + 1);
}

std::wstring strip_extension(const std::wstring& p) {
    size_t dot = extension_position(p);
    return dot == std::wstring::npos ? p : p.substr(0, dot);
}

std::wstring name_without_extension(const std::wstring& p) {
    return strip_extension(file_name(p));
}

std::wstring replace_extension(const std::wstring& p, const std::wstring& e) {
    // The new extension comes without its dot. A path that had none gains one.
    return strip_extension(p) + L"." + e;
}

std::wstring join_path(const std::wstring& d, const std::wstring& n) {
    if (d.empty()) {
        return n;
    }
    return strip_trailing_separator(d) + L"\\" + n;
}

std::wstring parent_directory(const std::wstring& p) {
    // Without the strip, "C:\a\b\" would give itself back; with it the result is "C:\a\".
    return directory_part(strip_trailing_separator(p));
}

std::wstring normalise_path(const std::wstring& p) {
    // Macros go first: their names match only in exact case, and their values need lowering too.
    return to_lower(strip_trailing_separator(expand_path_macros(p)));
}

bool paths_equal(const std::wstring& a, const std::wstring& b) {
    return normalise_path(a) == normalise_path(b);
}

bool is_path_prefix(const std::wstring& prefix, const std::wstring& p) {
    // Cuts p to the prefix's length before comparing, so "C:\a" matches "c:/A/b" through "c:/A". A
    // p shorter than the prefix is compared whole.
    return paths_equal(prefix, p.substr(0, std::min(prefix.size(), p.size())));
}

std::vector<std::wstring> split_path(const std::wstring& p) {
    std::vector<std::wstring> parts;
    size_t double_back = p.find(L"\\\\");
    size_t double_slash = p.find(L"//");
    size_t cut = later(later(double_back, double_slash), later(p.find(L'\\'), p.find(L'/')));
    if (cut == std::wstring::npos) {
        return parts;
    }
    if (double_back != std::wstring::npos || double_slash != std::wstring::npos) {
        ++cut;
    }
    // The first part keeps its separator, unlike the later ones: "C:\a\b.txt" gives "C:\" and "a".
    parts.push_back(p.substr(0, cut + 1));
    size_t start = cut + 1;
    while (start < p.size()) {
        size_t next = later(p.find(L'\\', start), p.find(L'/', start));
        if (next == std::wstring::npos) {
            // What follows the last separator is the file name and is left out.
            break;
        }
        parts.push_back(p.substr(start, next - start));
        start = next + 1;
    }
    return parts;
}

bool is_absolute_path(const std::wstring& p) {
    return p.find(L":/") != std::wstring::npos || p.find(L":\\") != std::wstring::npos ||
           p.find(L"\\\\") != std::wstring::npos;
}

std::wstring make_relative_path(const std::wstring& from, const std::wstring& to) {
    std::vector<std::wstring> a = split_path(to_lower(from));
    std::vector<std::wstring> b = split_path(to_lower(to));
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) {
        ++k;
    }
    // With no common root there is no relative path, and the empty result tells the caller so.
    if (k == 0) {
        return {};
    }
    std::wstring result;
    // One step up for each folder of from that to does not share. From "C:\a\b\x.txt" to
    // "C:\a\c\y.txt" two parts match, "b" gives "..", and the result is "..\c\y.txt".
    for (size_t i = k; i < a.size(); ++i) {
        result = join_path(result, L"..");
    }
    for (size_t i = k; i < b.size(); ++i) {
        result = join_path(result, b[i]);
    }
    // The name is taken from the original path, so it keeps its case while the folders are
    // lower-case.
    return join_path(result, file_name(to));
}

std::wstring make_absolute_path(const std::wstring& base, const std::wstring& p) {
    if (is_absolute_path(p)) {
        return p;
    }
    // The base is treated as a file path: its last component is dropped unless it ends in a
    // separator.
    std::vector<std::wstring> parts = split_path(to_lower(base));
    // The first component of a relative path may still carry its separator.
    for (std::wstring part : split_path(p)) {
        part = strip_trailing_separator(part);
        if (part == L"..") {
            // The root is never removed, so surplus ".." parts stop there.
            if (parts.size() > 1) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != L".") {
            // With the base "C:\a\b\x.txt", "..\c\y.txt" removes "b" and adds "c", giving
            // "c:\a\c\y.txt".
            parts.push_back(part);
        }
    }
    std::wstring result;
    for (const auto& part : parts) {
        result = join_path(result, part);
    }
    return join_path(result, file_name(p));
}
