#include "remote/model/ir_code.h"

#include <algorithm>

#include "platform/kernel/threads.h"
#include "remote/model/archive_string.h"

IMPLEMENT_DYNAMIC(CIrCode, CPersistentObject)

namespace {

void PutLong(BYTE* out, LONG value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>(bits >> (8 * i));
}

} // namespace

CIrCode::CIrCode(const IrCodeBuffer& buffer) {
    if (buffer.count <= 0) {
        m_parameter = static_cast<WORD>(buffer.repeatStart & 0xFFFF);
        return;
    }
    int count = std::min(buffer.count, IrCodeBuffer::capacity);
    m_dataSize = static_cast<WORD>(4 * count);
    m_data.resize(m_dataSize);
    for (int i = 0; i < count; ++i)
        PutLong(&m_data[4 * static_cast<size_t>(i)], buffer.durations[i]);
    m_parameter = static_cast<WORD>((buffer.period << 8) | (buffer.repeatStart & 0xFF));
}

LONG CIrCode::GetDuration(int index) const {
    if (index < 0 || index >= GetDurationCount())
        return 0;
    const BYTE* in = &m_data[4 * static_cast<size_t>(index)];
    return static_cast<LONG>(static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                             (static_cast<uint32_t>(in[2]) << 16) |
                             (static_cast<uint32_t>(in[3]) << 24));
}

BOOL CIrCode::Load(CArchive& ar) {
    WORD record_size = 0;
    WORD parameter = 0;
    if (!ReadArchiveWord(ar, record_size) || !ReadArchiveWord(ar, parameter))
        return FALSE;
    // The record size counts its own four bytes; anything smaller is damage, not a code.
    if (record_size < 4)
        return FALSE;
    std::vector<BYTE> data(record_size - 4u);
    if (!data.empty() && ar.Read(data.data(), static_cast<UINT>(data.size())) != data.size())
        return FALSE;
    m_parameter = parameter;
    m_dataSize = static_cast<WORD>(data.size());
    m_data = std::move(data);
    return TRUE;
}

BOOL CIrCode::Save(CArchive& ar) {
    BYTE head[4];
    auto record_size = static_cast<WORD>(GetRecordSize());
    head[0] = LOBYTE(record_size);
    head[1] = HIBYTE(record_size);
    head[2] = LOBYTE(m_parameter);
    head[3] = HIBYTE(m_parameter);
    ar.Write(head, 4);
    if (m_dataSize > 0)
        ar.Write(m_data.data(), m_dataSize);
    return TRUE;
}

void CIrCode::FillBuffer(IrCodeBuffer& buffer) const {
    buffer = IrCodeBuffer{};
    // A file written elsewhere may hold more durations than the driver's record: the rest is
    // left out rather than read past the record.
    int count = std::min(GetDurationCount(), IrCodeBuffer::capacity);
    for (int i = 0; i < count; ++i)
        buffer.durations[i] = GetDuration(i);
    buffer.count = count;
    buffer.period = GetCarrierPeriod();
    buffer.repeatStart = GetRepeatStart();
}

void CIrCode::Send() const {
    if (IsPause()) {
        Sleep(m_parameter);
        return;
    }
    IrCodeBuffer buffer;
    FillBuffer(buffer);
    // The driver times a mark in carrier periods: without a period (a damaged or foreign file)
    // a mark would never end, so such a code is not sent.
    if (buffer.period == 0 && std::any_of(buffer.durations, buffer.durations + buffer.count,
                                          [](int32_t d) { return d > 0; }))
        return;
    Tarvel::GetInstance().Send(&buffer, Tarvel::SingleSending);
}
