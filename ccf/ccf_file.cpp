/*
 * Builds the object tree of one file in a single constructor pass: the header fields come first,
 * at fixed offsets, then the three device chains and the header panel, which are reached through
 * offsets stored in the header. CreateCCFFile is the guarded way in, checking the size before the
 * constructor reads the header. The iterators it hands out walk those chains without copying them,
 * so they must not outlive the tree.
 */
#include "ccf/ccf_file.h"

#include <new>

namespace {

// A file of many small records takes about half its size in tree objects (decoded icons come on
// top), so the first block is sized from the file and the arena needs only a few blocks.
size_t FirstArenaBlock(size_t fileSize) {
    return fileSize / 2;
}

} // namespace

CCFListIterator::CCFListIterator(CCFDevice* homes, CCFDevice* devices, CCFDevice* macros)
    : chains_{homes, devices, macros}, current_(homes), kind_(kHome) {
    SettleOnNonEmptyChain();
}

// Steps over empty chains until an element or the macro chain is reached. With no homes and no
// devices, kind_ goes from 1 to 3 and current_ becomes the first macro.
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

CCFFile::CCFFile(CCFBytes bytes) : arena_(FirstArenaBlock(bytes.Size())) {
    CCFLoadContext context(bytes, arena_);
    referenceText_ = CCFString::FromText(arena_, bytes, bytes.U32(0));
    fixedText8_ = CCFString::FromFixed(arena_, bytes, 8, 8);
    year_ = bytes.U16(20);
    month_ = bytes.U8(22);
    day_ = bytes.U8(23);
    hour_ = bytes.U8(25);
    minute_ = bytes.U8(26);
    second_ = bytes.U8(27);
    fixedText4_ = CCFString::FromFixed(arena_, bytes, 32, 4);
    attributes_ = bytes.U32(36);

    // IsColor() tests attributes_, so this must come after that field is read.
    const CCFForm form = IsColor() ? CCFForm::kColor : CCFForm::kGray;
    homes_ = CreateCCFDeviceChain(context, bytes.U32(48), form);
    devices_ = CreateCCFDeviceChain(context, bytes.U32(52), form);
    macros_ = CreateCCFDeviceChain(context, bytes.U32(56), form);

    // A gray file takes its panel offset from 64 whatever the flag says; a colour file takes it
    // from 60 unless the flag is set.
    const bool panelAt60 = IsColor() && !(attributes_ & kHeaderPanelAt64);
    const uint32_t headerPanel = bytes.U32(panelAt60 ? 60 : 64);
    if (headerPanel != 0 && bytes.Has(headerPanel, CCFPanel::kHeaderSize))
        headerPanel_ = arena_.New<CCFPanel>(context, headerPanel);
}

CCFFile::~CCFFile() = default;

std::unique_ptr<CCFListIterator> CCFFile::NewListIterator() const {
    return std::make_unique<CCFListIterator>(homes_, devices_, macros_);
}

std::unique_ptr<CCFIterator<CCFPanel>> CCFFile::NewHeaderPanelIterator() const {
    return std::make_unique<CCFChainIterator<CCFPanel>>(headerPanel_);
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
