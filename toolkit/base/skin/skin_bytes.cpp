// Finding a skin's bytes: inside a zip archive (its first entry with the extension "skin") or
// as a plain file.

#include "toolkit/base/io/file.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/skin/properties_impl.h"
#include "toolkit/base/text/ansi.h"
#include "toolkit/base/zip/zip_reader.h"

namespace {

// Positions the reader on the first skin entry; false when the scan ends without one.
bool find_skin_entry(ZipReader& archive) {
    for (;;) {
        std::wstring name = archive.next_entry();
        if (name.empty()) {
            return false;
        }
        if (paths_equal(extension(name), L"skin")) {
            return true;
        }
    }
}

// The buffer is sized before the read, and a read of fewer than count bytes counts as failure;
// bytes then still holds count elements, zeros where nothing arrived.
bool read_all(OctetStreamIn& in, uint32_t count, std::vector<uint8_t>& bytes) {
    bytes.assign(count, 0);
    return in.read(bytes.data(), count) == count;
}

void log_failure(const std::wstring& path, const char* how) {
    log_stream() << "Error: skin [" << narrow(path).c_str() << how;
}

} // namespace

// A skin entry inside an archive wins over reading the path itself as a skin. The inner block ends
// the archive reader's life before the same path is opened as a plain file.
bool read_skin_bytes(const std::wstring& path, std::vector<uint8_t>& bytes) {
    {
        ZipReader archive(path);
        if (find_skin_entry(archive)) {
            if (read_all(archive, archive.size(), bytes)) {
                return true;
            }
            // Once an entry is found, a failed read ends the load without falling back to the
            // plain file.
            log_failure(path, "] failed to load from archive\n");
            return false;
        }
    }
    File file(path, 0);
    if (read_all(file, file.size(), bytes)) {
        return true;
    }
    log_failure(path, "] failed to load\n");
    return false;
}

bool PropertiesImpl::read_header(const std::wstring& path, SkinImage& header) {
    std::vector<uint8_t> bytes;
    {
        ZipReader archive(path);
        if (find_skin_entry(archive)) {
            // The size is tested first, so an entry under 540 bytes is refused unread. The
            // caller's header is assigned only on success and has not been through validate.
            if (archive.size() < skin_format::header_size ||
                !read_all(archive, skin_format::header_size, bytes)) {
                return false;
            }
            header = SkinImage(std::move(bytes));
            return true;
        }
    }
    File file(path, 0);
    if (file.size() < skin_format::header_size ||
        !read_all(file, skin_format::header_size, bytes)) {
        return false;
    }
    header = SkinImage(std::move(bytes));
    return true;
}
