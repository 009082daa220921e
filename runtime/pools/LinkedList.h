#pragma once
// A doubly linked list whose nodes are made by their owners and only linked here, so that
// moving an item between lists never allocates. A node belongs to at most one list at a time.

#include <cstddef>

#include "platform/core/Assert.h"

namespace VeskaEngine {

template <class T>
class LinkedList;

template <class T>
class LinkedListNode {
public:
    explicit LinkedListNode(T value) : _value(std::move(value)) {}
    LinkedListNode(const LinkedListNode&) = delete;
    LinkedListNode& operator=(const LinkedListNode&) = delete;
    /// A node that dies while linked leaves its list first (an item carrying its own node may be
    /// destroyed while it is still held).
    ~LinkedListNode();

    T& Value() { return _value; }
    const T& Value() const { return _value; }
    LinkedListNode* Next() const { return _next; }
    LinkedListNode* Previous() const { return _prev; }
    /// The list this node is linked into, or null.
    const LinkedList<T>* List() const { return _list; }

private:
    friend class LinkedList<T>;
    T _value;
    LinkedListNode* _next = nullptr;
    LinkedListNode* _prev = nullptr;
    LinkedList<T>* _list = nullptr;
};

template <class T>
class LinkedList {
public:
    using Node = LinkedListNode<T>;

    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    /// Unlinks every node (the nodes' owners keep them).
    ~LinkedList() { Clear(); }

    Node* First() const { return _head; }
    Node* Last() const { return _tail; }
    int Count() const { return _count; }
    bool Empty() const { return _count == 0; }

    void AddLast(Node& node) {
        KELMO_ASSERT(node._list == nullptr);
        node._list = this;
        node._prev = _tail;
        node._next = nullptr;
        if (_tail) {
            _tail->_next = &node;
        } else {
            _head = &node;
        }
        _tail = &node;
        ++_count;
    }

    void Remove(Node& node) {
        KELMO_ASSERT(node._list == this);
        if (node._prev) {
            node._prev->_next = node._next;
        } else {
            _head = node._next;
        }
        if (node._next) {
            node._next->_prev = node._prev;
        } else {
            _tail = node._prev;
        }
        node._prev = node._next = nullptr;
        node._list = nullptr;
        --_count;
    }

    void Clear() {
        while (_head)
            Remove(*_head);
    }

private:
    Node* _head = nullptr;
    Node* _tail = nullptr;
    int _count = 0;
};

template <class T>
LinkedListNode<T>::~LinkedListNode() {
    if (_list)
        _list->Remove(*this);
}

}  // namespace VeskaEngine
