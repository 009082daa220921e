#pragma once
// Mixer: a designer-made mixing desk. It exposes named parameters in decibels, which code sets
// and reads by name, and it holds a tree of groups: sound sources output to a group, and each
// group's level is its fader parameter's decibels (no fader: 0 dB) on top of its parent's.
//
// In the app package it is a data asset,
//   {"type": "platform.Mixer", "fields": {
//      "parameters": [{"name": "MasterVolume", "value": 0}, {"name": "MusicVolume", "value": -6}],
//      "groups": [{"name": "Master", "fader": "MasterVolume"},
//                 {"name": "Music", "parent": "Master", "fader": "MusicVolume"}]}}
// and content refers to one of its groups by the mixer's path and the group's name:
//   {"asset": "data/MainMixer", "part": "Music"}.
// A group's parent must be listed before it; a group naming a parent that is not (or a fader
// that is not an exposed parameter) is logged as an error and placed at the top (without a
// fader). Names are unique: a second parameter or group of one name is logged and left out.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class Mixer;

/// One group of a mixer; the mixer owns it (its refs read empty once the mixer is gone).
class MixerGroup final : public Object {
    KELMO_OBJECT(MixerGroup, Object, "platform.MixerGroup")
public:
    MixerGroup() = default;

    Ref<Mixer> mixer() const { return mixer_; }
    /// Empty for a group at the top.
    Ref<MixerGroup> parent() const { return parent_; }
    /// The exposed parameter that is this group's fader; empty when it has none.
    const std::string& faderParameter() const { return fader_; }

    /// The linear gain of this group and every group above it: the product of 10^(dB / 20)
    /// over their faders (1 when none has a fader).
    float gain() const;

private:
    friend class Mixer;
    Ref<Mixer> mixer_;
    Ref<MixerGroup> parent_;
    std::string fader_;
};

class Mixer final : public DataAsset {
    KELMO_OBJECT(Mixer, DataAsset, "platform.Mixer")
public:
    /// An exposed parameter as content lists it: its name and its starting value in decibels.
    struct Parameter {
        KELMO_RECORD(Parameter, "platform.Mixer.Parameter")
    public:
        std::string name;
        float value = 0.0f;
        static void Reflect(TypeBuilder<Parameter>& t);
    };
    /// A group as content lists it.
    struct GroupEntry {
        KELMO_RECORD(GroupEntry, "platform.Mixer.GroupEntry")
    public:
        std::string name;
        /// The parent group's name; empty at the top.
        std::string parent;
        /// The fader parameter's name; empty for none.
        std::string fader;
        static void Reflect(TypeBuilder<GroupEntry>& t);
    };

    Mixer() = default;
    ~Mixer() override;

    /// A new, empty mixer owned by the engine.
    static Ref<Mixer> Create(std::string name = "");

    /// Adds an exposed parameter at `decibels`; false (logged) when the name is empty or taken.
    bool ExposeParameter(std::string name, float decibels);
    /// Sets an exposed parameter; false when the mixer exposes none of that name (or the value
    /// is not a number), and nothing changes.
    bool SetParameter(std::string_view name, float decibels);
    /// Reads an exposed parameter into `decibels`; false (and `decibels` untouched) when the
    /// mixer exposes none of that name.
    bool GetParameter(std::string_view name, float& decibels) const;
    /// The exposed parameters in the order they were listed.
    const std::vector<Parameter>& parameters() const { return parameters_; }

    /// Adds a group under `parent` (a group of this mixer, or empty for the top) with `fader`
    /// (an exposed parameter, or empty). Empty (logged) when the name is empty or taken, or the
    /// parent belongs to another mixer; an unknown fader is logged and left out.
    Ref<MixerGroup> AddGroup(std::string name, const Ref<MixerGroup>& parent = {}, std::string fader = "");
    /// The group of that name, or empty.
    Ref<MixerGroup> FindGroup(std::string_view name) const;
    /// The groups in the order they were added.
    std::vector<Ref<MixerGroup>> groups() const;

    /// Content's `"part"` references name groups.
    Object* FindPart(std::string_view name) override;

    static void Reflect(TypeBuilder<Mixer>& t);

protected:
    void OnAfterRead() override;

private:
    Ref<MixerGroup> BuildGroup(std::string name, const Ref<MixerGroup>& parent, std::string fader);
    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<Parameter> parameters_;
    std::vector<GroupEntry> groupEntries_;
    std::vector<std::unique_ptr<MixerGroup>> groups_;
};

}  // namespace platform
