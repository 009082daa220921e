#pragma once
// CollectionExtensions: small generic operations over lists and arrays: random elements (from
// the engine's shared integer random range, max excluded), first and last, search and filter,
// new arrays built from old ones, and growing or shrinking a list to a count with callbacks for
// each added or removed index.
//
// Lists and arrays are std::vector; the read-only forms take anything indexed with size() and
// operator[] (vectors, read-only views). The empty value is the element type's default. A list
// that "may be none" is passed by pointer. Where a loop depends on the count, the count is read
// again on every step, so callbacks may change the list.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/text/NumberText.h"

namespace VeskaEngine::detail {
template <class L>
concept IndexedList = requires(const L& list, std::size_t i) {
    { list.size() } -> std::convertible_to<std::size_t>;
    list[i];
};
template <class L>
using ElementOf = std::remove_cvref_t<decltype(std::declval<const L&>()[std::size_t{0}])>;

template <class F>
bool IsGiven(const F& callable) {
    if constexpr (requires { static_cast<bool>(callable); }) {
        return static_cast<bool>(callable);
    } else {
        return true;
    }
}
}  // namespace VeskaEngine::detail

class CollectionExtensions {
    template <class L>
    using Elem = VeskaEngine::detail::ElementOf<L>;

public:
    using IndexCallback = std::function<void(int index)>;

    CollectionExtensions() = delete;

    /// Element 0, or the empty value.
    template <class T>
    static T First(const std::vector<T>& list) {
        return list.empty() ? T{} : list.front();
    }
    /// The last element, or the empty value.
    template <class T>
    static T Last(const std::vector<T>& list) {
        return list.empty() ? T{} : list.back();
    }

    /// A uniformly random element; the empty value for an empty list.
    template <VeskaEngine::detail::IndexedList L>
    static Elem<L> GetRandom(const L& list) {
        if (list.size() == 0)
            return Elem<L>{};
        return list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
    }

    /// As above; with `doRemove` the chosen element is also removed from the list.
    template <class T, std::same_as<bool> B>
    static T GetRandom(std::vector<T>& list, B doRemove) {
        if (list.empty())
            return T{};
        const int index = platform::Random::Range(0, static_cast<int>(list.size()));
        T chosen = list[static_cast<std::size_t>(index)];
        if (doRemove)
            list.erase(list.begin() + index);
        return chosen;
    }

    /// A random element among those the predicate accepts (any element without one).
    template <VeskaEngine::detail::IndexedList L, class P>
    requires std::predicate < const P&, const Elem<L>
    & > static Elem<L> GetRandom(const L& list, const P& predicate) {
        return GetRandom(FindAll(list, predicate));
    }

    /// A random element at any position but that of the first occurrence of `excluding` (other
    /// occurrences can still come). A list holding only `excluding`, or nothing, gives the
    /// empty value.
    template <VeskaEngine::detail::IndexedList L>
    static Elem<L> GetRandom(const L& list, const std::type_identity_t<Elem<L>>& excluding) {
        const int i = IndexOf(list, excluding);
        if (i == -1)
            return GetRandom(list);
        const int n = static_cast<int>(list.size());
        if (n == 1)
            return Elem<L>{};
        const int a = platform::Random::Range(0, n - 1);
        return list[static_cast<std::size_t>((i + a + 1) % n)];
    }

    /// Index of the first element equal to `item`, or −1.
    template <VeskaEngine::detail::IndexedList L>
    static int IndexOf(const L& list, const std::type_identity_t<Elem<L>>& item) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item)
                return static_cast<int>(i);
        }
        return -1;
    }
    template <VeskaEngine::detail::IndexedList L>
    static bool Contains(const L& list, const std::type_identity_t<Elem<L>>& item) {
        return IndexOf(list, item) != -1;
    }

    /// A new list of the elements the predicate accepts, in order; every element without one.
    template <VeskaEngine::detail::IndexedList L, class P>
    static std::vector<Elem<L>> FindAll(const L& list, const P& predicate) {
        std::vector<Elem<L>> found;
        const bool hasPredicate = VeskaEngine::detail::IsGiven(predicate);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!hasPredicate || predicate(list[i]))
                found.push_back(list[i]);
        }
        return found;
    }

    /// Calls `action` on each element in index order; nothing without an action.
    template <VeskaEngine::detail::IndexedList L, class A>
    static void ForEach(L& list, const A& action) {
        if (!VeskaEngine::detail::IsGiven(action))
            return;
        for (std::size_t i = 0; i < list.size(); ++i)
            action(list[i]);
    }

    /// A new array one longer: the old elements, then `item`.
    template <class T>
    static std::vector<T> Push(const std::vector<T>& array, const std::type_identity_t<T>& item) {
        std::vector<T> result(array);
        result.push_back(item);
        return result;
    }
    /// A new array: the list's elements, then those of `others`.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& list, const std::vector<T>& others) {
        return Concat(list, others);
    }
    template <class T>
    static std::vector<T> Concat(const std::vector<T>& list, const std::vector<T>& other) {
        std::vector<T> result;
        result.reserve(list.size() + other.size());
        result.insert(result.end(), list.begin(), list.end());
        result.insert(result.end(), other.begin(), other.end());
        return result;
    }

    /// For each element of `items` in order, removes its first occurrence from the list.
    template <class T>
    static void Remove(std::vector<T>& list, const std::vector<T>& items) {
        const std::vector<T> toRemove(items);  // `items` may be the list itself
        for (const T& item : toRemove) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (*it == item) {
                    list.erase(it);
                    break;
                }
            }
        }
    }

    /// Clears the list when there is one and it is not empty.
    template <class T>
    static void SafeClear(std::vector<T>* list) {
        if (list && !list->empty())
            list->clear();
    }

    /// Makes the array `length` long: kept elements stay in order, new slots get `value`. An
    /// absent array is created filled with `value`, or, without `instantiateIfNull`, left
    /// absent after logging the error "array is null". A negative length throws
    /// platform::ArgumentOutOfRangeError ("length").
    template <class T>
    static void SetLength(std::optional<std::vector<T>>& array, int length,
                          const std::type_identity_t<T>& value = T{}, bool instantiateIfNull = true) {
        if (array) {
            SetLength(*array, length, value);
            return;
        }
        if (!instantiateIfNull) {
            platform::Log::Error("array is null");
            return;
        }
        if (length < 0)
            throw platform::ArgumentOutOfRangeError("length");
        array.emplace(static_cast<std::size_t>(length), value);
    }
    template <class T>
    static void SetLength(std::vector<T>& array, int length, const std::type_identity_t<T>& value = T{}) {
        if (length < 0)
            throw platform::ArgumentOutOfRangeError("length");
        if (array.size() == static_cast<std::size_t>(length))
            return;
        array.resize(static_cast<std::size_t>(length), value);
    }

    /// Makes `toList` equal to `thisList` (overwriting by index, appending the rest, dropping
    /// its surplus from the end); nothing when `toList` is none.
    template <class T>
    static void CloneTo(const std::vector<T>& thisList, std::vector<T>* toList) {
        if (!toList || toList == &thisList)
            return;
        const std::size_t m = std::min(thisList.size(), toList->size());
        for (std::size_t i = 0; i < m; ++i)
            (*toList)[i] = thisList[i];
        for (std::size_t i = m; i < thisList.size(); ++i)
            toList->push_back(thisList[i]);
        while (toList->size() > thisList.size())
            toList->pop_back();
    }

    /// Appends `value` until the list holds `countAtLeast` elements, calling `onPreAdd` with
    /// the index about to be filled and `onAdded` with the index just filled. No list throws
    /// platform::ArgumentNullError ("list is null").
    template <class T>
    static void SetCountAtLeast(std::vector<T>* list, int countAtLeast,
                                const std::type_identity_t<T>& value = T{},
                                const IndexCallback& onPreAdd = {}, const IndexCallback& onAdded = {}) {
        RequireList(list);
        while (Count(*list) < countAtLeast) {
            if (onPreAdd)
                onPreAdd(Count(*list));
            list->push_back(value);
            if (onAdded)
                onAdded(Count(*list) - 1);
        }
    }

    /// Removes the last element until the list holds at most `countAtMost`, calling
    /// `onPreRemove` with the index about to go and `onRemoved` with the index that went. No
    /// list throws ArgumentNullError; a negative count throws ArgumentOutOfRangeError naming
    /// "countAtMost" before the list is touched.
    template <class T>
    static void SetCountAtMost(std::vector<T>* list, int countAtMost, const IndexCallback& onPreRemove = {},
                               const IndexCallback& onRemoved = {}) {
        RequireList(list);
        RequireNonNegative(countAtMost, "countAtMost");
        while (Count(*list) > countAtMost) {
            if (onPreRemove)
                onPreRemove(Count(*list) - 1);
            list->pop_back();
            if (onRemoved)
                onRemoved(Count(*list));
        }
    }

    /// SetCountAtLeast, then SetCountAtMost; a negative count throws naming "count".
    template <class T>
    static void SetCount(std::vector<T>* list, int count, const std::type_identity_t<T>& defaultValue = T{},
                         const IndexCallback& onPreAdd = {}, const IndexCallback& onAdded = {},
                         const IndexCallback& onPreRemove = {}, const IndexCallback& onRemoved = {}) {
        RequireList(list);
        RequireNonNegative(count, "count");
        SetCountAtLeast(list, count, defaultValue, onPreAdd, onAdded);
        SetCountAtMost(list, count, onPreRemove, onRemoved);
    }

private:
    template <class T>
    static int Count(const std::vector<T>& list) {
        return static_cast<int>(list.size());
    }
    static void RequireList(const void* list) {
        if (!list)
            throw platform::ArgumentNullError("", "list is null");
    }
    static void RequireNonNegative(int value, const char* paramName) {
        if (value < 0) {
            throw platform::ArgumentOutOfRangeError(
                paramName, "expected non-negative value\nActual value was " + platform::ToText(value) + ".");
        }
    }
};
