// CList: the class library's doubly linked list, addressed by POSITION values. A position stays
// valid until its element is removed. CPtrList and CStringList are lists of pointers and strings.
#pragma once

#include <utility>

#include "platform/classlib/collection_support.h"
#include "platform/classlib/object.h"

// TYPE is what a node stores and ARG_TYPE is how callers pass it, so the two may differ:
// CStringList stores CString but takes LPCTSTR. Insertions end in link and removals in unlink,
// which keep head_, tail_ and count_ in step.
template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
    // A null prev marks the head and a null next marks the tail. A POSITION is the node's own
    // address, so nodes must not be moved in memory.
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

  public:
    // The block size is how the class library groups its allocations; nodes are allocated one
    // by one here, so it only documents the caller's intent.
    explicit CList(INT_PTR block_size = 10) { (void)block_size; }
    // The list owns its nodes; a memberwise copy would make two lists delete the same ones.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    INT_PTR GetSize() const { return count_; }
    BOOL IsEmpty() const { return count_ == 0; }

    TYPE& GetHead() { return checked(head_, "GetHead of an empty list")->data; }
    const TYPE& GetHead() const { return checked(head_, "GetHead of an empty list")->data; }
    TYPE& GetTail() { return checked(tail_, "GetTail of an empty list")->data; }
    const TYPE& GetTail() const { return checked(tail_, "GetTail of an empty list")->data; }

    TYPE RemoveHead() {
        Node* node = checked(head_, "RemoveHead of an empty list");
        // Taken out before unlink, which deletes the node together with its data.
        TYPE value = std::move(node->data);
        unlink(node);
        return value;
    }
    TYPE RemoveTail() {
        Node* node = checked(tail_, "RemoveTail of an empty list");
        TYPE value = std::move(node->data);
        unlink(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE element) { return position(link(element, nullptr, head_)); }
    POSITION AddTail(ARG_TYPE element) { return position(link(element, tail_, nullptr)); }
    // Counted walks, so that a list may add itself.
    void AddHead(const CList* other) {
        // Starts at the other list's tail so that its order survives: putting [1, 2] before [3]
        // adds 2, then 1, and gives [1, 2, 3].
        Node* n = other->tail_;
        for (INT_PTR left = other->count_; left > 0; --left, n = n->prev)
            AddHead(n->data);
    }
    void AddTail(const CList* other) {
        // When a list appends itself, its old tail already leads on to the new nodes, so waiting
        // for a null next would never end; the count taken at the start does.
        Node* n = other->head_;
        for (INT_PTR left = other->count_; left > 0; --left, n = n->next)
            AddTail(n->data);
    }

    void RemoveAll() {
        // unlink moves head_ to the next node each time, until it becomes null.
        while (head_)
            unlink(head_);
    }

    POSITION GetHeadPosition() const { return position(head_); }
    POSITION GetTailPosition() const { return position(tail_); }

    TYPE& GetNext(POSITION& pos) {
        Node* node = node_at(pos);
        // Advances before the element is returned, so a caller that saved the old position can
        // remove that element and carry on. After the tail pos becomes null, which ends the walk.
        pos = position(node->next);
        return node->data;
    }
    const TYPE& GetNext(POSITION& pos) const {
        Node* node = node_at(pos);
        pos = position(node->next);
        return node->data;
    }
    TYPE& GetPrev(POSITION& pos) {
        Node* node = node_at(pos);
        // The mirror of GetNext: pos becomes null after the head.
        pos = position(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& pos) const {
        Node* node = node_at(pos);
        pos = position(node->prev);
        return node->data;
    }

    TYPE& GetAt(POSITION pos) { return node_at(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return node_at(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE element) { node_at(pos)->data = element; }
    // Every copy of pos is invalid afterwards, while positions of other elements still hold.
    void RemoveAt(POSITION pos) { unlink(node_at(pos)); }

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
        if (!pos)
            return AddHead(element);
        // When this node is the head its prev is null, and link then makes the new node the head.
        Node* at = node_at(pos);
        return position(link(element, at->prev, at));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
        if (!pos)
            return AddTail(element);
        Node* at = node_at(pos);
        return position(link(element, at, at->next));
    }

    // The first element equal to `value` after `start_after` (from the head when null).
    POSITION Find(ARG_TYPE value, POSITION start_after = nullptr) const {
        // Starting after the given element lets a caller pass the last result back in to reach the
        // next match. Starting from the tail finds nothing.
        Node* node = start_after ? node_at(start_after)->next : head_;
        for (; node; node = node->next) {
            if (CompareElements(&node->data, &value))
                return position(node);
        }
        return nullptr;
    }

    // The position of the element at a zero-based index, or null when there is none.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= count_)
            return nullptr;
        // Walks from the head, so the cost grows with the index; index 2 follows next twice.
        Node* node = head_;
        while (index-- > 0)
            node = node->next;
        return position(node);
    }

  private:
    static POSITION position(Node* node) { return reinterpret_cast<POSITION>(node); }
    // Null is the one value checked here, so callers must not pass a position whose element is
    // gone.
    static Node* node_at(POSITION pos) {
        if (!pos)
            handheld::classlib::contract_violation("CList: null POSITION");
        return reinterpret_cast<Node*>(pos);
    }
    static Node* checked(Node* node, const char* what) {
        if (!node)
            handheld::classlib::contract_violation(what);
        return node;
    }

    Node* link(ARG_TYPE element, Node* prev, Node* next) {
        // The new node points at its neighbours first, then they point back at it. A missing
        // neighbour means an end of the list, so head_ or tail_ is set instead; in an empty list
        // both are.
        Node* node = new Node{next, prev, TYPE(element)};
        (prev ? prev->next : head_) = node;
        (next ? next->prev : tail_) = node;
        ++count_;
        return node;
    }

    // Joins the two neighbours, or updates head_ or tail_ where one is missing, and then frees the
    // node. The node must belong to this list, or the wrong count_ and ends would change.
    void unlink(Node* node) {
        (node->prev ? node->prev->next : head_) = node->next;
        (node->next ? node->next->prev : tail_) = node->prev;
        --count_;
        delete node;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    INT_PTR count_ = 0;
};

// Holds bare pointers: removing an element frees the node but not what the pointer refers to.
class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
  public:
    explicit CPtrList(INT_PTR block_size = 10) : CList(block_size) {}
};

// Each node builds its own CString from the text passed in.
class CStringList : public CList<CString, LPCTSTR> {
    DECLARE_DYNAMIC(CStringList)
  public:
    explicit CStringList(INT_PTR block_size = 10) : CList(block_size) {}
};
