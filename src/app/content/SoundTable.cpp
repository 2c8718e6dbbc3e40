/*
 * Builds the game's sounds as short recipes and groups them into rows of type, volume and clip
 * variants. Each recipe function fills a SampleBuffer with tones and noise, finishes it and
 * returns a clip, so building the table records steps and leaves the sample work for later. Finish
 * comes last in each recipe and sets the peak, which means the amp values fix only the balance
 * between the layers of one sound. Build collects the rows, and SoundTable keeps the result for
 * the whole process.
 */
#include "app/content/SoundTable.h"

#include <functional>
#include <string>

#include "app/content/SoundSynth.h"

namespace app::content {

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;
using game::SoundType;

// Rising major arpeggio with a soft organ tone: the start of a run.
Clip StartGame(const std::string& name, float root) {
    // Long enough for the last tone, which starts at 0.28 s and lasts 0.34 s. What runs past the
    // end of a buffer is cut off, so start times and lengths have to be changed together with this
    // value.
    SampleBuffer b(0.62f, 11);
    // Semitones above the root: 60 gives 60, 64, 67 and 72.
    const float steps[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
        b.Add(Tone{.start = 0.07f * i,
                   .length = 0.34f,
                   .freq = Midi(root + steps[i]),
                   .amp = 0.45f,
                   .wave = Wave::Organ,
                   .attack = 0.006f,
                   .release = 0.12f,
                   .decay = 3.f});
    // An octave and a fifth above the root (60 gives 79), entering where a fifth arpeggio note
    // would fall, at 4 * 0.07 s.
    b.Add(Tone{.start = 0.28f,
               .length = 0.34f,
               .freq = Midi(root + 19),
               .amp = 0.2f,
               .wave = Wave::Sine,
               .release = 0.2f,
               .decay = 4.f});
    b.Finish(0.75f);
    return b.ToClip(name);
}

// Upward glide with a sparkle on top: an upgrade bought.
Clip UpdateBoosts() {
    SampleBuffer b(0.45f, 12);
    // The glide spans twelve semitones, so the pitch exactly doubles, from about 392 to 784 Hz.
    b.Add(Tone{
        .length = 0.3f, .freq = Midi(67), .freqEnd = Midi(79), .amp = 0.5f, .wave = Wave::Triangle, .release = 0.08f});
    // The two sparkle notes enter before the glide ends at 0.3 s, so the layers overlap without a
    // gap.
    b.Add(Tone{.start = 0.22f, .length = 0.22f, .freq = Midi(88), .amp = 0.25f, .release = 0.15f, .decay = 8.f});
    b.Add(Tone{.start = 0.28f, .length = 0.17f, .freq = Midi(91), .amp = 0.2f, .release = 0.12f, .decay = 9.f});
    b.Finish(0.7f);
    return b.ToClip("boosts");
}

// Low thud: a falling sine and a burst of dark noise.
Clip Thud(const std::string& name, float freq, float length, std::uint64_t seed) {
    // The buffer is as long as the tone, and the noise stops at 60 percent of it, leaving the low
    // tone alone at the end. A freq of 150 falls to 60 Hz.
    SampleBuffer b(length, seed);
    b.Add(Tone{.length = length,
               .freq = freq,
               .freqEnd = freq * 0.4f,
               .amp = 0.9f,
               .attack = 0.002f,
               .release = 0.05f,
               .decay = 14.f});
    b.Add(Noise{.length = length * 0.6f, .amp = 0.6f, .cutoff = 1800, .cutoffEnd = 300, .decay = 20.f});
    b.Finish(0.85f);
    return b.ToClip(name);
}

// Crunch: bright noise falling darker with a few grains after it.
Clip Crunch(const std::string& name, float length, std::uint64_t seed, int grains) {
    SampleBuffer b(length, seed);
    b.Add(Noise{.length = length * 0.7f, .amp = 0.8f, .cutoff = 5000, .cutoffEnd = 600, .decay = 9.f});
    b.Add(Tone{.length = 0.18f, .freq = 110, .freqEnd = 55, .amp = 0.7f, .decay = 16.f});
    // A generator of its own for the grains, separate from the buffer's noise source, which does
    // not run until the samples are made. The same seed therefore places the same grains each
    // time.
    engine::Random r(seed * 31 + 7);
    for (int i = 0; i < grains; ++i) {
        // The latest grain starts at 80 percent of the length and lasts 0.05 s, so it fits whole
        // when length is at least 0.25: at 0.4 it ends by 0.37 s. The draws run in the order
        // start, amp, cutoff, and swapping them would change the clips.
        const float at = r.Range(0.05f, length * 0.8f);
        b.Add(Noise{.start = at,
                    .length = 0.05f,
                    .amp = r.Range(0.15f, 0.35f),
                    .cutoff = r.Range(1500.f, 4000.f),
                    .decay = 40.f});
    }
    b.Finish(0.8f);
    return b.ToClip(name);
}

// Two bright bell notes: coins.
Clip Coin(const std::string& name, float first, float second, float gap) {
    SampleBuffer b(gap + 0.28f, 13);
    // Lasts 0.02 s past the start of the second note, and that overlap is its release. With gap =
    // 0.07 the first note ends at 0.09 s, while the second runs from 0.07 to 0.35 s, the end of
    // the buffer.
    b.Add(Tone{.length = gap + 0.02f,
               .freq = Midi(first),
               .amp = 0.5f,
               .wave = Wave::Square,
               .attack = 0.002f,
               .release = 0.02f});
    b.Add(Tone{.start = gap,
               .length = 0.28f,
               .freq = Midi(second),
               .amp = 0.5f,
               .wave = Wave::Square,
               .attack = 0.002f,
               .release = 0.12f,
               .decay = 7.f});
    b.Finish(0.6f);
    return b.ToClip(name);
}

// Shimmering pulse that loops seamlessly: whole cycles of every partial fit its length.
Clip FuryLoop() {
    const float length = 2.f;  // 0.5 Hz grid: every frequency below is a multiple of it
    SampleBuffer b(length, 14);
    // No attack or release, because an envelope would dip at the seam. 55 Hz makes 110 whole
    // cycles in 2 s and ends where it began.
    b.Add(Tone{.length = length, .freq = 55, .amp = 0.45f, .wave = Wave::Saw, .attack = 0, .release = 0});
    // Makes 221 whole cycles. Half a hertz above the second harmonic of the 55 Hz tone, it beats
    // against it once per loop, which gives the slow shimmer.
    b.Add(Tone{.length = length, .freq = 110.5f, .amp = 0.25f, .wave = Wave::Saw, .attack = 0, .release = 0});
    for (int i = 0; i < 8; ++i) {
        const float at = 0.25f * i;
        // The pulses alternate between notes 64 and 69. Their pitches need not fit the loop, since
        // each fades to zero within its own quarter second and the eighth ends exactly at 2 s.
        b.Add(Tone{.start = at,
                   .length = 0.25f,
                   .freq = Midi(i % 2 ? 69 : 64),
                   .amp = 0.22f,
                   .wave = Wave::Triangle,
                   .attack = 0.01f,
                   .release = 0.08f,
                   .decay = 6.f});
        b.Add(Noise{.start = at, .length = 0.08f, .amp = 0.18f, .cutoff = 6000, .highPass = true, .decay = 30.f});
    }
    // The fade is 0 because the default one would silence both ends and leave an audible gap on
    // every pass.
    b.Finish(0.6f, 0.f);
    return b.ToClip("fury_loop");
}

// Victory: arpeggio up to a held major chord.
Clip Fanfare() {
    SampleBuffer b(1.7f, 15);
    const float run[] = {60, 64, 67, 72};
    // The last note sounds from 0.33 to 0.53 s, slightly into the chord that starts at 0.48 s, so
    // there is no hole between run and chord.
    for (int i = 0; i < 4; ++i)
        b.Add(Tone{.start = 0.11f * i,
                   .length = 0.2f,
                   .freq = Midi(run[i]),
                   .amp = 0.45f,
                   .wave = Wave::Square,
                   .release = 0.06f});
    for (float n : {72.f, 76.f, 79.f, 84.f})
        b.Add(Tone{.start = 0.48f,
                   .length = 1.2f,
                   .freq = Midi(n),
                   .amp = 0.3f,
                   .wave = Wave::Organ,
                   .attack = 0.02f,
                   .release = 0.5f,
                   .decay = 1.2f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.004f});
    // Two octaves below the lowest chord note. It stops at 1.48 s, before the chord's end at 1.68
    // s, so the bass clears first.
    b.Add(Tone{.start = 0.48f,
               .length = 1.0f,
               .freq = Midi(48),
               .amp = 0.4f,
               .wave = Wave::Triangle,
               .release = 0.4f,
               .decay = 1.5f});
    b.Finish(0.8f);
    return b.ToClip("end_level");
}

// Loss: a slow falling line that sags at the end.
Clip Lament() {
    SampleBuffer b(1.5f, 16);
    const float line[] = {67, 66, 65};
    // Notes come every 0.26 s but last 0.3 s, so each release overlaps the next attack and the
    // line sounds joined.
    for (int i = 0; i < 3; ++i)
        b.Add(Tone{.start = 0.26f * i,
                   .length = 0.3f,
                   .freq = Midi(line[i]),
                   .amp = 0.45f,
                   .wave = Wave::Triangle,
                   .release = 0.08f,
                   .vibratoHz = 6,
                   .vibratoDepth = 0.006f});
    // Takes over at 3 * 0.26 s and slides four semitones, from about 330 to 262 Hz, with deeper
    // vibrato than the notes before it.
    b.Add(Tone{.start = 0.78f,
               .length = 0.7f,
               .freq = Midi(64),
               .freqEnd = Midi(60),
               .amp = 0.45f,
               .wave = Wave::Triangle,
               .release = 0.3f,
               .vibratoHz = 5,
               .vibratoDepth = 0.01f});
    b.Add(Tone{.start = 0.78f, .length = 0.7f, .freq = Midi(40), .amp = 0.3f, .wave = Wave::Sine, .release = 0.3f});
    b.Finish(0.75f);
    return b.ToClip("lost_level");
}

// Short rising whoosh: take-off.
Clip Whoosh(const std::string& name, float from, float to, std::uint64_t seed) {
    SampleBuffer b(0.24f, seed);
    // The noise sweep follows the pitch range from above: 220 to 520 moves the cutoff from 660 to
    // 2080 Hz. It outlasts the tone by 0.08 s, so the sound ends in air.
    b.Add(Noise{
        .length = 0.24f, .amp = 0.5f, .cutoff = from * 3, .cutoffEnd = to * 4, .attack = 0.03f, .release = 0.08f});
    b.Add(Tone{.length = 0.16f, .freq = from, .freqEnd = to, .amp = 0.35f, .wave = Wave::Triangle, .release = 0.05f});
    b.Finish(0.6f);
    return b.ToClip(name);
}

// Tick of a button.
Clip Click(const std::string& name, float freq) {
    SampleBuffer b(0.07f, 17);
    b.Add(Tone{.length = 0.07f,
               .freq = freq,
               .freqEnd = freq * 0.7f,
               .amp = 0.6f,
               .attack = 0.001f,
               .release = 0.01f,
               .decay = 60.f});
    // The default release of 0.03 s is twice this length, so the burst is already fading from its
    // start, at no more than half its amp.
    b.Add(Noise{.length = 0.015f, .amp = 0.3f, .cutoff = 6000, .highPass = true});
    b.Finish(0.55f);
    return b.ToClip(name);
}

// Metal: inharmonic partials ringing down.
Clip Clang(const std::string& name, float base, std::uint64_t seed) {
    SampleBuffer b(0.65f, seed);
    // The upper ratios are not whole numbers, so the partials do not merge into one clear pitch.
    const float ratios[] = {1.f, 2.76f, 5.4f, 8.93f};
    const float amps[] = {0.5f, 0.3f, 0.2f, 0.1f};
    // Decay rises with the partial (5, 8, 11, 14), so the high ones die first and the low ring is
    // left.
    for (int i = 0; i < 4; ++i)
        b.Add(Tone{.length = 0.65f,
                   .freq = base * ratios[i],
                   .amp = amps[i],
                   .attack = 0.001f,
                   .release = 0.1f,
                   .decay = 5.f + 3.f * i});
    b.Add(Noise{.length = 0.06f, .amp = 0.4f, .cutoff = 3000, .decay = 40.f});
    b.Finish(0.75f);
    return b.ToClip(name);
}

// Blades out: a bright swipe of high noise over a metal ring.
Clip Swipe() {
    SampleBuffer b(0.32f, 18);
    // As a high-pass whose cutoff climbs, it loses its lower part over time, and the swipe grows
    // thinner and brighter.
    b.Add(Noise{.length = 0.32f,
                .amp = 0.6f,
                .cutoff = 2000,
                .cutoffEnd = 9000,
                .highPass = true,
                .attack = 0.01f,
                .release = 0.12f,
                .decay = 4.f});
    b.Add(Tone{
        .start = 0.03f, .length = 0.28f, .freq = 1760, .freqEnd = 2100, .amp = 0.2f, .release = 0.15f, .decay = 8.f});
    b.Finish(0.65f);
    return b.ToClip("spike");
}

// A spring-loaded mechanism: two clacks and a thunk.
Clip Mechanism() {
    SampleBuffer b(0.38f, 19);
    // The default release is as long as the clack itself, so each one fades throughout and is over
    // before the next part starts.
    for (float at : {0.f, 0.07f})
        b.Add(Noise{.start = at, .length = 0.03f, .amp = 0.6f, .cutoff = 3500, .decay = 50.f});
    b.Add(Tone{.start = 0.14f, .length = 0.22f, .freq = 140, .freqEnd = 70, .amp = 0.8f, .decay = 14.f});
    b.Finish(0.75f);
    return b.ToClip("trap");
}

// Clips in one row are variants of the same sound. Variants that use noise have different seeds,
// since equal seeds would give them the same random values.
std::vector<game::SomeSound> Build() {
    std::vector<game::SomeSound> t;
    auto row = [&t](SoundType type, float volume, std::vector<Clip> clips) {
        t.push_back(game::SomeSound{type, volume, std::move(clips)});
    };
    // The music has the lowest volume in the table, which leaves room for the effects.
    row(SoundType::MainMelody, 0.45f, MakeMusicTracks());
    row(SoundType::BtnStartGame, 0.8f, {StartGame("start_a", 60), StartGame("start_b", 62)});
    row(SoundType::BtnStartGame2, 0.8f, {StartGame("start_c", 65)});
    row(SoundType::BtnUpdateBoosts, 0.8f, {UpdateBoosts()});
    row(SoundType::HitWall, 0.9f,
        {Thud("hit_a", 150, 0.26f, 21), Thud("hit_b", 130, 0.3f, 22), Thud("hit_c", 170, 0.24f, 23)});
    row(SoundType::Destruction, 0.8f, {Crunch("destruction_a", 0.4f, 24, 4), Crunch("destruction_b", 0.45f, 25, 6)});
    row(SoundType::SpawnCoins, 0.5f,
        {Coin("spawn_a", 83, 88, 0.05f), Coin("spawn_b", 81, 86, 0.05f), Coin("spawn_c", 84, 91, 0.045f)});
    row(SoundType::FuryActive, 0.6f, {FuryLoop()});
    row(SoundType::EndLevel, 0.9f, {Fanfare()});
    row(SoundType::LostLevel, 0.9f, {Lament()});
    // This row holds the landing thuds; the take-off whooshes are in the JumpStart row.
    row(SoundType::JumpPlayer, 0.7f, {Thud("land_a", 95, 0.18f, 26), Thud("land_b", 85, 0.2f, 27)});
    row(SoundType::JumpStart, 0.6f, {Whoosh("jump_a", 220, 520, 28), Whoosh("jump_b", 240, 600, 29)});
    row(SoundType::CoinPickup, 0.6f,
        {Coin("coin_a", 83, 88, 0.07f), Coin("coin_b", 84, 89, 0.07f), Coin("coin_c", 86, 91, 0.065f)});
    row(SoundType::ButtonClick, 0.7f, {Click("click_a", 1400), Click("click_b", 1250)});
    row(SoundType::WallDestroy, 0.85f,
        {Crunch("wall_a", 0.5f, 30, 7), Crunch("wall_b", 0.55f, 31, 9), Crunch("wall_c", 0.48f, 32, 6)});
    row(SoundType::TrapDestroy, 0.8f, {Clang("trap_break_a", 220, 33), Clang("trap_break_b", 196, 34)});
    row(SoundType::SpikeTriggered, 0.7f, {Swipe()});
    row(SoundType::TrapTriggered, 0.75f, {Mechanism()});
    return t;
}

}  // namespace

const std::vector<game::SomeSound>& SoundTable() {
    // Built on the first call. C++ runs this initialisation once even if several threads arrive
    // together, and the returned reference stays valid until the process shuts down.
    static const std::vector<game::SomeSound> table = Build();
    return table;
}

}  // namespace app::content
