/*
 * Builds the tree of panel items, frames and buttons from file records, in grey or colour form. An
 * item creates the element it refers to, and a frame creates its own items, so construction
 * recurses until it reaches buttons, unusable references or a limit. The Create functions check
 * that a record fits and charge the budget before a constructor reads its fixed fields. All
 * objects come from the context's arena, and a refused record becomes a null pointer or a
 * shortened list.
 */
#include "ccf/ccf_element.h"

#include <algorithm>

namespace {

// A text's allocation at most: a length byte's worth of characters and the terminator.
constexpr uint64_t kLongestText = 256;

CCFColors* CreateColors(CCFLoadContext& context, uint32_t offset, CCFForm form) {
    if (form == CCFForm::kGray)
        return context.Arena().New<CCFGrayColors>(context.Bytes(), offset);
    return context.Arena().New<CCFPaletteColors>(context.Bytes(), offset);
}

// One byte or four, which shifts every field stored after a colour set.
uint32_t ColorsSize(CCFForm form) {
    return form == CCFForm::kGray ? CCFGrayColors::kSize : CCFPaletteColors::kSize;
}

} // namespace

CCFElement::CCFElement(const CCFBytes& bytes, uint32_t offset)
    : CCFObject(offset), width_(bytes.U16(offset)), height_(bytes.U16(uint64_t{offset} + 2)) {}

// Panel items.

CCFPanelItem::CCFPanelItem(CCFLoadContext& context, uint32_t offset, CCFForm form)
    : CCFObject(offset), x_(context.Bytes().U16(offset)),
      y_(context.Bytes().U16(uint64_t{offset} + 2)),
      type_(context.Bytes().U8(uint64_t{offset} + 8)) {
    const uint32_t reference = context.Bytes().U32(uint64_t{offset} + 4);
    // Any other type leaves the element null, while the item keeps its position and type.
    if (type_ == kFrame)
        element_ = CreateCCFFrame(context, reference, form);
    else if (type_ == kButton)
        element_ = CreateCCFButton(context, reference, form);
}

CCFFrame* CCFPanelItem::Frame() const {
    // The cast holds because the constructor stores a frame only under this type.
    return type_ == kFrame ? static_cast<CCFFrame*>(element_) : nullptr;
}

CCFButton* CCFPanelItem::Button() const {
    return type_ == kButton ? static_cast<CCFButton*>(element_) : nullptr;
}

std::unique_ptr<CCFIterator<CCFFrame>> CCFPanelItem::NewFrameIterator() const {
    return std::make_unique<CCFOnceIterator<CCFFrame>>(Frame());
}

std::unique_ptr<CCFIterator<CCFButton>> CCFPanelItem::NewButtonIterator() const {
    return std::make_unique<CCFOnceIterator<CCFButton>>(Button());
}

std::span<CCFPanelItem*> CreateCCFPanelItems(CCFLoadContext& context, uint64_t offset, size_t count,
                                             CCFForm form) {
    // The pointer array is paid for before it is allocated; a refusal gives an empty span.
    if (!context.Charge(count * sizeof(CCFPanelItem*)))
        return {};
    std::span<CCFPanelItem*> items = context.Arena().NewArray<CCFPanelItem*>(count);
    for (size_t i = 0; i < count; ++i, offset += CCFPanelItem::kSize) {
        // The larger of the two sizes is charged, so an item costs the same in either form. On
        // failure the loop stops and the items already made are kept.
        if (!context.Bytes().Has(offset, CCFPanelItem::kSize) ||
            !context.Charge(std::max(sizeof(CCFGrayPanelItem), sizeof(CCFColorPanelItem))))
            break;
        const auto at = static_cast<uint32_t>(offset);
        if (form == CCFForm::kGray)
            items[i] = context.Arena().New<CCFGrayPanelItem>(context, at);
        else
            items[i] = context.Arena().New<CCFColorPanelItem>(context, at);
    }
    return items;
}

// Frames.

uint32_t CCFFrame::HeaderSize(CCFForm form) {
    // 17 bytes of fixed fields, the colour set, the count and one more byte: 17 + 1 + 2 = 20 in
    // grey, 17 + 4 + 2 = 23 in colour.
    return form == CCFForm::kGray ? 20 : 23;
}

CCFFrame::CCFFrame(CCFLoadContext& context, uint32_t offset, CCFForm form)
    : CCFElement(context.Bytes(), offset) {
    const CCFBytes& bytes = context.Bytes();
    const uint64_t at = offset;
    name_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(at + 4));
    icon_ = CreateCCFIcon(context, bytes.U32(at + 8));
    fontCode_ = bytes.U8(at + 16);
    colors_ = CreateColors(context, offset + 17, form);
    // The count is at 18 in grey and 21 in colour.
    const uint64_t countAt = at + 17 + ColorsSize(form);
    childCount_ = bytes.U8(countAt);
    byteAfterCount_ = bytes.U8(countAt + 1);
    // Items follow the header directly, 9 bytes apart: in a grey frame, child 2 starts at 20 + 18
    // = 38. Each may refer to another frame and so come back through CreateCCFFrame.
    children_ = CreateCCFPanelItems(context, at + HeaderSize(form), childCount_, form);
}

std::unique_ptr<CCFIterator<CCFPanelItem>> CCFFrame::NewItemIterator() const {
    return std::make_unique<CCFArrayIterator<CCFPanelItem>>(children_);
}

CCFFrame* CreateCCFFrame(CCFLoadContext& context, uint32_t reference, CCFForm form) {
    // Covers only the header; the child items are checked one by one as they are created.
    if (reference == 0 || !context.Bytes().Has(reference, CCFFrame::HeaderSize(form)))
        return nullptr;
    // Stays in force until this function returns, so it spans the creation of all nested frames
    // and can detect a frame that contains itself.
    CCFFrameScope scope(context, reference);
    // The charge includes room for the longest possible name, since its length is not known yet.
    if (!scope.Entered() ||
        !context.Charge(std::max(sizeof(CCFGrayFrame), sizeof(CCFColorFrame)) + kLongestText))
        return nullptr;
    if (form == CCFForm::kGray)
        return context.Arena().New<CCFGrayFrame>(context, reference);
    return context.Arena().New<CCFColorFrame>(context, reference);
}

// Buttons.

uint32_t CCFButton::RecordSize(CCFForm form) {
    // Four colour sets follow 34 fixed bytes: 34 + 4 = 38 in grey, 34 + 16 = 50 in colour.
    return 34 + kStateCount * ColorsSize(form);
}

CCFButton::CCFButton(CCFLoadContext& context, uint32_t offset, CCFForm form)
    : CCFElement(context.Bytes(), offset) {
    const CCFBytes& bytes = context.Bytes();
    const uint64_t at = offset;
    label_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(at + 8));
    fontCode_ = bytes.U8(at + 16);
    // The icon references are at 18, 22, 26 and 30, ending where the colour sets begin.
    for (int state = 0; state < kStateCount; ++state)
        icons_[state] = CreateCCFIcon(context, bytes.U32(at + 18 + 4 * state));
    // State 2 has its set at 34 + 2 = 36 in grey and 34 + 8 = 42 in colour.
    for (int state = 0; state < kStateCount; ++state)
        colors_[state] =
            CreateColors(context, static_cast<uint32_t>(at + 34 + state * ColorsSize(form)), form);
    // The list takes the button's label as its name, so the label has to be read first.
    actions_ = CreateCCFActionList(context, bytes.U32(at + 4));
    if (actions_)
        actions_->SetName(label_);
}

CCFIcon* CCFButton::Icon(int state) const {
    return state >= 0 && state < kStateCount ? icons_[state] : nullptr;
}

CCFColors* CCFButton::Colors(int state) const {
    return state >= 0 && state < kStateCount ? colors_[state] : nullptr;
}

std::unique_ptr<CCFIterator<CCFActionList>> CCFButton::NewActionListIterator() const {
    return std::make_unique<CCFOnceIterator<CCFActionList>>(actions_);
}

CCFButton* CreateCCFButton(CCFLoadContext& context, uint32_t reference, CCFForm form) {
    // The whole record is fixed in size, so this one check covers every field the constructor
    // reads directly.
    if (reference == 0 || !context.Bytes().Has(reference, CCFButton::RecordSize(form)))
        return nullptr;
    // A button creates no panel items, so it takes no nesting scope as a frame does.
    if (!context.Charge(std::max(sizeof(CCFGrayButton), sizeof(CCFColorButton)) + kLongestText))
        return nullptr;
    if (form == CCFForm::kGray)
        return context.Arena().New<CCFGrayButton>(context, reference);
    return context.Arena().New<CCFColorButton>(context, reference);
}
