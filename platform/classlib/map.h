// CMap: the class library's hash map. Keys hash with HashKey<ARG_KEY> into a table of buckets
// (17 unless InitHashTable asks otherwise) and compare with CompareElements. Iteration with
// GetStartPosition/GetNextAssoc visits every entry once, in bucket order.
#pragma once

#include <vector>

#include "platform/classlib/collection_support.h"
#include "platform/classlib/object.h"

// Each bucket heads a singly linked chain of entries allocated one by one. The bucket table stays
// empty until the first insertion or InitHashTable, so the lookup and removal paths test for that
// before indexing it.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
    struct Assoc {
        Assoc* next;
        // The full hash, before the modulus, lets entries change buckets without hashing the key
        // again.
        UINT hash;
        KEY key;
        VALUE value;
    };

  public:
    explicit CMap(INT_PTR block_size = 10) { (void)block_size; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    INT_PTR GetSize() const { return count_; }
    BOOL IsEmpty() const { return count_ == 0; }
    UINT GetHashTableSize() const { return table_size_; }

    // Sets the number of buckets; entries already in the map move to their new buckets.
    void InitHashTable(UINT size, BOOL allocate_now = TRUE) {
        (void)allocate_now;
        // The bucket number is a remainder by the size, which therefore cannot be zero.
        if (size == 0)
            size = 1;
        std::vector<Assoc*> old;
        old.swap(buckets_);
        table_size_ = size;
        buckets_.assign(size, nullptr);
        for (Assoc* chain : old) {
            while (chain) {
                // Read before chain->next is overwritten, or the rest of the old chain would be
                // lost. An entry with hash 20 moves from bucket 3 of 17 to bucket 6 of 7.
                Assoc* next = chain->next;
                Assoc*& head = buckets_[chain->hash % table_size_];
                chain->next = head;
                head = chain;
                chain = next;
            }
        }
    }

    // On a miss, value keeps what the caller had in it.
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        const Assoc* assoc = find(key);
        if (!assoc)
            return FALSE;
        value = assoc->value;
        return TRUE;
    }

    // A missing key is inserted with a default value, so even reading through this operator can
    // grow the map; Lookup does not. The reference stays good when the table is resized, because
    // entries are relinked and not copied.
    VALUE& operator[](ARG_KEY key) {
        if (Assoc* assoc = find(key))
            return assoc->value;
        if (buckets_.empty())
            InitHashTable(table_size_);
        UINT hash = HashKey<ARG_KEY>(key);
        Assoc*& head = buckets_[hash % table_size_];
        // The new entry takes the old head as its next before head is replaced, so it goes in
        // front of the chain.
        head = new Assoc{head, hash, KEY(key), VALUE()};
        ++count_;
        return head->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

    BOOL RemoveKey(ARG_KEY key) {
        if (buckets_.empty())
            return FALSE;
        UINT hash = HashKey<ARG_KEY>(key);
        // link is the address of the pointer that leads to the current entry, so removing the
        // first entry of a bucket works the same as removing a later one.
        for (Assoc** link = &buckets_[hash % table_size_]; *link; link = &(*link)->next) {
            Assoc* assoc = *link;
            if (assoc->hash == hash && CompareElements(&assoc->key, &key)) {
                *link = assoc->next;
                delete assoc;
                --count_;
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll() {
        for (Assoc*& chain : buckets_) {
            while (chain) {
                Assoc* next = chain->next;
                delete chain;
                chain = next;
            }
        }
        // table_size_ is kept, so the next insertion builds a table of the same size.
        buckets_.clear();
        count_ = 0;
    }

    POSITION GetStartPosition() const { return position(first_from(0)); }

    // Fills key and value from the entry at `pos` and moves `pos` to the next entry (null after
    // the last). Removing the entry just returned does not disturb the walk.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        if (!pos)
            handheld::classlib::contract_violation("CMap::GetNextAssoc with a null POSITION");
        const Assoc* assoc = reinterpret_cast<const Assoc*>(pos);
        key = assoc->key;
        value = assoc->value;
        // Follows the chain, then looks for the next bucket in use: after hash 20 in a table of
        // 17, bucket 3, the search resumes at bucket 4. The entry at pos must still exist, and
        // resizing the table during a walk changes the order.
        const Assoc* next = assoc->next ? assoc->next : first_from(assoc->hash % table_size_ + 1);
        pos = position(next);
    }

  private:
    static POSITION position(const Assoc* assoc) {
        return reinterpret_cast<POSITION>(const_cast<Assoc*>(assoc));
    }

    // Null when no later bucket holds an entry, which becomes the null POSITION that ends a walk.
    const Assoc* first_from(size_t bucket) const {
        for (; bucket < buckets_.size(); ++bucket) {
            if (buckets_[bucket])
                return buckets_[bucket];
        }
        return nullptr;
    }

    Assoc* find(ARG_KEY key) const {
        if (buckets_.empty())
            return nullptr;
        UINT hash = HashKey<ARG_KEY>(key);
        for (Assoc* assoc = buckets_[hash % table_size_]; assoc; assoc = assoc->next) {
            // Comparing hashes first avoids most key comparisons within a shared bucket.
            if (assoc->hash == hash && CompareElements(&assoc->key, &key))
                return assoc;
        }
        return nullptr;
    }

    std::vector<Assoc*> buckets_;
    // Equals buckets_.size() whenever the table exists; before that it is the size the first
    // insertion will use.
    UINT table_size_ = 17;
    INT_PTR count_ = 0;
};

// Removing an entry frees neither the key's target nor the value's.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
  public:
    explicit CMapPtrToPtr(INT_PTR block_size = 10) : CMap(block_size) {}
};
