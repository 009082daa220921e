#pragma once
// ObjectPool<T>: reusable plain objects kept in two linked lists, free and active; handing an
// item out and taking it back move its list node and allocate nothing. Items enter the pool
// only when it grows (through the creation delegate) and leave only when it shrinks (through
// the disposal delegate). T is a nullable handle to the item (a pointer, a shared pointer or a
// Ref); its default value is "null".
//
// ObjectPoolFF<T> is the same pool for items that carry their own list node
// (IObjectPoolFFItem<T>), so taking one back needs no search.
//
// Freeing an item that is not active in the pool (a double free, another pool's item) is
// ignored with a warning: the counts never drift and no item is handed out twice.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "runtime/pools/LinkedList.h"

namespace VeskaEngine {

template <class T>
class ObjectPool {
public:
    using DInternalAlloc = std::function<T()>;
    using DInternalFree = std::function<void(T)>;
    using Node = LinkedListNode<T>;

    ObjectPool(int size, DInternalAlloc internalAllocFn, DInternalFree internalFreeFn)
        : _internalAlloc(std::move(internalAllocFn)), _internalFree(std::move(internalFreeFn)) {
        EnsureInternalAllocFree();
        SetSize(size);
    }
    virtual ~ObjectPool() {
        _freeList.Clear();
        _activeList.Clear();
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The item free the longest, now active; null (T{}) when none is free.
    T Allocate() {
        Node* node = _freeList.First();
        if (!node)
            return T{};
        _freeList.Remove(*node);
        _activeList.AddLast(*node);
        return node->Value();
    }

    void Free(T obj) {
        if (obj == T{})
            return;
        Node* node = GetActiveListNode(obj);
        if (!node || node->List() != &_activeList) {
            platform::Log::Warning("[ObjectPool] Free: the item is not active in this pool; ignored");
            return;
        }
        FreeNode(*node);
    }

    void FreeOldest(int count) {
        while (count > 0 && !_activeList.Empty()) {
            FreeNode(*_activeList.First());
            --count;
        }
    }

    void FreeSome(const std::function<bool(const T&)>& wantFreePred) {
        if (!wantFreePred)
            return;
        for (Node* node = _activeList.First(); node;) {
            Node* next = node->Next();
            if (wantFreePred(node->Value()))
                FreeNode(*node);
            node = next;
        }
    }

    void FreeAll() {
        while (!_activeList.Empty())
            FreeNode(*_activeList.First());
    }

    int Size() const { return _freeList.Count() + _activeList.Count(); }
    void Size(int newSize) { SetSize(newSize); }
    int FreeCount() const { return _freeList.Count(); }
    int ActiveCount() const { return _activeList.Count(); }
    /// The active items, oldest first; callers only read it.
    const LinkedList<T>& ActiveList() const { return _activeList; }

    /// Visits the active items oldest first; the visitor may free the item it was given (the
    /// successor is read before each visit), but no other item.
    template <class F>
    void ActiveObjects(F&& visit) {
        for (Node* node = _activeList.First(); node;) {
            Node* next = node->Next();
            visit(node->Value());
            node = next;
        }
    }

protected:
    /// The node that carries `obj` inside the pool: a new node owned by the pool.
    virtual Node* InitListNode(T obj) {
        _ownedNodes.push_back(std::make_unique<Node>(std::move(obj)));
        return _ownedNodes.back().get();
    }

    /// The active node carrying `obj` (first equal item from the head), or null.
    virtual Node* GetActiveListNode(const T& obj) {
        for (Node* node = _activeList.First(); node; node = node->Next()) {
            if (node->Value() == obj)
                return node;
        }
        return nullptr;
    }

    LinkedList<T> _freeList;
    LinkedList<T> _activeList;

private:
    void FreeNode(Node& node) {
        _activeList.Remove(node);
        _freeList.AddLast(node);
    }

    void EnsureInternalAllocFree() {
        if (!_internalAlloc)
            _internalAlloc = [] { return T{}; };
        if (!_internalFree)
            _internalFree = [](T) {};
    }

    void SetSize(int newSize) {
        const int size = Size();
        if (newSize > size) {
            InternalAllocateObjects(newSize - size);
        } else if (newSize < size) {
            int owed = size - newSize;
            owed = InternalFreeObjects(_freeList, owed);
            InternalFreeObjects(_activeList, owed);
        }
    }

    void InternalAllocateObjects(int count) {
        for (int i = 0; i < count; ++i) {
            Node* node = InitListNode(_internalAlloc());
            _freeList.AddLast(*node);
        }
    }

    int InternalFreeObjects(LinkedList<T>& list, int count) {
        while (count > 0 && !list.Empty()) {
            Node* node = list.Last();
            _internalFree(node->Value());
            list.Remove(*node);
            ReleaseNode(node);
            --count;
        }
        return count;
    }

    void ReleaseNode(Node* node) {
        for (auto it = _ownedNodes.begin(); it != _ownedNodes.end(); ++it) {
            if (it->get() == node) {
                _ownedNodes.erase(it);
                return;
            }
        }
    }

    DInternalAlloc _internalAlloc;
    DInternalFree _internalFree;
    std::vector<std::unique_ptr<Node>> _ownedNodes;
};

/// An item that carries the node through which an ObjectPoolFF links it.
template <class T>
class IObjectPoolFFItem {
public:
    virtual ~IObjectPoolFFItem() = default;
    virtual LinkedListNode<T>& _pObjectPoolListNode() = 0;
};

/// ObjectPool for items that carry their own node: `Free` is constant time. T is a pointer-like
/// handle to an IObjectPoolFFItem<T>.
template <class T>
class ObjectPoolFF : public ObjectPool<T> {
public:
    using Base = ObjectPool<T>;
    using typename Base::DInternalAlloc;
    using typename Base::DInternalFree;
    using typename Base::Node;

    // The base grows only after construction here, so that the items' own nodes are used.
    ObjectPoolFF(int size, DInternalAlloc internalAllocFn, DInternalFree internalFreeFn)
        : Base(0, std::move(internalAllocFn), std::move(internalFreeFn)) {
        this->Size(size);
    }

protected:
    Node* InitListNode(T obj) override {
        if (obj == T{})
            return Base::InitListNode(std::move(obj));
        return &obj->_pObjectPoolListNode();
    }
    // Returns the item's own node; `Free` then checks that it is in the active list.
    Node* GetActiveListNode(const T& obj) override { return &obj->_pObjectPoolListNode(); }
};

}  // namespace VeskaEngine
