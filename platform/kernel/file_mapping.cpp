// Read-only mappings of files of the device root.
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/kernel/file_object.h"
#include "platform/kernel/file_table.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

using namespace handheld;

namespace {

// View offsets must be multiples of this: 65536 is accepted, 4096 is not. It is also a multiple of
// the usual host page sizes, which mmap demands of its offset.
constexpr uint64_t kViewAlignment = 65536;

// What a mapping and its views share: a descriptor of its own and the mark that keeps the file
// from being truncated, until the mapping handle and every view are gone.
struct MappedFile {
    int fd;
    file_table::FileId id;
    uint64_t size;

    // Takes over the descriptor; the destructor closes it.
    MappedFile(int fd_in, file_table::FileId id_in, uint64_t size_in)
        : fd(fd_in), id(id_in), size(size_in) {
        file_table::add_mapping(id);
    }
    ~MappedFile() {
        file_table::remove_mapping(id);
        ::close(fd);
    }
    // A copy would remove the mapping mark and close the descriptor a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
};

class MappingObject : public KernelObject {
  public:
    explicit MappingObject(std::shared_ptr<MappedFile> file) : file_(std::move(file)) {}
    const std::shared_ptr<MappedFile>& file() const { return file_; }

  private:
    std::shared_ptr<MappedFile> file_;
};

// Holding the file here lets a view outlive its mapping handle.
struct View {
    std::shared_ptr<MappedFile> file;
    void* start; // what mmap returned
    size_t length;
};

// Finds the length for munmap from the base address, which is all that UnmapViewOfFile is given.
// The lock guards the map.
struct Views {
    handheld::KernelMutex lock;
    std::map<const void*, View> by_base;
};

Views& views() {
    static Views* instance = new Views;
    return *instance;
}

HANDLE fail_null(DWORD code) {
    SetLastError(code);
    return nullptr;
}

} // namespace

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect,
                          DWORD maximum_size_high, DWORD maximum_size_low, LPCWSTR) {
    if (file == INVALID_HANDLE_VALUE)
        return fail_null(ERROR_NOT_SUPPORTED); // mappings without a file are not offered
    auto object = lookup_handle_as<FileObject>(file);
    if (!object)
        return fail_null(ERROR_INVALID_HANDLE);
    // Only the low byte holds the page protection; higher bits are ignored.
    if ((protect & 0xFF) != PAGE_READONLY)
        return fail_null(ERROR_NOT_SUPPORTED);
    if (!(object->access() & GENERIC_READ))
        return fail_null(ERROR_ACCESS_DENIED);
    int64_t file_size = 0;
    // size has already set the last error.
    if (!object->size(&file_size))
        return nullptr;
    // A maximum of zero means the whole file: for a file of 5000 bytes, 0 and 0 give 5000. An
    // empty file therefore ends with size 0 and is refused below.
    uint64_t wanted = (static_cast<uint64_t>(maximum_size_high) << 32) | maximum_size_low;
    uint64_t size = wanted ? wanted : static_cast<uint64_t>(file_size);
    if (size == 0)
        return fail_null(ERROR_FILE_INVALID);
    if (size > static_cast<uint64_t>(file_size))
        return fail_null(ERROR_NOT_ENOUGH_MEMORY); // a read-only mapping cannot grow the file
    // The duplicate keeps the file reachable after the program closes its own file handle.
    int fd = ::dup(object->fd());
    if (fd < 0)
        return fail_null(ERROR_TOO_MANY_OPEN_FILES);
    auto mapped = std::make_shared<MappedFile>(fd, object->id(), size);
    SetLastError(ERROR_SUCCESS);
    return insert_handle(std::make_shared<MappingObject>(std::move(mapped)));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desired_access, DWORD offset_high, DWORD offset_low,
                     SIZE_T bytes) {
    auto object = lookup_handle_as<MappingObject>(mapping);
    if (!object)
        return fail_null(ERROR_INVALID_HANDLE);
    if (desired_access & FILE_MAP_WRITE)
        return fail_null(ERROR_ACCESS_DENIED);
    const auto& file = object->file();
    uint64_t offset = (static_cast<uint64_t>(offset_high) << 32) | offset_low;
    if (offset % kViewAlignment != 0)
        return fail_null(ERROR_MAPPED_ALIGNMENT);
    // The offset is tested first so that the subtraction cannot wrap. With a size of 100000 and an
    // offset of 65536, 34464 bytes remain, and a request for 34465 is refused.
    if (offset >= file->size || bytes > file->size - offset)
        return fail_null(ERROR_ACCESS_DENIED);
    size_t length = bytes ? bytes : static_cast<size_t>(file->size - offset);
    void* start =
        ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file->fd, static_cast<off_t>(offset));
    if (start == MAP_FAILED)
        return fail_null(ERROR_NOT_ENOUGH_MEMORY);
    auto& v = views();
    std::lock_guard guard(v.lock);
    // The address returned to the program is the key, so UnmapViewOfFile needs exactly this
    // address and not one inside the view.
    v.by_base[start] = View{file, start, length};
    SetLastError(ERROR_SUCCESS);
    return start;
}

BOOL UnmapViewOfFile(LPCVOID base) {
    View view;
    {
        auto& v = views();
        std::lock_guard guard(v.lock);
        auto it = v.by_base.find(base);
        if (it == v.by_base.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        // The record leaves the map before munmap frees the address. In the other order, another
        // thread could map a new view at the same address and have its record erased here. The
        // moved-out view holds the file until the function returns, so the descriptor and the mark
        // outlast the unmapping.
        view = std::move(it->second);
        v.by_base.erase(it);
    }
    ::munmap(view.start, view.length);
    return TRUE;
}
