#include "render/AudioOut.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Scene.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace render {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// libasound prints every failed probe of a missing card to stderr. It is looked up at run time
// (the library OpenAL loads itself), so the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

AlsaSetHandler AlsaHandlerSetter() {
    static AlsaSetHandler set = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY);
        return lib ? reinterpret_cast<AlsaSetHandler>(dlsym(lib, "snd_lib_error_set_handler")) : nullptr;
    }();
    return set;
}
#endif

// Opens the default device with the probe messages of OpenAL Soft and ALSA held back: a
// missing device is reported once, by the caller.
ALCdevice* OpenDefaultDeviceQuietly() {
    // Read by OpenAL Soft at its first call; a level the user set stays.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const AlsaSetHandler set = AlsaHandlerSetter();
    if (set) set(IgnoreAlsaError);
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (set) set(nullptr);  // back to ALSA's own reporting once the device is chosen
    return dev;
#else
    return alcOpenDevice(nullptr);
#endif
}

}  // namespace

struct AudioOut::Voice {
    ALuint source = 0;
    unsigned playCount = 0;
    const engine::AudioClip* clip = nullptr;
    ~Voice() {
        if (source) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
    }
};

AudioOut::AudioOut() = default;

AudioOut::~AudioOut() {
    voices_.clear();
    for (auto& [_, b] : buffers_) alDeleteBuffers(1, &b.id);
    buffers_.clear();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool AudioOut::Open() {
    if (device_) return true;
    ALCdevice* dev = OpenDefaultDeviceQuietly();
    if (!dev) {
        std::fprintf(stderr, "smashway: no sound device; running silent\n");
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        std::fprintf(stderr, "smashway: the sound device would not start; running silent\n");
        return false;
    }
    device_ = dev;
    context_ = ctx;
    return true;
}

unsigned AudioOut::BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto& b = buffers_[clip.get()];
    if (b.id && b.clip.lock() == clip) return b.id;
    if (b.id) alDeleteBuffers(1, &b.id);
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.f, 1.f) * 32767.f); });
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 std::max(1, clip->sampleRate));
    b.clip = clip;
    b.id = id;
    return id;
}

void AudioOut::Sync(engine::Scene& scene) {
    if (!device_) return;
    std::unordered_set<const engine::AudioSource*> live;
    for (const auto& o : scene.objects()) {
        if (o->destroyPending()) continue;
        auto* src = o->GetComponent<engine::AudioSource>();
        if (!src) continue;
        live.insert(src);
        const bool wanted = src->isPlaying() && src->clip && !src->clip->samples.empty();
        auto it = voices_.find(src);
        if (!wanted) {
            // Stopped or paused: the voice goes; an unpaused source resumes at its time.
            if (it != voices_.end()) voices_.erase(it);
            continue;
        }
        if (it == voices_.end()) {
            auto v = std::make_unique<Voice>();
            alGenSources(1, &v->source);
            v->playCount = src->playCount() - 1;  // start it below
            it = voices_.emplace(src, std::move(v)).first;
        }
        Voice& v = *it->second;
        alSourcef(v.source, AL_GAIN, src->mute ? 0.f : std::clamp(src->volume, 0.f, 1.f));
        alSourcef(v.source, AL_PITCH, std::clamp(src->pitch, 0.5f, 2.f));
        alSourcei(v.source, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);
        if (v.playCount != src->playCount() || v.clip != src->clip.get()) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(src->clip)));
            alSourcef(v.source, AL_SEC_OFFSET, std::max(0.f, src->time()));
            alSourcePlay(v.source);
            v.playCount = src->playCount();
            v.clip = src->clip.get();
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();)
        it = live.count(it->first) ? std::next(it) : voices_.erase(it);
}

int AudioOut::playingVoices() const {
    int n = 0;
    for (const auto& [_, v] : voices_) {
        ALint state = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    }
    return n;
}

}  // namespace render
