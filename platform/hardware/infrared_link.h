// The infrared transceiver between the processor pins and the outside world (internal to the
// hardware folder; tests and front ends use infrared.h).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hardware/infrared.h"
#include "platform/hardware/receiver_schedule.h"
#include "platform/hardware/transmitter_decoder.h"

namespace handheld::hardware {

class InfraredLink {
  public:
    InfraredLink();

    // The transmitter LED is driven to `level` now.
    void drive(bool level);
    // The receiver line (true: high, idle) and its next change after `now`.
    bool receiver_level(int64_t now) const;
    std::optional<int64_t> next_receiver_edge(int64_t now) const;

    void play(ReceiverSchedule schedule);
    // The receiver line is being polled now: plays the learn input when one is due.
    void receiver_polled(int64_t now);
    void set_poll_hook(std::function<void(int64_t)> hook) { poll_hook_ = std::move(hook); }
    void set_learn_input(std::vector<int32_t> entries, uint32_t carrier_hz);
    void set_learn_input_file(std::filesystem::path path, uint32_t carrier_hz);
    // Ends the current burst; the next listening plays the learn input again.
    void flush();
    std::vector<int32_t> emitted();
    std::vector<infrared::Edge> edges() const { return edges_; }
    bool set_output_file(const std::filesystem::path& path, std::string* error);
    bool output_failed() const { return output_failed_; }
    void clear_output();
    void reset();

  private:
    void record(int32_t entry);
    // The learn input file as it is now; what stands in the way is said on stderr.
    std::vector<int32_t> read_learn_input_file() const;

    bool level_ = false;
    std::vector<infrared::Edge> edges_;
    TransmitterDecoder decoder_;
    std::vector<int32_t> emitted_;
    std::ofstream output_;
    std::filesystem::path output_path_;
    bool output_failed_ = false;
    std::vector<ReceiverSchedule> playing_;
    ReceiverSchedule learn_playing_; // the learn input as the last listening plays it
    std::vector<int32_t> learn_input_;
    std::filesystem::path learn_input_file_;
    uint32_t learn_carrier_hz_ = 0;
    bool learn_input_played_ = false;
    bool flushing_ = false;
    std::function<void(int64_t)> poll_hook_;
};

} // namespace handheld::hardware
