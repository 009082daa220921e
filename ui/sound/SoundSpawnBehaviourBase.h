#pragma once
// Spawn behaviours: what a sound-effect request does when a player of its group may already be
// sounding (start a new player, or modify that one: restart it, raise its volume or pitch).
// The behaviours are registered by name in `_allBehaviours`; a request names the one it uses.
// Registering a name again replaces the earlier behaviour; behaviours live until the process
// ends (a player holds the one it was started with), and a source handed to them is valid for that call only.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/sound/SoundSource.h"

class SoundSpawnBehaviourBase {
public:
    enum class CREATION_BEHAVIOUR { CREATE_NEW = 0, MODIFY_THEN_CREATE_IF_NONE_EXIST = 1, ALWAYS_MODIFY = 2 };

    virtual ~SoundSpawnBehaviourBase() = default;

    virtual std::string _pBehaviourName() const { return "SoundSpawnBehaviourBase"; }
    virtual CREATION_BEHAVIOUR _pCreationBehaviour() const { return CREATION_BEHAVIOUR::CREATE_NEW; }
    /// Whether a modified player is restarted.
    virtual bool _pRetrigger() const { return true; }
    /// After a player starts.
    virtual void OnSoundPlay(platform::SoundSource& source) { (void)source; }
    /// When a sounding player is modified without a restart.
    virtual void OnSoundContinue(platform::SoundSource& source) { (void)source; }

    /// Registers a new instance of this class.
    static void Register();
    /// The behaviour registered under `name`, or null.
    static std::shared_ptr<SoundSpawnBehaviourBase> Find(const std::string& name);

    /// Name to behaviour.
    static std::map<std::string, std::shared_ptr<SoundSpawnBehaviourBase>>& _allBehaviours();

protected:
    static void Store(std::shared_ptr<SoundSpawnBehaviourBase> behaviour);
};

/// Restarts a sounding player of the group, or starts a new one.
class SoundSpawnBehaviourRetrigger : public SoundSpawnBehaviourBase {
public:
    std::string _pBehaviourName() const override { return "SoundSpawnBehaviourRetrigger"; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    bool _pRetrigger() const override { return true; }
    static void Register();
};

/// Raises a sounding player's volume by 0.1, or starts a new one.
class SoundSpawnBehaviourIncreaseExistingVolume : public SoundSpawnBehaviourBase {
public:
    std::string _pBehaviourName() const override { return "SoundSpawnBehaviourIncreaseExistingVolume"; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    bool _pRetrigger() const override { return false; }
    void OnSoundContinue(platform::SoundSource& source) override;
    static void Register();
};

/// Raises a sounding player's pitch by 0.1, or starts a new one.
class SoundSpawnBehaviourIncreasePitch : public SoundSpawnBehaviourBase {
public:
    std::string _pBehaviourName() const override { return "SoundSpawnBehaviourIncreasePitch"; }
    CREATION_BEHAVIOUR _pCreationBehaviour() const override {
        return CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST;
    }
    bool _pRetrigger() const override { return false; }
    void OnSoundContinue(platform::SoundSource& source) override;
    static void Register();
};

/// Registers the four behaviours above, base first.
class SoundSpawnBehaviourRegistrar {
public:
    static void Register();
};
