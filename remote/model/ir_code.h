// One stored infrared code, or a pause. A code keeps its durations (microseconds, a mark
// positive, a space negative) with its carrier period and the index where its repeated part
// starts; a pause has no durations and keeps its length in milliseconds instead.
//
// Record in a device file: 16-bit record size (data size + 4), 16-bit parameter (carrier period
// × 256 + repeat start, or the pause length), then the data size in bytes of 32-bit durations.
#pragma once

#include <vector>

#include "driver/Tarvel.h"
#include "remote/model/persistent_object.h"

class CIrCode : public CPersistentObject {
    DECLARE_DYNAMIC(CIrCode)
  public:
    // A pause of 0 ms.
    CIrCode() = default;
    // The code the driver filled in; a count of 0 makes a pause whose length is the low 16 bits
    // of the repeat-start word.
    explicit CIrCode(const IrCodeBuffer& buffer);
    CIrCode(const CIrCode&) = default;
    CIrCode& operator=(const CIrCode&) = default;
    ~CIrCode() override = default;

    BOOL Load(CArchive& ar) override;
    BOOL Save(CArchive& ar) override;
    // Bytes of the stored record: data size + 4.
    UINT GetRecordSize() const { return m_dataSize + 4u; }

    // Sends the code once through the driver, or sleeps the pause, on the calling thread.
    void Send() const;

    BOOL IsPause() const { return m_dataSize == 0; }
    WORD GetParameter() const { return m_parameter; }
    BYTE GetCarrierPeriod() const { return HIBYTE(m_parameter); }
    BYTE GetRepeatStart() const { return LOBYTE(m_parameter); }
    WORD GetDataSize() const { return m_dataSize; }
    int GetDurationCount() const { return m_dataSize / 4; }
    LONG GetDuration(int index) const;

    // The durations as the driver takes them: at most the record's capacity, the count never
    // above what was copied.
    void FillBuffer(IrCodeBuffer& buffer) const;

  private:
    WORD m_parameter = 0;
    WORD m_dataSize = 0;
    std::vector<BYTE> m_data; // m_dataSize bytes, durations little-endian
};
