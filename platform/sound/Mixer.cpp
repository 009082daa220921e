/*
 * Keeps exposed parameters, group descriptions and the built groups in step. Content fills the
 * first two through Reflect and OnAfterRead builds groups from them; code uses ExposeParameter and
 * AddGroup, and both routes end in the same checks in BuildGroup. A group stores only its fader's
 * name, and gain looks the value up at each call, so a SetParameter takes effect at the next gain
 * without any notice. A parameter has to be exposed before a group names it as its fader.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}
}  // namespace

float MixerGroup::gain() const {
    const Mixer* mixer = mixer_.Get();
    float gain = 1.0f;
    // Parents always belong to the same mixer and were added before their children, so the
    // walk ends.
    for (const MixerGroup* group = this; group; group = group->parent_.Get()) {
        float decibels = 0.0f;
        // A group without a fader, or whose fader is not found, leaves the product as it is. Music
        // at -6 dB under Master at -20 dB gives about 0.501 * 0.1 = 0.05.
        if (mixer && !group->fader_.empty() && mixer->GetParameter(group->fader_, decibels))
            gain *= std::pow(10.0f, decibels / 20.0f);
    }
    return gain;
}

void Mixer::Parameter::Reflect(TypeBuilder<Parameter>& t) {
    t.Field("name", &Parameter::name, kSerialized | kPublic);
    t.Field("value", &Parameter::value, kSerialized | kPublic);
}

void Mixer::GroupEntry::Reflect(TypeBuilder<GroupEntry>& t) {
    t.Field("name", &GroupEntry::name, kSerialized | kPublic);
    t.Field("parent", &GroupEntry::parent, kSerialized | kPublic);
    t.Field("fader", &GroupEntry::fader, kSerialized | kPublic);
}

void Mixer::Reflect(TypeBuilder<Mixer>& t) {
    t.Field("parameters", &Mixer::parameters_, kSerialized);
    t.Field("groups", &Mixer::groupEntries_, kSerialized);
}

Mixer::~Mixer() = default;

Ref<Mixer> Mixer::Create(std::string name) {
    Ref<Mixer> mixer = DataAsset::Create<Mixer>();
    if (mixer)
        mixer->SetName(std::move(name));
    return mixer;
}

// The pointer goes into the vector, so it must not be kept across a call that adds a parameter.
Mixer::Parameter* Mixer::FindParameter(std::string_view name) {
    for (Parameter& p : parameters_) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

const Mixer::Parameter* Mixer::FindParameter(std::string_view name) const {
    // Casting const away is sound here because the search itself changes nothing; it spares a
    // second copy of the loop.
    return const_cast<Mixer*>(this)->FindParameter(name);
}

bool Mixer::ExposeParameter(std::string name, float decibels) {
    if (name.empty() || FindParameter(name)) {
        Log::Error("Mixer " + Quoted(this->name()) + ": cannot expose a parameter named " + Quoted(name) +
                       (name.empty() ? "" : ", which it exposes already"),
                   this);
        return false;
    }
    parameters_.push_back(Parameter{std::move(name), decibels});
    return true;
}

bool Mixer::SetParameter(std::string_view name, float decibels) {
    Parameter* p = FindParameter(name);
    // A NaN would turn the gain of every group under that fader into NaN. Minus infinity is
    // accepted and gives a gain of 0.
    if (!p || std::isnan(decibels))
        return false;
    p->value = decibels;
    return true;
}

bool Mixer::GetParameter(std::string_view name, float& decibels) const {
    const Parameter* p = FindParameter(name);
    if (!p)
        return false;
    decibels = p->value;
    return true;
}

Ref<MixerGroup> Mixer::AddGroup(std::string name, const Ref<MixerGroup>& parent, std::string fader) {
    // The arguments are moved from here on, so the entry below reads the name and fader back from
    // the built group; that also records an unknown fader as empty.
    Ref<MixerGroup> made = BuildGroup(std::move(name), parent, std::move(fader));
    // Listed like content's groups, so that a copy of the mixer has it too.
    if (made)
        groupEntries_.push_back(GroupEntry{made->name(), parent ? parent->name() : "", made->fader_});
    return made;
}

// Leaves groupEntries_ alone: OnAfterRead calls this while looping over that list, and its entries
// are there already. AddGroup does its own listing.
Ref<MixerGroup> Mixer::BuildGroup(std::string name, const Ref<MixerGroup>& parent, std::string fader) {
    if (name.empty() || FindGroup(name)) {
        Log::Error("Mixer " + Quoted(this->name()) + ": cannot add a group named " + Quoted(name) +
                       (name.empty() ? "" : ", which it holds already"),
                   this);
        return {};
    }
    // Gain looks up the faders of the whole chain in one mixer, so a parent from another would
    // have its fader sought in the wrong place.
    if (parent && parent->mixer_.Get() != this) {
        Log::Error("Mixer " + Quoted(this->name()) + ": the parent of group " + Quoted(name) +
                       " belongs to another mixer",
                   this);
        return {};
    }
    // Not a reason to refuse the group: it is built without a fader and adds no change of its own
    // to the gain.
    if (!fader.empty() && !FindParameter(fader)) {
        Log::Error("Mixer " + Quoted(this->name()) + ": the fader " + Quoted(fader) + " of group " +
                       Quoted(name) + " is not an exposed parameter",
                   this);
        fader.clear();
    }
    auto group = std::make_unique<MixerGroup>();
    group->SetName(std::move(name));
    group->mixer_ = Ref<Mixer>(this);
    group->parent_ = parent;
    group->fader_ = std::move(fader);
    // Taken before the move below, which leaves the local pointer null.
    Ref<MixerGroup> made(group.get());
    groups_.push_back(std::move(group));
    return made;
}

Ref<MixerGroup> Mixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->name() == name)
            return Ref<MixerGroup>(g.get());
    }
    return {};
}

std::vector<Ref<MixerGroup>> Mixer::groups() const {
    std::vector<Ref<MixerGroup>> out;
    out.reserve(groups_.size());
    for (const auto& g : groups_)
        out.emplace_back(g.get());
    return out;
}

Object* Mixer::FindPart(std::string_view name) {
    return FindGroup(name).Get();
}

void Mixer::OnAfterRead() {
    // Content wrote the lists as they stand in the file; a second parameter of one name would
    // never be reached by name, so it is reported and dropped.
    std::vector<Parameter> listed = std::move(parameters_);
    // A moved-from vector has no guaranteed content, so it is emptied before ExposeParameter
    // refills it. The first of two equal names wins: -6 followed by 0 keeps -6.
    parameters_.clear();
    for (Parameter& p : listed)
        ExposeParameter(std::move(p.name), p.value);
    // Groups built by an earlier read keep their identity; the rest are built in file order.
    std::vector<std::string> built;
    // The names are noted before the loop builds anything. Groups from an earlier read are thus
    // passed over silently, while a name listed twice in this read still reaches BuildGroup and is
    // logged.
    for (const auto& g : groups_)
        built.push_back(g->name());
    for (const GroupEntry& entry : groupEntries_) {
        if (std::find(built.begin(), built.end(), entry.name) != built.end())
            continue;
        Ref<MixerGroup> parent;
        if (!entry.parent.empty()) {
            // Searches the groups built so far, including those from earlier turns of this loop,
            // which is why a parent has to come first.
            parent = FindGroup(entry.parent);
            if (!parent) {
                Log::Error("Mixer " + Quoted(name()) + ": group " + Quoted(entry.name) +
                               " names a parent that is not listed before it, " + Quoted(entry.parent) +
                               "; it is placed at the top",
                           this);
            }
        }
        BuildGroup(entry.name, parent, entry.fader);
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::MixerGroup)
KELMO_REGISTER_TYPE(platform::Mixer)
