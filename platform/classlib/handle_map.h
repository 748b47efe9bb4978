// The link between handles and the class library's objects that wrap them.
//
// A permanent object is one the program made or attached (a CWnd it created, a CFont it owns):
// the map finds it from its handle on any thread. A temporary object is made on demand by
// FromHandle for a handle nobody wrapped; it belongs to the thread that asked, and is dropped
// (without touching the handle) when that thread next goes idle, or when the thread ends.
#pragma once

#include "platform/kernel/suspension.h"
#include <memory>
#include <mutex>
#include <unordered_map>

namespace handheld::classlib {

template <class Handle, class Object> class HandleMap {
  public:
    // `release` lets go of the handle inside a temporary object before it is deleted.
    using Release = void (*)(Object*);

    static Object* permanent(Handle handle) {
        std::lock_guard lock(mutex());
        auto it = permanents().find(handle);
        return it == permanents().end() ? nullptr : it->second;
    }
    static void set_permanent(Handle handle, Object* object) {
        std::lock_guard lock(mutex());
        permanents()[handle] = object;
    }
    // Removes the entry only when it still names `object`.
    static void remove_permanent(Handle handle, Object* object) {
        std::lock_guard lock(mutex());
        auto it = permanents().find(handle);
        if (it != permanents().end() && it->second == object)
            permanents().erase(it);
    }
    static Object* temporary(Handle handle) {
        auto& t = temporaries();
        auto it = t.objects.find(handle);
        return it == t.objects.end() ? nullptr : it->second.get();
    }
    static Object* add_temporary(Handle handle, std::unique_ptr<Object> object, Release release) {
        auto& t = temporaries();
        t.release = release;
        Object* raw = object.get();
        t.objects[handle] = std::move(object);
        return raw;
    }
    static void remove_temporary(Handle handle) {
        auto& t = temporaries();
        auto it = t.objects.find(handle);
        if (it == t.objects.end())
            return;
        auto object = std::move(it->second);
        t.objects.erase(it);
        if (t.release)
            t.release(object.get());
    }
    // Drops the calling thread's temporaries.
    static void delete_temporaries() { temporaries().clear(); }

  private:
    struct Temporaries {
        std::unordered_map<Handle, std::unique_ptr<Object>> objects;
        Release release = nullptr;
        void clear() {
            auto objects_now = std::move(objects);
            objects.clear();
            for (auto& [handle, object] : objects_now) {
                if (release)
                    release(object.get());
            }
        }
        ~Temporaries() { clear(); }
    };
    static handheld::KernelMutex& mutex() {
        static handheld::KernelMutex m;
        return m;
    }
    static std::unordered_map<Handle, Object*>& permanents() {
        static std::unordered_map<Handle, Object*> map;
        return map;
    }
    static Temporaries& temporaries() {
        static thread_local Temporaries t;
        return t;
    }
};

} // namespace handheld::classlib
