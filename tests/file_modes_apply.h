// File modes as a user meets them, also when the tests run as root: while a FileModesApply lives,
// the calling thread and every thread it starts meanwhile (the program's) lack root's override
// of the read, write and search bits, so a file of mode 000 cannot be opened and a folder of mode
// 555 cannot be written, as for the user who owns them.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace program_test {

class FileModesApply {
  public:
    FileModesApply() {
        if (!Get(saved_))
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(CapBit(CAP_DAC_OVERRIDE) | CapBit(CAP_DAC_READ_SEARCH));
        changed_ = Set(lowered);
    }
    ~FileModesApply() {
        if (changed_)
            Set(saved_);
    }
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

  private:
    static unsigned CapBit(int capability) { return 1u << capability; }
    static bool Get(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

} // namespace program_test
