#pragma once
// RandomWeightedOnProbability<T>: draws one item from a list of weighted items, an item's
// chance being its weight over the sum of all weights. Entries keep the running total of the
// weights added so far; a draw scales a uniform double in [0, 1) by the total and takes the
// first entry whose running total reaches it (a draw on a boundary goes to the earlier entry).
// Weights are used as given: no normalisation, no validation.
//
// Each picker owns its generator, seeded from the millisecond tick count mixed with a
// per-process sequence number, so pickers made in the same millisecond still draw different
// sequences.

#include <cstdint>
#include <vector>

#include "platform/math/Random.h"

namespace VeskaEngine::detail {
/// The seed of the next picker: the tick count, mixed with how many pickers came before.
std::uint32_t NextWeightedPickerSeed();
}  // namespace VeskaEngine::detail

template <class T>
class RandomWeightedOnProbability {
public:
    struct Entry {
        /// The running total just after this entry was added.
        double _accumulatedWeight = 0.0;
        T _item{};
    };

    RandomWeightedOnProbability() : _rand(VeskaEngine::detail::NextWeightedPickerSeed()) {}

    /// Adds `weight` to the total and appends an entry holding the new total.
    void AddEntry(T item, double weight) {
        _accumulatedWeight += weight;
        _entries.push_back(Entry{_accumulatedWeight, std::move(item)});
    }

    /// Removes every entry whose item equals `item`, taking the removed weights out of the
    /// running totals of the later entries and out of the total, so the remaining items keep
    /// their own weights and their chances.
    void RemoveEntry(const T& item) {
        std::vector<Entry> kept;
        kept.reserve(_entries.size());
        double previous = 0.0;
        double removed = 0.0;
        for (Entry& entry : _entries) {
            const double weight = entry._accumulatedWeight - previous;
            previous = entry._accumulatedWeight;
            if (entry._item == item) {
                removed += weight;
                continue;
            }
            entry._accumulatedWeight -= removed;
            kept.push_back(std::move(entry));
        }
        _entries = std::move(kept);
        _accumulatedWeight = _entries.empty() ? 0.0 : _entries.back()._accumulatedWeight;
    }

    /// A weighted random item; the empty value of T when the picker has no entries. The
    /// generator advances once per call, also when empty.
    T GetRandom() {
        const double r = _rand.NextDouble() * _accumulatedWeight;
        for (const Entry& entry : _entries) {
            if (entry._accumulatedWeight >= r)
                return entry._item;
        }
        return T{};
    }

    /// The entries in the order they were added.
    const std::vector<Entry>& _pEntries() const { return _entries; }
    double accumulatedWeight() const { return _accumulatedWeight; }

private:
    std::vector<Entry> _entries;
    double _accumulatedWeight = 0.0;
    platform::RandomGenerator _rand;
};
