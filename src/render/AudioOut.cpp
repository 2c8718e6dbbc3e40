#include "render/AudioOut.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Scene.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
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

AudioOut::AudioOut()
    : deviceConnected([this] { return DeviceConnected(); }),
      reopenDevice([this] { return Reopen(); }),
      clock([] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }) {
}

AudioOut::~AudioOut() {
    stop_ = true;
    if (worker_.valid()) worker_.wait();  // at most the clip it is making
    Close();
}

void AudioOut::Close() {
    voices_.clear();
    for (auto& [_, b] : buffers_) alDeleteBuffers(1, &b.id);
    buffers_.clear();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        context_ = nullptr;
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = nullptr;
}

bool AudioOut::OpenQuietly(const char*& why) {
    ALCdevice* dev = OpenDefaultDeviceQuietly();
    if (!dev) {
        why = "no sound device";
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        why = "the sound device would not start";
        return false;
    }
    device_ = dev;
    context_ = ctx;
    return true;
}

bool AudioOut::Open() {
    if (device_) return true;
    const char* why = "";
    if (OpenQuietly(why)) return true;
    std::fprintf(stderr, "smashway: %s; running silent\n", why);
    return false;
}

bool AudioOut::DeviceConnected() const {
#if defined(ALC_CONNECTED)
    auto* dev = static_cast<ALCdevice*>(device_);
    if (!dev) return false;
    if (!alcIsExtensionPresent(dev, "ALC_EXT_disconnect")) return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(dev, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
#else
    return device_ != nullptr;
#endif
}

bool AudioOut::Reopen() {
#if !defined(__EMSCRIPTEN__)
    // (The page's OpenAL has no reopen, and looking it up there would link its whole table.)
    auto* dev = static_cast<ALCdevice*>(device_);
    if (dev && alcIsExtensionPresent(dev, "ALC_SOFT_reopen_device")) {
        // The same device object on the default output: context, buffers and sources stay.
        using ReopenDevice = ALCboolean (*)(ALCdevice*, const ALCchar*, const ALCint*);
        if (auto reopen = reinterpret_cast<ReopenDevice>(alcGetProcAddress(dev, "alcReopenDeviceSOFT")))
            return reopen(dev, nullptr, nullptr) == ALC_TRUE && DeviceConnected();
    }
#endif
    // Older OpenAL: everything of the old device goes, and the default one opens anew.
    Close();
    const char* why = "";
    return OpenQuietly(why) && DeviceConnected();
}

bool AudioOut::DeviceThere() {
    const double now = clock();
    if (everChecked_ && now - checked_ < kDeviceCheckEvery) return !lost_;
    everChecked_ = true;
    checked_ = now;
    if (!lost_) {
        if (deviceConnected()) return true;
        lost_ = true;
        std::fprintf(stderr, "smashway: the sound device is gone; running silent until it is back\n");
        // The sources play on in the scene; their voices start again at their time on return.
        voices_.clear();
        return false;
    }
    if (!reopenDevice()) return false;
    lost_ = false;
    voices_.clear();
    std::fprintf(stderr, "smashway: the sound device is back\n");
    return true;
}

void AudioOut::MakeAhead(std::vector<std::shared_ptr<const engine::AudioClip>> clips) {
#if defined(__EMSCRIPTEN__)
    ahead_.insert(ahead_.end(), clips.begin(), clips.end());
#else
    worker_ = std::async(std::launch::async, [this, before = std::move(worker_), clips = std::move(clips)] {
#if defined(__linux__)
        // Nothing waits for these yet: the start-up's own threads go first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        if (before.valid()) before.wait();
        for (const auto& c : clips)
            if (!stop_ && c) c->pcm16();
    });
#endif
}

bool AudioOut::Made(const engine::AudioClip& clip, std::size_t& work) {
    if (clip.ready()) return true;
    if (clip.length() <= kMakeAtOnceSeconds) {
        clip.pcm16();
        return true;
    }
    if (work == 0) return false;
    work = 0;  // one step of a long clip per Sync
    return clip.MakeSome(kStepWork);
}

unsigned AudioOut::BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto& b = buffers_[clip.get()];
    if (b.id && b.clip.lock() == clip) return b.id;
    if (b.id) alDeleteBuffers(1, &b.id);
    const std::vector<std::int16_t>& pcm = clip->pcm16();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 std::max(1, clip->sampleRate));
    b.clip = clip;
    b.id = id;
    return id;
}

void AudioOut::Sync(engine::Scene& scene) {
    if (!device_ && !lost_) return;
    if (!DeviceThere() || !device_) return;
    std::size_t work = kStepWork;
    std::unordered_set<const engine::AudioSource*> live;
    for (const auto& o : scene.objects()) {
        if (o->destroyPending()) continue;
        auto* src = o->GetComponent<engine::AudioSource>();
        if (!src) continue;
        live.insert(src);
        const bool wanted = src->isPlaying() && src->clip && src->clip->sampleCount() > 0;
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
            if (!Made(*src->clip, work)) {
                alSourceStop(v.source);  // silent until its clip is made
                continue;
            }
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
    // What is left of this frame's step goes to the clips made ahead.
    // A clip made ahead is kept in the 16-bit form the device takes.
    for (const auto& c : ahead_)
        if (work > 0 && !c->ready()) {
            if (c->MakeSome(work)) c->pcm16();
            work = 0;
        }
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
