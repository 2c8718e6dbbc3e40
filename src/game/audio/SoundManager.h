#pragma once
// The pool of effect sources. Grows by one whenever every source is busy; never shrinks. The
// template keeps spares made ahead (PrefabRegistry::KeepSpares, made again at every level
// build), so a run frame whose sounds overlap more than ever before builds nothing.
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/audio/AudioSourceObject.h"

namespace game {

class SoundEvent;

class SoundManager : public engine::Component {
public:
    int deffaultAudioSourcesCount = 10;
    SoundEvent* soundEventSO = nullptr;            // authored
    engine::Ref<engine::AudioSource> audioSource;  // own source, taken when created
    std::string audioSourcePrefab;                 // authored template of one pooled source
    std::vector<engine::Ref<AudioSourceObject>> audioSourceObjects;
    engine::Ref<engine::GameObject> audioParent;  // authored parent of the pool
    /// Chooses clip variants; the composer seeds it from the run's seed.
    engine::Random random{0x50554e44ULL};

    /// Sources of the template kept made ahead for the pool's growth.
    int spareSources = 2;

    void Awake() override;
    void OnEnable() override;

    /// The first free pooled source, making one more when all are busy (null only when the
    /// template cannot be built).
    AudioSourceObject* GetFreeAudioSource();
    /// Stops every pooled source.
    void StopAllSound();
    /// Holds every pooled source that plays now; sounds played later are not held.
    void PauseAllSound();
    /// Lets every held source go on where it stood.
    void UnPauseAllSound();

private:
    AudioSourceObject* AddSource();
};

}  // namespace game
