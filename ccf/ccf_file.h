// The root of the CCF tree: the file header, the chains of homes, devices and macros, and the
// header panel. The whole tree is built over the mapped file at load time, in one arena that the
// root owns; icons keep pointing into the mapping until they are decoded, so the mapping must
// outlive the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ccf/ccf_device.h"
#include "ccf/ccf_iterator.h"
#include "ccf/ccf_panel.h"

// Visits all homes, then all devices, then all macros, and knows which chain it is in.
class CCFListIterator final : public CCFIterator<CCFDevice> {
  public:
    enum Kind { kHome = 1, kDevice = 2, kMacro = 3 };

    CCFListIterator(CCFDevice* homes, CCFDevice* devices, CCFDevice* macros);
    CCFDevice* Current() const override { return current_; }
    void Next() override;
    // The chain of the current element: 1 home, 2 device, 3 macro (3 also once finished).
    int Kind() const { return kind_; }

  private:
    void SettleOnNonEmptyChain();

    CCFDevice* chains_[3];
    CCFDevice* current_;
    int kind_;
};

class CCFFile final {
  public:
    static constexpr uint32_t kHeaderSize = 68;
    static constexpr uint32_t kColorFile = 0x100;
    static constexpr uint32_t kHeaderPanelAt64 = 0x20000;

    // `bytes` holds at least the header.
    explicit CCFFile(CCFBytes bytes);
    ~CCFFile();
    CCFFile(const CCFFile&) = delete;
    CCFFile& operator=(const CCFFile&) = delete;

    const CCFString& ReferenceText() const { return referenceText_; }
    const CCFString& FixedText8() const { return fixedText8_; }
    uint16_t Year() const { return year_; }
    uint8_t Month() const { return month_; }
    uint8_t Day() const { return day_; }
    uint8_t Hour() const { return hour_; }
    uint8_t Minute() const { return minute_; }
    uint8_t Second() const { return second_; }
    const CCFString& FixedText4() const { return fixedText4_; }
    uint32_t Attributes() const { return attributes_; }
    bool IsColor() const { return (attributes_ & kColorFile) != 0; }

    CCFDevice* FirstHome() const { return homes_; }
    CCFDevice* FirstDevice() const { return devices_; }
    CCFDevice* FirstMacro() const { return macros_; }
    CCFPanel* HeaderPanel() const { return headerPanel_; }

    // Bytes of the tree's arena in use, decoded icons included.
    size_t ArenaBytes() const { return arena_.BytesUsed(); }

    std::unique_ptr<CCFListIterator> NewListIterator() const;
    std::unique_ptr<CCFIterator<CCFPanel>> NewHeaderPanelIterator() const;

  private:
    // First: everything below lives in it.
    CCFArena arena_;
    CCFString referenceText_;
    CCFString fixedText8_;
    uint16_t year_;
    uint8_t month_;
    uint8_t day_;
    uint8_t hour_;
    uint8_t minute_;
    uint8_t second_;
    CCFString fixedText4_;
    uint32_t attributes_;
    CCFDevice* homes_ = nullptr;
    CCFDevice* devices_ = nullptr;
    CCFDevice* macros_ = nullptr;
    CCFPanel* headerPanel_ = nullptr;
};

// Reads the CCF file of `size` bytes at `file`. Null when the file is too short to hold the
// header (nothing can be shown) or memory runs out; damaged parts further in are left out.
std::unique_ptr<CCFFile> CreateCCFFile(const unsigned char* file, size_t size);
