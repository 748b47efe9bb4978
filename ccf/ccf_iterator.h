// The iterator protocol of the CCF tree. Every iterator handed out by an operation named New...
// is a new object that the caller owns. An iterator is valid exactly while its current object
// is not null, so an array iteration also ends at its first absent entry.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

template <class T> class CCFIterator {
  public:
    virtual ~CCFIterator() = default;
    virtual T* Current() const = 0;
    virtual void Next() = 0;
    bool IsValid() const { return Current() != nullptr; }
};

// Entries 0 to count - 1 of an array of the tree, ending at the first null entry.
template <class T> class CCFArrayIterator final : public CCFIterator<T> {
  public:
    explicit CCFArrayIterator(std::span<T* const> entries) : entries_(entries) {}
    T* Current() const override { return index_ < entries_.size() ? entries_[index_] : nullptr; }
    void Next() override {
        if (Current())
            ++index_;
    }

  private:
    std::span<T* const> entries_;
    size_t index_ = 0;
};

// A chain of objects linked by their Next() operation.
template <class T> class CCFChainIterator final : public CCFIterator<T> {
  public:
    explicit CCFChainIterator(T* first) : current_(first) {}
    T* Current() const override { return current_; }
    void Next() override {
        if (current_)
            current_ = current_->Next();
    }

  private:
    T* current_;
};

// Up to N objects gathered when the iterator was made, leaving out the absent ones.
template <class T, size_t N> class CCFListOfIterator final : public CCFIterator<T> {
  public:
    explicit CCFListOfIterator(std::span<T* const> objects) {
        for (T* object : objects)
            if (object && count_ < N)
                objects_[count_++] = object;
    }
    T* Current() const override { return index_ < count_ ? objects_[index_] : nullptr; }
    void Next() override {
        if (index_ < count_)
            ++index_;
    }

  private:
    std::array<T*, N> objects_{};
    size_t count_ = 0;
    size_t index_ = 0;
};

// Yields one object once, or nothing when it is null.
template <class T> class CCFOnceIterator final : public CCFIterator<T> {
  public:
    explicit CCFOnceIterator(T* object) : object_(object) {}
    T* Current() const override { return object_; }
    void Next() override { object_ = nullptr; }

  private:
    T* object_;
};
