/*
 * Turns completions into messages to a hidden window, so that RunL runs on that window's thread
 * whichever thread signalled. set_active lists the object, notify posts its address, and
 * window_proc hands it to process_actives, which unlists it and calls RunL. cancel instead runs a
 * loop of its own that takes only completions and parks those of other objects. The lists have no
 * lock, so they belong to the scheduler's thread; notify reads just the atomic flag and the window
 * handle.
 */
#include "toolkit/base/active/active_scheduler.h"

#include <algorithm>
#include <optional>

#include "toolkit/base/active/active_object.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/log/gluck.h"

namespace {

constexpr wchar_t class_name[] = L"CActiveSchedulerClass";
constexpr UINT class_style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

bool contains(const std::list<CActive*>& list, const CActive* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

void remove_one(std::list<CActive*>& list, const CActive* object) {
    auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) {
        list.erase(found);
    }
}

CActiveScheduler& application_scheduler() {
    return Application::instance()->get_scheduler();
}

} // namespace

CActiveScheduler::CActiveScheduler(HINSTANCE instance) {
    WNDCLASSW wc{};
    wc.style = class_style;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.lpszClassName = class_name;
    RegisterClassW(&wc); // already registered by an earlier scheduler: fine
    window_ = CreateWindowExW(0, class_name, L"CActiveScheduler", WS_POPUP, CW_USEDEFAULT, 0,
                              CW_USEDEFAULT, 0, nullptr, nullptr, instance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CActiveScheduler::~CActiveScheduler() {
    if (!actives_.empty()) {
        gluck(L"", L"Some active objects still live while scheduler is terminating");
    }
    // Cleared before the window goes, so that window_proc finds null rather than a scheduler being
    // destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

LRESULT CActiveScheduler::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == active_object_message) {
        auto* self = reinterpret_cast<CActiveScheduler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) {
            self->process_actives(reinterpret_cast<CActive*>(wparam));
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Has to come before the request can complete, since notify on an inactive object is fatal.
void CActiveScheduler::set_active(CActive& object) {
    if (object.active_) {
        gluck(L"CActiveScheduler::set_active", L"Object is already active");
    }
    object.active_ = true;
    actives_.push_back(&object);
}

void CActiveScheduler::notify(CActive& object) {
    if (!object.active_) {
        gluck(L"CActiveScheduler::notify()", L"Active object is not active");
    }
    // Only the address travels, so the object must outlive the message.
    PostMessageW(window_, active_object_message, reinterpret_cast<WPARAM>(&object), 0);
}

void CActiveScheduler::process_actives(CActive* object) {
    if (!contains(actives_, object)) {
        gluck(L"CActiveScheduler::process_actives()", L"Active object is not in active list");
    }
    if (!object->active_) {
        gluck(L"CActiveScheduler::process_actives()", L"Active object is not marked active");
    }
    // Flag and list entry are cleared before RunL, so that it may activate the object again. The
    // object is not touched afterwards.
    object->active_ = false;
    remove_one(actives_, object);
    object->RunL();
}

void CActiveScheduler::cancel(CActive& object) {
    object.DoCancel();
    // A parked completion has already left the message queue, so waiting for it would never end.
    // This happens when cancelling A parks B and C, and B's RunL, run from the loop below, cancels
    // C.
    if (contains(pending_actives_, &object)) {
        remove_one(pending_actives_, &object);
        object.active_ = false;
        actives_.remove(&object);
        return;
    }
    const std::optional<int> quit = wait_for_completion(object);
    // Whatever ended the wait, the cancelled object never runs.
    object.active_ = false;
    actives_.remove(&object);
    // Each object is taken off before it runs, and the front is read anew each time, because its
    // RunL may cancel others and change this list.
    while (!pending_actives_.empty()) {
        CActive* next = pending_actives_.front();
        pending_actives_.pop_front();
        process_actives(next);
    }
    // The loop that runs the program must still see the quit that arrived during the wait.
    if (quit) {
        PostQuitMessage(*quit);
    }
}

std::optional<int> CActiveScheduler::wait_for_completion(const CActive& object) {
    std::optional<int> quit;
    MSG msg{};
    while (true) {
        // The filter leaves all other messages queued for the main loop; WM_QUIT comes through
        // regardless of it.
        const BOOL got = GetMessageW(&msg, window_, active_object_message, active_object_message);
        if (got == 0) {
            // A quit does not end the wait: the completion that DoCancel promised is still due
            // and would otherwise run the cancelled object later.
            quit = static_cast<int>(msg.wParam);
            continue;
        }
        if (got < 0) {
            // The window is gone: no completion can arrive any more.
            return quit;
        }
        auto* completed = reinterpret_cast<CActive*>(msg.wParam);
        if (completed == &object) {
            return quit;
        }
        if (!completed->active_) {
            gluck(L"CActiveScheduler::cancel",
                  L"Object to be added to pending_actives is not marked as active");
        }
        pending_actives_.push_back(completed);
    }
}

// A derived class has to cancel in its own destructor: here its DoCancel can no longer be reached.
CActive::~CActive() {
    if (active_) {
        gluck(L"CActive::~CActive()", L"Active object is already active");
    }
}

void CActive::set_active() {
    application_scheduler().set_active(*this);
}

void CActive::notify() {
    application_scheduler().notify(*this);
}

void CActive::cancel() {
    if (active_) {
        application_scheduler().cancel(*this);
    }
}
