#include "ccf/ccf_file.h"

#include <new>

CCFListIterator::CCFListIterator(CCFDevice* homes, CCFDevice* devices, CCFDevice* macros)
    : chains_{homes, devices, macros}, current_(homes), kind_(kHome) {
    SettleOnNonEmptyChain();
}

void CCFListIterator::SettleOnNonEmptyChain() {
    while (!current_ && kind_ < kMacro) {
        ++kind_;
        current_ = chains_[kind_ - 1];
    }
}

void CCFListIterator::Next() {
    if (!current_)
        return;
    current_ = current_->Next();
    SettleOnNonEmptyChain();
}

CCFFile::CCFFile(CCFBytes bytes) {
    CCFLoadContext context(bytes);
    referenceText_ = CCFString::FromText(bytes, bytes.U32(0));
    fixedText8_ = CCFString::FromFixed(bytes, 8, 8);
    year_ = bytes.U16(20);
    month_ = bytes.U8(22);
    day_ = bytes.U8(23);
    hour_ = bytes.U8(25);
    minute_ = bytes.U8(26);
    second_ = bytes.U8(27);
    fixedText4_ = CCFString::FromFixed(bytes, 32, 4);
    attributes_ = bytes.U32(36);

    const CCFForm form = IsColor() ? CCFForm::kColor : CCFForm::kGray;
    homes_ = CreateCCFDeviceChain(context, bytes.U32(48), form);
    devices_ = CreateCCFDeviceChain(context, bytes.U32(52), form);
    macros_ = CreateCCFDeviceChain(context, bytes.U32(56), form);

    const bool panelAt60 = IsColor() && !(attributes_ & kHeaderPanelAt64);
    const uint32_t headerPanel = bytes.U32(panelAt60 ? 60 : 64);
    if (headerPanel != 0 && bytes.Has(headerPanel, CCFPanel::kHeaderSize))
        headerPanel_ = std::make_unique<CCFPanel>(bytes, headerPanel);
}

CCFFile::~CCFFile() = default;

std::unique_ptr<CCFListIterator> CCFFile::NewListIterator() const {
    return std::make_unique<CCFListIterator>(homes_.get(), devices_.get(), macros_.get());
}

std::unique_ptr<CCFIterator<CCFPanel>> CCFFile::NewHeaderPanelIterator() const {
    return std::make_unique<CCFChainIterator<CCFPanel>>(headerPanel_.get());
}

std::unique_ptr<CCFFile> CreateCCFFile(const unsigned char* file, size_t size) {
    if (!file || size < CCFFile::kHeaderSize)
        return nullptr;
    try {
        return std::make_unique<CCFFile>(CCFBytes(file, size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
