// Panel items and the elements they place: frames (which hold panel items of their own) and
// buttons. Grey files use the grey forms of these records, colour files the colour forms.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "ccf/ccf_action_list.h"
#include "ccf/ccf_colors.h"
#include "ccf/ccf_icon.h"
#include "ccf/ccf_iterator.h"
#include "ccf/ccf_load_context.h"
#include "ccf/ccf_object.h"

enum class CCFForm { kGray, kColor };

class CCFFrame;
class CCFButton;

class CCFElement : public CCFObject {
  public:
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }

  protected:
    CCFElement(const CCFBytes& bytes, uint32_t offset);

  private:
    uint16_t width_;
    uint16_t height_;
};

// One 9-byte entry of a panel or frame: x, y, element reference, element type.
class CCFPanelItem : public CCFObject {
  public:
    static constexpr uint32_t kSize = 9;
    enum Type : uint8_t { kFrame = 0, kButton = 1 };

    uint16_t X() const { return x_; }
    uint16_t Y() const { return y_; }
    uint8_t ElementType() const { return type_; }
    // A frame for type 0, a button for type 1, null otherwise (or when the element is damaged).
    CCFElement* Element() const { return element_; }
    CCFFrame* Frame() const;
    CCFButton* Button() const;

    // The element once if it is a frame (a button), else nothing.
    std::unique_ptr<CCFIterator<CCFFrame>> NewFrameIterator() const;
    std::unique_ptr<CCFIterator<CCFButton>> NewButtonIterator() const;

  protected:
    CCFPanelItem(CCFLoadContext& context, uint32_t offset, CCFForm form);

  private:
    uint16_t x_;
    uint16_t y_;
    uint8_t type_;
    CCFElement* element_ = nullptr;
};

class CCFGrayPanelItem final : public CCFPanelItem {
  public:
    CCFGrayPanelItem(CCFLoadContext& context, uint32_t offset)
        : CCFPanelItem(context, offset, CCFForm::kGray) {}
};

class CCFColorPanelItem final : public CCFPanelItem {
  public:
    CCFColorPanelItem(CCFLoadContext& context, uint32_t offset)
        : CCFPanelItem(context, offset, CCFForm::kColor) {}
};

// `count` items of `form` from `offset`; entries past the end of the file or past the budget
// are null, which ends their iteration.
std::span<CCFPanelItem*> CreateCCFPanelItems(CCFLoadContext& context, uint64_t offset, size_t count,
                                             CCFForm form);

class CCFFrame : public CCFElement {
  public:
    const CCFString& Name() const { return name_; }
    CCFIcon* Icon() const { return icon_; }
    uint8_t FontCode() const { return fontCode_; }
    CCFColors* Colors() const { return colors_; }
    uint8_t ChildCount() const { return childCount_; }
    uint8_t ByteAfterCount() const { return byteAfterCount_; }
    // One entry per child; null for a child past the end of the file or the budget.
    std::span<CCFPanelItem* const> Children() const { return children_; }

    std::unique_ptr<CCFIterator<CCFPanelItem>> NewItemIterator() const;

    // Bytes before the child items.
    static uint32_t HeaderSize(CCFForm form);

  protected:
    CCFFrame(CCFLoadContext& context, uint32_t offset, CCFForm form);

  private:
    CCFString name_;
    CCFIcon* icon_;
    uint8_t fontCode_;
    uint8_t childCount_;
    uint8_t byteAfterCount_;
    CCFColors* colors_;
    std::span<CCFPanelItem*> children_;
};

class CCFGrayFrame final : public CCFFrame {
  public:
    CCFGrayFrame(CCFLoadContext& context, uint32_t offset)
        : CCFFrame(context, offset, CCFForm::kGray) {}
};

class CCFColorFrame final : public CCFFrame {
  public:
    CCFColorFrame(CCFLoadContext& context, uint32_t offset)
        : CCFFrame(context, offset, CCFForm::kColor) {}
};

class CCFButton : public CCFElement {
  public:
    static constexpr int kStateCount = 4;

    const CCFString& Label() const { return label_; }
    uint8_t FontCode() const { return fontCode_; }
    // The icon and colour set of state 0 to 3 (null when absent).
    CCFIcon* Icon(int state) const;
    CCFColors* Colors(int state) const;
    CCFActionList* ActionList() const { return actions_; }

    // The button's action list once (nothing when it has none).
    std::unique_ptr<CCFIterator<CCFActionList>> NewActionListIterator() const;

    static uint32_t RecordSize(CCFForm form);

  protected:
    CCFButton(CCFLoadContext& context, uint32_t offset, CCFForm form);

  private:
    CCFString label_;
    uint8_t fontCode_;
    std::array<CCFIcon*, kStateCount> icons_;
    std::array<CCFColors*, kStateCount> colors_;
    CCFActionList* actions_;
};

class CCFGrayButton final : public CCFButton {
  public:
    CCFGrayButton(CCFLoadContext& context, uint32_t offset)
        : CCFButton(context, offset, CCFForm::kGray) {}
};

class CCFColorButton final : public CCFButton {
  public:
    CCFColorButton(CCFLoadContext& context, uint32_t offset)
        : CCFButton(context, offset, CCFForm::kColor) {}
};

// The frame or button at `reference`; null for 0, a record past the end of the file or the
// budget, and a frame nested too deep or inside itself.
CCFFrame* CreateCCFFrame(CCFLoadContext& context, uint32_t reference, CCFForm form);
CCFButton* CreateCCFButton(CCFLoadContext& context, uint32_t reference, CCFForm form);
