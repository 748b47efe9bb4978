// CArray: the class library's growable array, indexed from 0. New elements are value-initialised
// (0 for numbers and pointers). CPtrArray and CStringArray hold pointers and strings.
#pragma once

#include <vector>

#include "platform/classlib/collection_support.h"
#include "platform/classlib/object.h"

// Index access goes through checked(), while the methods that resize, insert or remove test their
// own arguments; both report a bad one to contract_violation. Copy construction and assignment are
// deleted, so contents pass between arrays by Copy, Append or InsertAt. References and GetData
// pointers go stale once the vector reallocates.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
  public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return items_.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // The growth step is how the class library reserves room ahead; here it only reserves.
    void SetSize(INT_PTR new_size, INT_PTR grow_by = -1) {
        if (new_size < 0)
            handheld::classlib::contract_violation("CArray::SetSize with a negative size");
        // Reserves only when growth would reallocate anyway. With size and capacity 10,
        // SetSize(11, 16) reserves 27 places, so the next 16 elements fit without moving the
        // array.
        if (grow_by > 0 && static_cast<size_t>(new_size) > items_.capacity())
            items_.reserve(static_cast<size_t>(new_size + grow_by));
        items_.resize(static_cast<size_t>(new_size));
    }
    void FreeExtra() { items_.shrink_to_fit(); }
    void RemoveAll() { items_.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return items_[checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return items_[checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { items_[checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return items_[checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return items_[checked(index)]; }
    TYPE& operator[](INT_PTR index) { return items_[checked(index)]; }
    const TYPE& operator[](INT_PTR index) const { return items_[checked(index)]; }

    // Null for an empty array, since data() of an empty vector need not be null.
    const TYPE* GetData() const { return items_.empty() ? nullptr : items_.data(); }
    TYPE* GetData() { return items_.empty() ? nullptr : items_.data(); }

    // Grows the array as needed so that `index` exists, then sets it.
    void SetAtGrow(INT_PTR index, ARG_TYPE element) {
        if (index < 0)
            handheld::classlib::contract_violation("CArray::SetAtGrow with a negative index");
        TYPE copy(element); // the element may live in this array
        // Index 5 in an array of 2 gives size 6, with elements 2 to 4 value-initialised. SetSize
        // may move the storage, so `element` is not read after this point.
        if (index >= GetSize())
            SetSize(index + 1);
        items_[static_cast<size_t>(index)] = std::move(copy);
    }

    INT_PTR Add(ARG_TYPE element) {
        // Builds the TYPE before push_back can grow the storage, which also turns the LPCTSTR of a
        // CStringArray into a CString.
        items_.push_back(TYPE(element));
        return GetSize() - 1;
    }
    // Returns the index of the first appended element, which is the old size.
    INT_PTR Append(const CArray& other) {
        INT_PTR first = GetSize();
        std::vector<TYPE> copy(other.items_); // the array may append itself
        items_.insert(items_.end(), copy.begin(), copy.end());
        return first;
    }
    void Copy(const CArray& other) {
        if (&other != this)
            items_ = other.items_;
    }

    // Inserts `count` copies at `index`; an index past the end grows the array first.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
        if (index < 0 || count < 0)
            handheld::classlib::contract_violation("CArray::InsertAt with a negative argument");
        // Copied first because SetSize and insert may move or shift the element that `element`
        // refers to.
        TYPE copy(element);
        // InsertAt(5, x, 2) on 3 elements first grows the array to 5, then puts the copies at 5
        // and 6, for a size of 7.
        if (index > GetSize())
            SetSize(index);
        items_.insert(items_.begin() + index, static_cast<size_t>(count), copy);
    }
    void InsertAt(INT_PTR start, const CArray* other) {
        if (start < 0 || !other)
            handheld::classlib::contract_violation("CArray::InsertAt with a bad argument");
        // Copied because `other` may be this array, and a vector cannot insert a range of its own
        // elements.
        std::vector<TYPE> copy(other->items_);
        if (start > GetSize())
            SetSize(start);
        items_.insert(items_.begin() + start, copy.begin(), copy.end());
    }

    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        // The range must end within the array: with 5 elements, (2, 3) removes 2 to 4 and (3, 3)
        // is refused. A count of 0 is accepted even at the end.
        if (index < 0 || count < 0 || index + count > GetSize())
            handheld::classlib::contract_violation("CArray::RemoveAt outside the array");
        items_.erase(items_.begin() + index, items_.begin() + index + count);
    }

  private:
    size_t checked(INT_PTR index) const {
        // Tested while still signed, as a negative index would become a huge size_t.
        if (index < 0 || index >= GetSize())
            handheld::classlib::contract_violation("CArray: index outside the array");
        return static_cast<size_t>(index);
    }

    std::vector<TYPE> items_;
};

// Holds bare pointers: removing an element or destroying the array does not free what it points
// to.
class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
  public:
    CPtrArray() = default;
};

// Elements are taken as LPCTSTR and stored as CString, so the array owns its text and a null
// argument is stored as an empty string.
class CStringArray : public CArray<CString, LPCTSTR> {
    DECLARE_DYNAMIC(CStringArray)
  public:
    CStringArray() = default;
};
