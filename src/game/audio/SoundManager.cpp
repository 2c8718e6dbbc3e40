#include "game/audio/SoundManager.h"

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
}

AudioSourceObject* SoundManager::AddSource() {
    engine::Transform* parent = audioParent ? &audioParent->transform() : &transform();
    engine::GameObject* go = scene().prefabs().Instantiate(audioSourcePrefab, parent);
    if (!go) return nullptr;
    auto* source = go->GetComponent<AudioSourceObject>();
    if (!source) return nullptr;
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

}  // namespace game
