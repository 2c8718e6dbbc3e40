/*
 * Keeps a growing list of effect sources and lends out the first one that is not busy. Awake
 * registers the manager with the shared sound asset, and OnEnable then fills the pool through
 * AddSource, the same path later growth takes. Stop, pause and resume walk the whole list and skip
 * references whose object is gone.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/audio/SoundEvent.h"

namespace game {

void SoundManager::Awake() {
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (soundEventSO) soundEventSO->SetManager(this);
}

void SoundManager::OnEnable() {
    for (int i = 0; i < deffaultAudioSourcesCount; ++i) AddSource();
    engine::Transform* parent = audioParent ? &audioParent->transform() : &transform();
    // The clamp matters because a negative count cast to size_t would become enormous. With the
    // defaults, 10 sources are pooled, 2 spares are kept and the list has room for 12.
    scene().prefabs().KeepSpares(audioSourcePrefab, static_cast<std::size_t>(std::max(0, spareSources)), parent);
    // Taking every spare then needs no more room.
    audioSourceObjects.reserve(audioSourceObjects.size() + static_cast<std::size_t>(std::max(0, spareSources)));
}

AudioSourceObject* SoundManager::AddSource() {
    engine::Transform* parent = audioParent ? &audioParent->transform() : &transform();
    engine::GameObject* go = scene().prefabs().Instantiate(audioSourcePrefab, parent);
    if (!go) return nullptr;
    auto* source = go->GetComponent<AudioSourceObject>();
    if (!source) return nullptr;
    // A spare's handles were ended when it was parked: its own source is taken again.
    source->audioSource = go->GetComponent<engine::AudioSource>();
    // All sources share this one generator, so the order of playbacks decides which numbers each
    // draws.
    source->random = &random;
    audioSourceObjects.emplace_back(source);
    return source;
}

AudioSourceObject* SoundManager::GetFreeAudioSource() {
    for (const auto& ref : audioSourceObjects)
        if (AudioSourceObject* s = ref.Get(); s && !s->isBusy) return s;
    return AddSource();
}

void SoundManager::StopAllSound() {
    for (const auto& ref : audioSourceObjects)
        if (AudioSourceObject* s = ref.Get()) s->StopSound();
}

void SoundManager::PauseAllSound() {
    for (const auto& ref : audioSourceObjects)
        if (AudioSourceObject* s = ref.Get()) s->PauseSound();
}

void SoundManager::UnPauseAllSound() {
    for (const auto& ref : audioSourceObjects)
        if (AudioSourceObject* s = ref.Get()) s->UnPauseSound();
}

}  // namespace game
