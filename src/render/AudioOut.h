#pragma once
// Sound output: mirrors the scene's audio sources to OpenAL voices (clip, volume, pitch,
// loop, play, pause, stop). Without a sound device the game runs silent.
#include <memory>
#include <unordered_map>

namespace engine {
class Scene;
class AudioSource;
struct AudioClip;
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
    /// Brings the voices in line with the scene's sources; call once per frame.
    void Sync(engine::Scene& scene);
    /// Number of voices currently sounding (for tests and stats).
    int playingVoices() const;

private:
    struct Voice;
    unsigned BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<const engine::AudioSource*, std::unique_ptr<Voice>> voices_;
    struct Buffer {
        std::weak_ptr<const engine::AudioClip> clip;
        unsigned id = 0;
    };
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
};

}  // namespace render
