// A library linked with the test program that reports its own instance handle.
#include "platform/user/resources/registration.h"

__attribute__((visibility("default"))) HMODULE fixture_library_module() {
    return handheld::resources::this_module();
}
