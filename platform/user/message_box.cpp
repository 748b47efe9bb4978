#include "platform/user/message_box.h"

#include <deque>
#include <mutex>
#include <optional>

#include "platform/kernel/suspension.h"
#include "platform/user/dialogs/message_box_window.h"

namespace handheld::message_boxes {
namespace {

struct Boxes {
    handheld::KernelMutex lock;
    std::deque<int> answers;
    std::vector<Record> shown;
};

Boxes& boxes() {
    static Boxes* instance = new Boxes;
    return *instance;
}

} // namespace

void script_answer(int answer) {
    auto& b = boxes();
    std::lock_guard guard(b.lock);
    b.answers.push_back(answer);
}

std::vector<Record> shown() {
    auto& b = boxes();
    std::lock_guard guard(b.lock);
    return b.shown;
}

void clear() {
    auto& b = boxes();
    std::lock_guard guard(b.lock);
    b.answers.clear();
    b.shown.clear();
}

int default_answer(UINT type) {
    // The buttons of each MB_TYPEMASK kind, in order; 0 ends a row.
    static constexpr int kButtons[][4] = {
        {IDOK},        {IDOK, IDCANCEL},    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL},
    };
    UINT kind = type & MB_TYPEMASK;
    const int* buttons = kind < std::size(kButtons) ? kButtons[kind] : kButtons[0];
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < 3 && buttons[index] != 0 ? buttons[index] : buttons[0];
}

} // namespace handheld::message_boxes

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    using namespace handheld::message_boxes;
    auto& b = boxes();
    std::optional<int> scripted;
    {
        std::lock_guard guard(b.lock);
        if (!b.answers.empty()) {
            scripted = b.answers.front();
            b.answers.pop_front();
        }
    }
    // Without a scripted answer the box is shown on the screen (see message_box_window.h); the
    // lock is not held meanwhile, as the box may run for as long as the user takes.
    int answer =
        scripted ? *scripted : handheld::dialogs::run_message_box(owner, text, caption, type);
    std::lock_guard guard(b.lock);
    b.shown.push_back(Record{owner, text ? text : L"", caption ? caption : L"", type, answer});
    return answer;
}
