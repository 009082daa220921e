#pragma once
// VeskaEngine::ReadOnlyListWrapper<ElementT>: a read-only view over a list, or over whatever
// list a function yields (asked anew on every access, so the view follows the list the function
// returns at that moment). Reads are forwarded; every change throws platform::NotSupportedError.
// The view owns nothing: the wrapped list must outlive it. A view over no list (or a function
// that yields none) reads as an empty list.
//
// ReadOnlyListExtensions: for-each and filtering over read-only lists.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/CollectionExtensions.h"
#include "platform/core/Errors.h"

namespace VeskaEngine {

template <class ElementT>
class ReadOnlyListWrapperBase {
public:
    using List = std::vector<ElementT>;
    using ListFunction = std::function<List*()>;

    virtual ~ReadOnlyListWrapperBase() = default;

protected:
    explicit ReadOnlyListWrapperBase(List* wrappedList) : _wrappedList(wrappedList) {}
    explicit ReadOnlyListWrapperBase(ListFunction getWrappedList)
        : _getWrappedList(std::move(getWrappedList)) {}

    /// The list itself if one was given, else what the function yields now, else none.
    List* _pWrappedList() const {
        if (_wrappedList)
            return _wrappedList;
        if (_getWrappedList)
            return _getWrappedList();
        return nullptr;
    }

    List* _wrappedList = nullptr;
    ListFunction _getWrappedList;
};

template <class ElementT>
class ReadOnlyListWrapper : public ReadOnlyListWrapperBase<ElementT> {
    using Base = ReadOnlyListWrapperBase<ElementT>;

public:
    using typename Base::List;
    using typename Base::ListFunction;
    using value_type = ElementT;
    using const_iterator = typename List::const_iterator;

    explicit ReadOnlyListWrapper(List* list) : Base(list) {}
    explicit ReadOnlyListWrapper(ListFunction getList) : Base(std::move(getList)) {}

    /// The element at `index`; outside the list throws platform::IndexOutOfRangeError.
    const ElementT& operator[](std::size_t index) const {
        const List& list = Read();
        if (index >= list.size())
            throw platform::IndexOutOfRangeError("Index was outside the bounds of the list.");
        return list[index];
    }
    int Count() const { return static_cast<int>(Read().size()); }
    std::size_t size() const { return Read().size(); }
    bool Contains(const ElementT& item) const { return IndexOf(item) != -1; }
    int IndexOf(const ElementT& item) const {
        const List& list = Read();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item)
                return static_cast<int>(i);
        }
        return -1;
    }
    /// Copies the elements into `array` from `arrayIndex` on; throws when they do not fit.
    void CopyTo(std::vector<ElementT>& array, int arrayIndex) const {
        const List& list = Read();
        if (arrayIndex < 0)
            throw platform::ArgumentOutOfRangeError("arrayIndex");
        if (static_cast<std::size_t>(arrayIndex) + list.size() > array.size()) {
            throw platform::ArgumentError("Destination array was not long enough.");
        }
        std::copy(list.begin(), list.end(), array.begin() + arrayIndex);
    }
    const_iterator begin() const { return Read().begin(); }
    const_iterator end() const { return Read().end(); }
    bool IsReadOnly() const { return true; }

    [[noreturn]] void Set(std::size_t, const ElementT&) { Refuse("Cannot set item in readonly list"); }
    [[noreturn]] void Add(const ElementT&) { Refuse("Cannot add item in readonly list"); }
    [[noreturn]] void Clear() { Refuse("Cannot clear items in readonly list"); }
    [[noreturn]] void Insert(std::size_t, const ElementT&) { Refuse("Cannot insert item in readonly list"); }
    [[noreturn]] bool Remove(const ElementT&) { Refuse("Cannot remove item in readonly list"); }
    [[noreturn]] void RemoveAt(std::size_t) { Refuse("Cannot remove item in readonly list"); }

private:
    const List& Read() const {
        static const List empty;
        const List* list = this->_pWrappedList();
        return list ? *list : empty;
    }
    [[noreturn]] static void Refuse(const char* message) { throw platform::NotSupportedError(message); }
};

class ReadOnlyListExtensions {
public:
    ReadOnlyListExtensions() = delete;

    /// Calls `action` on each element in index order; nothing without an action.
    template <class L, class A>
    static void ForEach(const L& list, const A& action) {
        CollectionExtensions::ForEach(list, action);
    }

    /// A new list of the elements the predicate accepts, in order; every element without one.
    template <class L, class P>
    static auto FindAll(const L& list, const P& predicate) {
        return CollectionExtensions::FindAll(list, predicate);
    }
};

}  // namespace VeskaEngine
