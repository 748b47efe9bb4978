#include "remote/views/screen_orientation.h"

#include <mutex>
#include <vector>

#include "platform/classlib/map.h"
#include "platform/classlib/wnd.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/threads.h"

namespace {

constexpr UINT kRegistryBuckets = 17;

// What the registry knows of one window: the orientation its controls are placed for now, the
// thread it belongs to, and its class-library window when it is one.
struct OrientationClient {
    ScreenOrientation laidOutFor = 0;
    DWORD thread = 0;
    CWnd* window = nullptr;
};

// Windows of every thread (the hint dialogs and the listening dialog run on their own) come and
// go here. Each window is laid out by its own thread only, when that thread sees the turn: a
// window is never moved while its thread destroys it. Each window keeps the orientation it was
// laid out for, so that the windows of a program started turned are turned only on a real turn,
// and a window made between a turn and its notice is never turned twice.
struct OrientationRegistry {
    OrientationRegistry() : clients(10) { clients.InitHashTable(kRegistryBuckets); }
    std::mutex lock;
    CMap<COrientationLayout*, COrientationLayout*, OrientationClient, const OrientationClient&>
        clients;
};

OrientationRegistry& Registry() {
    static OrientationRegistry registry;
    return registry;
}

// Enters the window laid out for `orientation`; a window already in keeps its entry unless
// `replace` (it has just been laid out anew).
void Enter(COrientationLayout* layout, ScreenOrientation orientation, bool replace) {
    OrientationClient client;
    client.laidOutFor = orientation;
    client.thread = GetCurrentThreadId();
    client.window = dynamic_cast<CWnd*>(layout);
    OrientationRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    OrientationClient known;
    if (!replace && registry.clients.Lookup(layout, known))
        return;
    registry.clients.SetAt(layout, client);
}

// The calling thread's windows that are not laid out for `now`.
std::vector<COrientationLayout*> ClientsToTurn(ScreenOrientation now) {
    const DWORD thread = GetCurrentThreadId();
    std::vector<COrientationLayout*> found;
    OrientationRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    for (POSITION pos = registry.clients.GetStartPosition(); pos;) {
        COrientationLayout* layout = nullptr;
        OrientationClient client;
        registry.clients.GetNextAssoc(pos, layout, client);
        if (layout && client.thread == thread && client.laidOutFor != now)
            found.push_back(layout);
    }
    return found;
}

// Whether the window is still registered, still laid out for another orientation and its
// native window still alive; if so it counts as laid out for `now` from here on.
bool TakeTurn(COrientationLayout* layout, ScreenOrientation now) {
    CWnd* window = nullptr;
    {
        OrientationRegistry& registry = Registry();
        std::lock_guard guard(registry.lock);
        OrientationClient client;
        if (!registry.clients.Lookup(layout, client) || client.laidOutFor == now)
            return false;
        client.laidOutFor = now;
        registry.clients.SetAt(layout, client);
        window = client.window;
    }
    // Only this thread destroys the window, so it cannot go between the look and the layout.
    return !window || ::IsWindow(window->GetSafeHwnd());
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
    const ScreenOrientation now = GetScreenOrientation();
    Enter(this, now, true);
    if (now == kPortrait)
        CreatePortrait();
    else
        CreateLandscape();
}

void RegisterOrientationClient(COrientationLayout* layout) {
    Enter(layout, GetScreenOrientation(), false);
}

void UnregisterOrientationClient(COrientationLayout* layout) {
    OrientationRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.clients.RemoveKey(layout);
}

void NotifyOrientationChange() {
    const ScreenOrientation now = GetScreenOrientation();
    // A layout may create or destroy windows: the walk goes over the windows that wanted a turn
    // when it began and asks again before each; windows made meanwhile were made for `now`. The
    // lock is not held while a layout runs.
    for (COrientationLayout* layout : ClientsToTurn(now)) {
        if (!TakeTurn(layout, now))
            continue;
        if (now == kPortrait)
            layout->LayoutPortrait();
        else
            layout->LayoutLandscape();
    }
}
