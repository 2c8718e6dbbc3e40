// The music: three short loops in a bright chiptune style (bass, arpeggio, lead, drums).
#include <string>

#include "app/content/SoundSynth.h"
#include "app/content/SoundTable.h"

namespace app::content {

namespace {

// Render turns one of these into a clip. The chord count alone sets the length, so the melody
// needs eight entries per chord: 8 chords go with 64 entries, 10 with 80. Entries past the last
// bar would start beyond the buffer and not be heard.
struct Song {
    std::string name;
    float bpm;
    std::vector<std::vector<float>> chords;  // one chord per bar, MIDI notes, root first
    // A negative entry lengthens the note before it; 0 ends that note and stays silent.
    std::vector<float> melody;               // one entry per eighth note, 0 = rest
    Wave lead;
    std::uint64_t seed;
};

// Lays four beats per bar: a falling low tone on beats 1 and 3, a noise burst on beats 2 and 4,
// and a short high tick halfway through each beat.
void Drums(SampleBuffer& b, float beat, int bars) {
    for (int bar = 0; bar < bars; ++bar)
        for (int q = 0; q < 4; ++q) {
            // beat is in seconds: at 124 bpm (about 0.484 s), bar 1 with q = 2 lands at 6 * 0.484
            // = 2.90 s.
            const float at = (bar * 4 + q) * beat;
            if (q % 2 == 0)
                b.Add(Tone{.start = at,
                           .length = 0.16f,
                           .freq = 130,
                           .freqEnd = 45,
                           .amp = 0.55f,
                           .attack = 0.001f,
                           .release = 0.03f,
                           .decay = 18.f});
            else
                b.Add(
                    Noise{.start = at, .length = 0.14f, .amp = 0.3f, .cutoff = 2500, .cutoffEnd = 900, .decay = 22.f});
            b.Add(Noise{.start = at + beat / 2,
                        .length = 0.04f,
                        .amp = 0.12f,
                        .cutoff = 7000,
                        .highPass = true,
                        .decay = 60.f});
        }
}

std::shared_ptr<const engine::AudioClip> Render(const Song& s) {
    const float beat = 60.f / s.bpm;
    const int bars = static_cast<int>(s.chords.size());
    // The buffer ends exactly on the last bar line so that the loop comes round in time: 8 bars at
    // 124 bpm are 32 beats, about 15.5 s.
    SampleBuffer b(bars * 4 * beat, s.seed);
    Drums(b, beat, bars);
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = s.chords[static_cast<std::size_t>(bar)];
        const float barStart = bar * 4 * beat;
        // Bass: root on eighths, the fifth on the off-beat of beat 4.
        for (int e = 0; e < 8; ++e) {
            // Two octaves below the chord: root 60 gives 36 for seven eighths, then 43 as a lead
            // into the next bar. A chord must not be empty.
            const float note = (e == 7 ? chord[0] + 7 : chord[0]) - 24;
            b.Add(Tone{.start = barStart + e * beat / 2,
                       .length = beat / 2 * 0.9f,
                       .freq = Midi(note),
                       .amp = 0.35f,
                       .wave = Wave::Triangle,
                       .attack = 0.004f,
                       .release = 0.03f});
        }
        // Arpeggio: sixteenths over the chord, an octave up.
        for (int x = 0; x < 16; ++x) {
            // The index wraps round a three-note chord, so the pattern runs across the beats
            // instead of restarting on each one: x = 3 is the root again, x = 4 the second note.
            const float note = chord[static_cast<std::size_t>(x) % chord.size()] + 12;
            b.Add(Tone{.start = barStart + x * beat / 4,
                       .length = beat / 4 * 0.8f,
                       .freq = Midi(note),
                       .amp = 0.09f,
                       .wave = Wave::Square,
                       .attack = 0.002f,
                       .release = 0.02f,
                       .decay = 10.f});
        }
    }
    // Lead melody on eighth notes, held through rests that follow it.
    for (std::size_t i = 0; i < s.melody.size(); ++i) {
        // Rests and holds start nothing; a hold has already been counted into the note before it.
        if (s.melody[i] <= 0) continue;
        // Counts the note's own eighth plus the -1 entries after it, stopping at a rest, a new
        // note or the end. In sunny, 76, -1, 74 gives held = 2, so the 76 lasts 2 * 0.242 * 0.95 =
        // 0.46 s.
        std::size_t held = 1;
        while (i + held < s.melody.size() && s.melody[i + held] < 0) ++held;
        b.Add(Tone{.start = i * beat / 2,
                   .length = held * beat / 2 * 0.95f,
                   .freq = Midi(s.melody[i]),
                   .amp = 0.22f,
                   .wave = s.lead,
                   .attack = 0.01f,
                   .release = 0.06f,
                   .decay = 0.8f,
                   .vibratoHz = 5.f,
                   .vibratoDepth = 0.004f});
    }
    // Must come last, since it scales only what has been mixed so far. The 10 ms fades bring both
    // ends to zero, so the loop joins without a click.
    b.Finish(0.7f, 0.01f);
    return b.ToClip(s.name);
}

}  // namespace

std::vector<std::shared_ptr<const engine::AudioClip>> MakeMusicTracks() {
    // Melody values: a MIDI note starts, -1 holds the previous note, 0 rests.
    const Song sunny{"music_sunny",
                     124,
                     {{60, 64, 67},
                      {67, 71, 74},
                      {69, 72, 76},
                      {65, 69, 72},
                      {60, 64, 67},
                      {67, 71, 74},
                      {65, 69, 72},
                      {67, 71, 74}},
                     {76, -1, 74, 72, 74, -1, 79, -1, 79, -1, 77, 76, 74, -1, 71, -1, 72, -1, 76, -1, 81, -1,
                      79, 76, 77, -1, 76, 74, 72, -1, 0,  0,  76, -1, 74, 72, 74, -1, 79, -1, 79, 81, 79, 77,
                      74, -1, 71, -1, 72, 74, 76, 77, 76, -1, 72, -1, 74, -1, 71, -1, 67, -1, 0,  0},
                     Wave::Square,
                     41};
    const Song cave{"music_cave",
                    112,
                    {{57, 60, 64},
                     {53, 57, 60},
                     {60, 64, 67},
                     {55, 59, 62},
                     {57, 60, 64},
                     {53, 57, 60},
                     {52, 56, 59},
                     {52, 56, 59}},
                    {69, -1, 72, -1, 76, -1, 74, 72, 72, -1, 69, -1, 65, -1, 0,  0,  67, -1, 72, -1, 76, -1,
                     79, -1, 74, -1, 71, -1, 67, -1, 0,  0,  69, -1, 72, 76, 81, -1, 79, 76, 77, -1, 76, 74,
                     72, -1, 69, -1, 71, -1, 68, -1, 64, -1, 71, -1, 68, -1, -1, -1, 0,  0,  0,  0},
                    Wave::Triangle,
                    42};
    const Song ride{
        "music_ride",
        136,
        {{62, 66, 69},
         {59, 62, 66},
         {67, 71, 74},
         {69, 73, 76},
         {62, 66, 69},
         {59, 62, 66},
         {67, 71, 74},
         {69, 73, 76},
         {67, 71, 74},
         {69, 73, 76}},
        {74, 74, 78, 74, 81, -1, 78, -1, 71, 74, 78, -1, 74, -1, 71, -1, 79, -1, 78, 76, 74, -1, 71, -1, 76, -1, 73,
         -1, 69, -1, 0,  0,  74, 74, 78, 74, 81, -1, 83, -1, 81, 78, 74, -1, 78, -1, 81, -1, 83, -1, 81, 79, 78, -1,
         76, -1, 73, -1, 76, -1, 74, -1, 0,  0,  79, -1, 78, -1, 76, -1, 74, -1, 76, -1, 78, -1, 81, -1, -1, -1},
        Wave::Organ,
        43};
    return {Render(sunny), Render(cave), Render(ride)};
}

}  // namespace app::content
