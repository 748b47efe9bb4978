/*
 * Carries infrared both ways between the emulated pins and the host. Changes of the transmitter
 * level are time-stamped, kept as raw edges and passed to the decoder, whose finished entries come
 * back through a callback and go to memory, the output file and the run record. The receiver line
 * is computed on demand from the queued signals and a separate slot for the learn input, which a
 * poll of the line starts. The class takes no lock itself: the free functions at the end hold the
 * board's lock around each call into it, and other callers must hold it too.
 */
#include "platform/hardware/infrared_link.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/hardware/board.h"
#include "platform/hardware/learn_input.h"
#include "platform/hardware/mode2.h"
#include "platform/hardware/run_record.h"
#include "platform/kernel/clock.h"

namespace handheld::hardware {

// The callback keeps `this`, so the object must stay at one address for as long as the decoder may
// report entries.
InfraredLink::InfraredLink() : decoder_([this](int32_t entry) { record(entry); }) {}

void InfraredLink::drive(bool level) {
    // The GPIO page calls this after register writes that may leave the pin as it was. Dropping
    // repeats keeps the edge list to real changes, which carrier_cycles() relies on.
    if (level == level_)
        return;
    level_ = level;
    int64_t now = clock::now_ns();
    edges_.push_back({now, level});
    decoder_.edge(now, level);
}

// Runs inside drive() or flush(), whenever the decoder finishes an entry. After the first failed
// write the file is left alone, so the message appears once, while memory and the run record still
// get the entry.
void InfraredLink::record(int32_t entry) {
    emitted_.push_back(entry);
    if (output_.is_open() && !output_failed_) {
        // Cleared first, so that the message cannot quote an error left by some earlier call.
        errno = 0;
        output_ << mode2::format_entry(entry);
        // Pushing out each entry makes a write error show at the entry it hits, not when a buffer
        // fills later.
        output_.flush();
        if (!output_) {
            // A full disk or a vanished medium: what is sent from now on is lost, and the user
            // who asked for the file must hear of it now, not find a short file later.
            output_failed_ = true;
            std::fprintf(stderr, "%s: cannot write the infrared output %s: %s\n",
                         program_invocation_short_name, output_path_.c_str(),
                         errno ? std::strerror(errno) : "write failed");
        }
    }
    // A space that a flush ends on the real clock lasts until whenever the port closed or the
    // output was read: wall time, not part of what was sent, so the record leaves its length out.
    if (flushing_ && entry < 0 && clock::mode() == clock::Mode::real)
        append_to_run_record("# trailing space on the real clock\n");
    else
        append_to_run_record(mode2::format_entry(entry));
}

// One low schedule is enough to pull the line low. With nothing queued, all_of is true and only
// the learn slot decides.
bool InfraredLink::receiver_level(int64_t now) const {
    return std::all_of(playing_.begin(), playing_.end(),
                       [now](const ReceiverSchedule& s) { return s.level_at(now); }) &&
           learn_playing_.level_at(now);
}

// Gives the earliest edge of any one schedule, which need not change the combined line. If one
// signal is low from 100 to 200 and another from 150 to 250, the answer at 160 is 200, yet the
// line stays low until 250; callers must read the level again.
std::optional<int64_t> InfraredLink::next_receiver_edge(int64_t now) const {
    std::optional<int64_t> next = learn_playing_.next_edge_after(now);
    for (const auto& schedule : playing_) {
        auto edge = schedule.next_edge_after(now);
        if (edge && (!next || *edge < *next))
            next = edge;
    }
    return next;
}

void InfraredLink::play(ReceiverSchedule schedule) {
    // Signals that have ended no longer shape the line.
    int64_t now = clock::now_ns();
    // A schedule ending exactly now is kept, and one without an end is dropped, just as it is not
    // queued below.
    std::erase_if(playing_,
                  [now](const ReceiverSchedule& s) { return !s.end() || *s.end() < now; });
    if (schedule.end())
        playing_.push_back(std::move(schedule));
}

void InfraredLink::receiver_polled(int64_t now) {
    if (poll_hook_)
        poll_hook_(now);
    // The hook above runs at each poll, even when no learn input is due.
    if (learn_input_played_ || !learn_carrier_hz_ ||
        (learn_input_.empty() && learn_input_file_.empty()))
        return;
    // Marked before the file is read, so a file that cannot be played costs one wait and one
    // message per listening, not one at each poll.
    learn_input_played_ = true;
    constexpr int64_t lead_ns = 1'000'000;
    // What the last learn heard and did not keep (the rest of a held button) stops: each learn
    // hears its own recording alone, as each press of a remote is its own.
    std::vector<int32_t> entries =
        learn_input_file_.empty() ? learn_input_ : read_learn_input_file();
    // The file may take a while to settle on the host; the handheld's clock may have moved
    // meanwhile (by other threads), and the signal must not start in the past.
    int64_t start = std::max(now, clock::now_ns()) + lead_ns;
    // Assigned even when there are no entries, so that a failed read also silences the previous
    // recording. If the poll came at 5 ms and the clock reads 7 ms after the file was read, the
    // signal starts at 8 ms.
    learn_playing_ =
        entries.empty() ? ReceiverSchedule() : ReceiverSchedule(entries, learn_carrier_hz_, start);
}

std::vector<int32_t> InfraredLink::read_learn_input_file() const {
    infrared::LearnInput input = infrared::read_learn_input(learn_input_file_);
    // At most one of the two messages appears: a refused file comes back without a note, and a
    // file that was read without a problem.
    if (!input.note.empty())
        std::fprintf(stderr, "%s: the infrared input %s: %s\n", program_invocation_short_name,
                     learn_input_file_.c_str(), input.note.c_str());
    if (!input.problem.empty())
        std::fprintf(stderr, "%s: the infrared input %s %s: this learn hears nothing\n",
                     program_invocation_short_name, learn_input_file_.c_str(),
                     input.problem.c_str());
    return std::move(input.entries);
}

void InfraredLink::set_learn_input(std::vector<int32_t> entries, uint32_t carrier_hz) {
    learn_input_ = carrier_hz ? std::move(entries) : std::vector<int32_t>{};
    // receiver_polled() prefers the file whenever its path is set, so the path must go for these
    // entries to be heard.
    learn_input_file_.clear();
    learn_carrier_hz_ = carrier_hz;
    // The new input is due at the next poll, even within the same listening. A recording already
    // playing is not cut off here.
    learn_input_played_ = false;
}

void InfraredLink::set_learn_input_file(std::filesystem::path path, uint32_t carrier_hz) {
    learn_input_.clear();
    learn_input_file_ = carrier_hz ? std::move(path) : std::filesystem::path{};
    learn_carrier_hz_ = carrier_hz;
    learn_input_played_ = false;
}

void InfraredLink::flush() {
    // Lets record() tell an entry ended by this call from one ended by an edge.
    flushing_ = true;
    decoder_.flush(clock::now_ns());
    flushing_ = false;
    // Makes the learn input due again. emitted() comes through here as well, so reading the output
    // has the same effect.
    learn_input_played_ = false;
}

std::vector<int32_t> InfraredLink::emitted() {
    flush();
    return emitted_;
}

bool InfraredLink::set_output_file(const std::filesystem::path& path, std::string* error) {
    output_.close();
    // Closing a stream that was not open sets its fail bit, which would otherwise remain.
    output_.clear();
    output_path_ = path;
    output_failed_ = false;
    if (path.empty())
        return true;
    errno = 0;
    output_.open(path, std::ios::out | std::ios::app);
    if (output_.is_open())
        return true;
    // Saved at once, because the calls below may change errno.
    int reason = errno;
    output_.clear();
    if (error) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            *error = "it is a folder";
        else
            *error = reason ? std::strerror(reason) : "it cannot be opened for writing";
    }
    return false;
}

void InfraredLink::clear_output() {
    emitted_.clear();
    edges_.clear();
    decoder_.reset();
    // The LED is still lit, so the decoder is told of a rising edge now and measures the current
    // mark from here. The edge list does not get this edge, so carrier_cycles() leaves the cut
    // cycle out.
    if (level_)
        decoder_.edge(clock::now_ns(), true);
}

void InfraredLink::reset() {
    // Set directly and not through drive(), so the reset records no edge.
    level_ = false;
    emitted_.clear();
    edges_.clear();
    decoder_.reset();
    playing_.clear();
    // set_learn_input() below removes only the source; the recording being played has to be
    // dropped here.
    learn_playing_ = ReceiverSchedule();
    set_learn_input({}, 0);
    set_output_file({}, nullptr);
    poll_hook_ = nullptr;
}

} // namespace handheld::hardware

namespace handheld::infrared {

using hardware::board;

bool play(std::string_view mode2_text, uint32_t carrier_hz, int64_t start_ns) {
    auto entries = mode2::parse(mode2_text);
    // Text with only blank or comment lines is valid: it gives no entries and the answer is true.
    if (!entries || carrier_hz == 0)
        return false;
    play(*entries, carrier_hz, start_ns);
    return true;
}

void play(std::span<const int32_t> entries, uint32_t carrier_hz, int64_t start_ns) {
    if (carrier_hz == 0)
        return;
    std::lock_guard guard(board().lock);
    board().link.play(ReceiverSchedule(entries, carrier_hz, start_ns));
}

void set_learn_input(std::vector<int32_t> entries, uint32_t carrier_hz) {
    std::lock_guard guard(board().lock);
    board().link.set_learn_input(std::move(entries), carrier_hz);
}

void set_learn_input_file(std::filesystem::path host_path, uint32_t carrier_hz) {
    std::lock_guard guard(board().lock);
    board().link.set_learn_input_file(std::move(host_path), carrier_hz);
}

void set_receiver_poll_hook(std::function<void(int64_t now_ns)> hook) {
    std::lock_guard guard(board().lock);
    board().link.set_poll_hook(std::move(hook));
}

void hold_receiver_low(int64_t from_ns, int64_t until_ns) {
    std::lock_guard guard(board().lock);
    // Goes into the same queue as played signals, so it overlays them without replacing any.
    board().link.play(ReceiverSchedule::held_low(from_ns, until_ns));
}

std::vector<int32_t> emitted() {
    std::lock_guard guard(board().lock);
    return board().link.emitted();
}

std::string emitted_text() {
    // Takes no lock here: emitted() locks for itself and returns a copy, which is formatted after
    // the lock is released.
    return mode2::format(emitted());
}

void flush() {
    std::lock_guard guard(board().lock);
    board().link.flush();
}

std::vector<Edge> transmitted_edges() {
    std::lock_guard guard(board().lock);
    return board().link.edges();
}

size_t carrier_cycles() {
    auto edges = transmitted_edges();
    // Levels alternate in the list, so each edge that ends high is a rising one: on, off, on
    // counts 2.
    return static_cast<size_t>(
        std::count_if(edges.begin(), edges.end(), [](const Edge& e) { return e.level; }));
}

bool set_output_file(const std::filesystem::path& host_path, std::string* error) {
    std::lock_guard guard(board().lock);
    return board().link.set_output_file(host_path, error);
}

bool output_failed() {
    std::lock_guard guard(board().lock);
    return board().link.output_failed();
}

void clear_output() {
    std::lock_guard guard(board().lock);
    board().link.clear_output();
}

} // namespace handheld::infrared
