#include "remote/views/screen_orientation.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/classlib/collections.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr UINT kRegistryBuckets = 17;

struct OrientationRegistry {
    OrientationRegistry() : clients(10), last(GetScreenOrientation()) {
        clients.InitHashTable(kRegistryBuckets);
    }
    // Windows of every thread (the hint dialogs run on their own) come and go here.
    std::mutex lock;
    CMapPtrToPtr clients;
    ScreenOrientation last;
    // While a walk runs: the windows that left the registry since it began. A new window may
    // take the address of one that went, so presence in the map alone does not tell.
    bool walking = false;
    std::vector<COrientationLayout*> departed;
};

OrientationRegistry& Registry() {
    static OrientationRegistry registry;
    return registry;
}

// Made at start-up so that the first orientation is the one the windows are first laid out for.
[[maybe_unused]] const OrientationRegistry& g_registryAtStart = Registry();

bool HasDeparted(COrientationLayout* layout) {
    std::lock_guard guard(Registry().lock);
    const auto& departed = Registry().departed;
    return std::find(departed.begin(), departed.end(), layout) != departed.end();
}

} // namespace

ScreenOrientation GetScreenOrientation() {
    HDC dc = CreateCompatibleDC(nullptr);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    DeleteDC(dc);
    return width < height ? kPortrait : kLandscape;
}

COrientationLayout::~COrientationLayout() {
    UnregisterOrientationClient(this);
}

void COrientationLayout::ApplyLayout() {
    RegisterOrientationClient(this);
    if (GetScreenOrientation() == kPortrait)
        CreatePortrait();
    else
        CreateLandscape();
}

void RegisterOrientationClient(COrientationLayout* layout) {
    std::lock_guard guard(Registry().lock);
    Registry().clients.SetAt(layout, layout);
}

void UnregisterOrientationClient(COrientationLayout* layout) {
    OrientationRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    if (registry.clients.RemoveKey(layout) && registry.walking)
        registry.departed.push_back(layout);
}

void NotifyOrientationChange() {
    OrientationRegistry& registry = Registry();
    const ScreenOrientation now = GetScreenOrientation();
    // A layout may create or destroy windows: the walk goes over the windows registered when it
    // began, and skips those that left the registry in the meantime. Windows made during the walk
    // were created for the new orientation already. The lock is not held while a layout runs.
    std::vector<COrientationLayout*> snapshot;
    {
        std::lock_guard guard(registry.lock);
        if (now == registry.last)
            return;
        registry.last = now;
        registry.walking = true;
        registry.departed.clear();
        for (POSITION pos = registry.clients.GetStartPosition(); pos;) {
            void* key = nullptr;
            void* value = nullptr;
            registry.clients.GetNextAssoc(pos, key, value);
            if (value)
                snapshot.push_back(static_cast<COrientationLayout*>(value));
        }
    }
    for (COrientationLayout* layout : snapshot) {
        if (HasDeparted(layout))
            continue;
        if (now == kPortrait)
            layout->LayoutPortrait();
        else
            layout->LayoutLandscape();
    }
    std::lock_guard guard(registry.lock);
    registry.walking = false;
    registry.departed.clear();
}
