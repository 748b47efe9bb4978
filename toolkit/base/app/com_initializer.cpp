/*
 * Ties COM on the constructing thread to this object's lifetime.
 */
#include "toolkit/base/app/com_initializer.h"

#include "platform/kernel/com.h"

ComInitializer::ComInitializer() {
    CoInitializeEx(nullptr, 0);
}

ComInitializer::~ComInitializer() {
    CoUninitialize();
}
