#pragma once
// Sound output: mirrors the scene's audio sources to OpenAL voices (clip, volume, pitch,
// loop, play, pause, stop). Without a sound device the game runs silent. Clips whose samples
// are made on demand are made before their voice starts: a short one at once, a long one (the
// music) a step per frame or on the worker of MakeAhead, its voice joining the source at the
// source's time once it is made.
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Scene;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace render {

class AudioOut {
public:
    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    /// Opens the default device; false (and one line on stderr) when there is none.
    bool Open();
    bool open() const { return device_ != nullptr; }
    /// The device went away (unplugged, its server stopped): the game plays on silent, and
    /// Sync asks once every kDeviceCheckEvery seconds whether it is there again.
    bool lost() const { return lost_; }
    static constexpr double kDeviceCheckEvery = 1.0;
    /// Whether the open device is still there (ALC_EXT_disconnect; true where OpenAL cannot
    /// tell). A test answers in its place.
    std::function<bool()> deviceConnected;
    /// Brings a lost device back: ALC_SOFT_reopen_device where OpenAL has it, else the default
    /// device opened anew. True once it is there. A test answers in its place.
    std::function<bool()> reopenDevice;
    /// Seconds of a steady clock, pacing those checks; a test answers in its place.
    std::function<double()> clock;
    /// Brings the voices in line with the scene's sources; call once per frame.
    void Sync(engine::Scene& scene);
    /// Number of voices currently sounding (for tests and stats).
    int playingVoices() const;
    /// Clips to make before they are first heard, in this order (after those given before):
    /// on a worker thread from now on, or where there are no threads (the page) a step in
    /// each Sync after the clips that are already wanted. Needs no device.
    void MakeAhead(std::vector<std::shared_ptr<const engine::AudioClip>> clips);
    /// A clip of at most this many seconds is made at once when first wanted.
    static constexpr float kMakeAtOnceSeconds = 3.f;
    /// Samples' worth of making a long clip in one Sync.
    static constexpr std::size_t kStepWork = 40000;

private:
    struct Voice;
    /// Opens the default device and its context; why it could not in why.
    bool OpenQuietly(const char*& why);
    /// Lets go of voices, buffers, context and device.
    void Close();
    bool DeviceConnected() const;
    bool Reopen();
    /// Notices a loss or a return at the checks' pace; false while the device is lost.
    bool DeviceThere();
    unsigned BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
    /// Whether the clip's samples are made, after making them (short) or a step of them (long).
    bool Made(const engine::AudioClip& clip, std::size_t& work);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<const engine::AudioSource*, std::unique_ptr<Voice>> voices_;
    struct Buffer {
        std::weak_ptr<const engine::AudioClip> clip;
        unsigned id = 0;
    };
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
    std::vector<std::shared_ptr<const engine::AudioClip>> ahead_;  // made in Sync (no worker)
    std::future<void> worker_;
    std::atomic<bool> stop_{false};
    bool lost_ = false;
    double checked_ = 0.0;
    bool everChecked_ = false;
};

}  // namespace render
