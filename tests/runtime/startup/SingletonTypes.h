#pragma once
// Singleton types for the singleton tests; the lifecycle fixture package names some of them.

#include <string>

#include "platform/reflect/Reflection.h"
#include "runtime/startup/VeskaDataAssetSingleton.h"
#include "runtime/startup/VeskaMonoSingleton.h"

namespace kelmo::test {

/// Counts its initialisations; nothing names it in content.
class PlainSingleton : public VeskaMonoSingleton<PlainSingleton> {
    KELMO_OBJECT(PlainSingleton, VeskaMonoSingleton<PlainSingleton>, "Tests.PlainSingleton")
public:
    static inline int initialisations = 0;
    int wakes = 0;

protected:
    void OnInitialise() override { ++initialisations; }
    void OnWake() override {
        VeskaMonoSingleton::OnWake();
        ++wakes;
    }
};

/// Stored as the template resource "TemplatedSingleton".
class TemplatedSingleton : public VeskaMonoSingleton<TemplatedSingleton> {
    KELMO_OBJECT(TemplatedSingleton, VeskaMonoSingleton<TemplatedSingleton>, "Tests.TemplatedSingleton")
public:
    std::string _label;
    static inline int initialisations = 0;
    static void Reflect(platform::TypeBuilder<TemplatedSingleton>& t) {
        t.Field("_label", &TemplatedSingleton::_label, platform::kSerialized);
    }

protected:
    void OnInitialise() override { ++initialisations; }
};

/// Its conflict hook lets newcomers stay when `letNewcomerStay` is set, and records whom it saw.
class ConflictSingleton : public VeskaMonoSingleton<ConflictSingleton> {
    KELMO_OBJECT(ConflictSingleton, VeskaMonoSingleton<ConflictSingleton>, "Tests.ConflictSingleton")
public:
    static inline bool letNewcomerStay = false;
    platform::Ref<ConflictSingleton> seenNewcomer;

protected:
    bool OnResolveSingletonConflict(const platform::Ref<ConflictSingleton>& newInstance) override {
        seenNewcomer = newInstance;
        return letNewcomerStay;
    }
};

class ResourceDataSingleton : public VeskaDataAssetSingleton<ResourceDataSingleton> {
    KELMO_OBJECT(ResourceDataSingleton, VeskaDataAssetSingleton<ResourceDataSingleton>,
                 "Tests.ResourceDataSingleton")
public:
    int _value = 0;
    int initialisations = 0;
    static void Reflect(platform::TypeBuilder<ResourceDataSingleton>& t) {
        t.Field("_value", &ResourceDataSingleton::_value, platform::kSerialized);
    }

protected:
    void Initialise() override { ++initialisations; }
};

/// Found only through a VeskaDataAssetReference list, or made in memory.
class ListedDataSingleton : public VeskaDataAssetSingleton<ListedDataSingleton> {
    KELMO_OBJECT(ListedDataSingleton, VeskaDataAssetSingleton<ListedDataSingleton>, "Tests.ListedDataSingleton")
public:
    int _value = 0;
    int initialisations = 0;
    static void Reflect(platform::TypeBuilder<ListedDataSingleton>& t) {
        t.Field("_value", &ListedDataSingleton::_value, platform::kSerialized);
    }

protected:
    void Initialise() override { ++initialisations; }
};

}  // namespace kelmo::test
