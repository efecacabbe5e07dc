/*
 * Builds the demo's sound effects as sampled waves and its music as MIDI files, from recipes
 * written in code. For an effect, MakeSound makes a Synth as long as the sound, layers tones and
 * noise into its buffer and encodes the mix. For music, MakeMusic gives a Piece its voices and
 * chords, each on its own track, and asks for the bytes last, once the longest track is known.
 * MakeDemoSounds runs the names through these recipes, and WriteDemoSounds puts the results on
 * disk.
 */
#include "kit/DemoSound.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include "audio/MidiWriter.h"
#include "audio/WaveWriter.h"
#include "graphics/FileBytes.h"

namespace velkor::kit {

namespace {

// Samples per second. Recipe times are in seconds and are multiplied by this to find a place in
// the buffer; the same number goes to the encoder, so pitch and length agree.
constexpr int kRate = 22050;

// A wave sound built from layered voices into a float buffer.
class Synth {
 public:
  explicit Synth(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.0) {}

  // A tone gliding from one frequency to another, with a quick attack and a decay.
  // shape: 0 sine, 1 square, 2 triangle.
  void Tone(double start, double length, double fromHz, double toHz, double level, int shape,
            double decay) {
    // Fractions of a sample are dropped: a start of 0.07 s is sample 1543. The loop also stops at
    // the end of the buffer, so a voice that runs past the sound's length is cut off there.
    size_t first = static_cast<size_t>(start * kRate);
    size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double hz = fromHz + (toHz - fromHz) * (static_cast<double>(i) / count);
      // The phase is summed sample by sample because the frequency moves. Multiplying the time by
      // the current frequency instead would make a glide sweep twice as fast as asked.
      phase += hz / kRate;
      double cycle = phase - std::floor(phase);
      double v = shape == 1   ? (cycle < 0.5 ? 0.6 : -0.6)
                 : shape == 2 ? 4 * std::abs(cycle - 0.5) - 1
                              : std::sin(2 * std::numbers::pi * cycle);
      // Adding rather than assigning lets voices overlap. The sum may pass 1.0 here; Wave clamps
      // it.
      samples_[first + i] += v * level * Envelope(t, length, decay);
    }
  }

  // Filtered noise (a hiss or a thud), from our own generator so every run is the same.
  void Noise(double start, double length, double level, double smoothing, double decay) {
    size_t first = static_cast<size_t>(start * kRate);
    size_t count = static_cast<size_t>(length * kRate);
    double held = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      // The unsigned product wraps at 32 bits, which the generator relies on. Dropping the low 8
      // bits leaves 24, scaled to the range from -1 up to just under 1.
      seed_ = seed_ * 1664525u + 1013904223u;
      double white = static_cast<double>(seed_ >> 8) / (1 << 24) * 2 - 1;
      // A low-pass filter: the held value moves only part of the way to each new sample. At 0.5
      // the noise stays bright; at 0.05 it turns dull and quieter.
      held += (white - held) * smoothing;
      samples_[first + i] += held * level * Envelope(static_cast<double>(i) / kRate, length, decay);
    }
  }

  // Full scale is 32000, inside the 16-bit limit of 32767, so a clamped sample cannot overflow.
  std::vector<uint8_t> Wave() const {
    std::vector<int16_t> pcm(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i)
      pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i], -1.0, 1.0) * 32000));
    return EncodePcmWave(kRate, 1, 16, pcm);
  }

 private:
  // Fades in over 4 ms and out over the last 10 ms so that a voice does not click at its ends.
  // Between them the level falls exponentially: a decay of 10 leaves about 37% after 0.1 s.
  static double Envelope(double t, double length, double decay) {
    double attack = std::min(1.0, t / 0.004);
    double release = std::min(1.0, (length - t) / 0.01);
    return attack * std::max(0.0, release) * std::exp(-t * decay);
  }
  std::vector<double> samples_;
  uint32_t seed_ = 12345;
};

// Names are compared by content. A name without a branch reaches the throw at the end, so a new
// effect needs a branch here as well as an entry in MakeDemoSounds.
std::vector<uint8_t> MakeSound(const std::string& name) {
  using namespace demo_sound;
  if (name == kCursor) {
    Synth s(0.06);
    s.Tone(0, 0.06, 1320, 1320, 0.35, 2, 40);
    return s.Wave();
  }
  if (name == kDecision) {
    Synth s(0.2);
    s.Tone(0, 0.08, 880, 880, 0.35, 2, 10);
    // Starts 10 ms before the first tone ends, under that tone's fade-out, so no gap is heard
    // between the two.
    s.Tone(0.07, 0.13, 1320, 1320, 0.35, 2, 14);
    return s.Wave();
  }
  if (name == kCancel) {
    Synth s(0.2);
    s.Tone(0, 0.08, 990, 990, 0.3, 2, 10);
    s.Tone(0.07, 0.13, 660, 660, 0.3, 2, 14);
    return s.Wave();
  }
  if (name == kBuzzer) {
    Synth s(0.25);
    s.Tone(0, 0.25, 150, 140, 0.25, 1, 4);
    return s.Wave();
  }
  if (name == kBattleStart) {
    Synth s(0.9);
    s.Tone(0, 0.7, 300, 1500, 0.3, 1, 1.5);
    s.Tone(0.05, 0.8, 450, 2200, 0.15, 0, 1.5);
    s.Noise(0, 0.9, 0.3, 0.3, 3);
    return s.Wave();
  }
  if (name == kEscape) {
    Synth s(0.5);
    s.Noise(0, 0.5, 0.5, 0.15, 5);
    s.Tone(0, 0.45, 900, 300, 0.2, 2, 3);
    return s.Wave();
  }
  if (name == kAttack) {
    Synth s(0.25);
    s.Noise(0, 0.25, 0.7, 0.5, 14);
    return s.Wave();
  }
  if (name == kHit) {
    Synth s(0.2);
    s.Tone(0, 0.2, 160, 60, 0.6, 0, 12);
    s.Noise(0, 0.08, 0.4, 0.2, 30);
    return s.Wave();
  }
  if (name == kDefeat) {
    Synth s(0.6);
    s.Noise(0, 0.6, 0.5, 0.08, 5);
    s.Tone(0, 0.5, 400, 80, 0.3, 1, 4);
    return s.Wave();
  }
  if (name == kHeal) {
    Synth s(0.7);
    // The notes start 0.09 s apart and ring for 0.35 s, so they overlap; the last ends at 0.62 s,
    // inside the 0.7 s buffer.
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i)
      s.Tone(i * 0.09, 0.35, notes[i], notes[i], 0.22, 0, 6);
    return s.Wave();
  }
  if (name == kChest) {
    Synth s(0.6);
    s.Noise(0, 0.12, 0.3, 0.1, 20);
    const double notes[] = {784.0, 1046.5, 1318.5};
    for (int i = 0; i < 3; ++i)
      s.Tone(0.1 + i * 0.1, 0.3, notes[i], notes[i], 0.25, 2, 5);
    return s.Wave();
  }
  if (name == kDoor) {
    Synth s(0.35);
    s.Noise(0, 0.35, 0.5, 0.05, 6);
    s.Tone(0, 0.3, 110, 90, 0.3, 2, 8);
    return s.Wave();
  }
  throw std::logic_error("no recipe for the sound " + name);
}

// A piece on a 480-ticks-per-quarter grid; lengths are in eighth notes.
struct Note {
  int pitch;  // MIDI note, 0 for a rest
  int eighths;
};

// Gathers the tracks of one MIDI piece. Voice and Chords both start at tick 0, so their tracks
// sound together. Bytes adds closing events, so it is called once, after them.
class Piece {
 public:
  Piece(int bpm) : writer_(480) {
    conductor_ = writer_.AddTrack();
    // MIDI tempo is in microseconds per quarter note: 150 beats a minute gives 400000.
    writer_.Tempo(conductor_, 0, static_cast<uint32_t>(60000000 / bpm));
  }

  void Voice(int channel, int program, int volume, const std::vector<Note>& notes, int velocity,
             int repeat = 1) {
    int track = writer_.AddTrack();
    // Channel 9, counted from 0, is the General MIDI drum channel. The pitch picks the drum there,
    // so no instrument is chosen.
    if (channel != 9) writer_.Program(track, 0, channel, program);
    writer_.Controller(track, 0, channel, 7, volume);
    uint32_t tick = 0;
    for (int r = 0; r < repeat; ++r) {
      for (const Note& n : notes) {
        uint32_t length = static_cast<uint32_t>(n.eighths) * 240;
        if (n.pitch > 0) {
          writer_.NoteOn(track, tick, channel, n.pitch, velocity);
          // Each note is released 20 ticks early, so that a repeated pitch is struck again instead
          // of running together. This needs a length of at least one eighth, which is 240 ticks.
          writer_.NoteOff(track, tick + length - 20, channel, n.pitch);
        }
        tick += length;
      }
    }
    // The piece is as long as its longest track. In the village piece the flute has 60 eighths and
    // the harp 64, so this ends at 15360.
    end_ = std::max(end_, tick);
  }

  // Chords: each entry sounds its notes together for its length.
  void Chords(int channel, int program, int volume, const std::vector<std::vector<int>>& chords,
              int eighths, int velocity) {
    int track = writer_.AddTrack();
    writer_.Program(track, 0, channel, program);
    writer_.Controller(track, 0, channel, 7, volume);
    uint32_t tick = 0, length = static_cast<uint32_t>(eighths) * 240;
    for (const auto& chord : chords) {
      // The whole chord starts before any of it is released, which keeps the track's events in
      // time order.
      for (int pitch : chord)
        writer_.NoteOn(track, tick, channel, pitch, velocity);
      for (int pitch : chord)
        writer_.NoteOff(track, tick + length - 20, channel, pitch);
      tick += length;
    }
    end_ = std::max(end_, tick);
  }

  std::vector<uint8_t> Bytes() {
    // The loop point: controller 111 at the start, so the whole piece repeats.
    writer_.Controller(conductor_, 0, 0, 111, 0);
    // A text event makes no sound. It stretches the conductor track to the end of the piece, past
    // the last early release.
    writer_.Event(conductor_, end_, {0xFF, 0x01, 'e', 'n', 'd'});
    return writer_.Bytes();
  }

 private:
  TMidiWriter writer_;
  int conductor_;
  uint32_t end_ = 0;
};

std::vector<uint8_t> MakeMusic(const std::string& name) {
  using namespace demo_sound;
  if (name == kTitle) {
    // Dawn over the village: a slow horn line over held strings and a harp's rising chords.
    Piece p(72);
    p.Chords(0, 49, 80,  // strings
             {{43, 50, 59}, {40, 47, 55}, {36, 43, 52}, {38, 45, 54}}, 8, 60);
    p.Voice(1, 60, 95,  // horn
            {{67, 3},
             {71, 1},
             {74, 4},
             {72, 2},
             {71, 2},
             {67, 4},
             {69, 3},
             {71, 1},
             {72, 2},
             {74, 2},
             {71, 8}},
            80);
    p.Voice(2, 46, 60,  // harp
            {{55, 1},
             {59, 1},
             {62, 1},
             {67, 1},
             {52, 1},
             {55, 1},
             {59, 1},
             {64, 1},
             {48, 1},
             {52, 1},
             {55, 1},
             {60, 1},
             {50, 1},
             {54, 1},
             {57, 1},
             {62, 1}},
            55, 4);
    return p.Bytes();
  }
  if (name == kVillage) {
    Piece p(96);
    p.Voice(
        0, 73, 100,  // flute
        {{72, 2}, {74, 1}, {76, 1}, {79, 3}, {76, 1}, {74, 2}, {72, 2}, {69, 2}, {72, 2}, {74, 4},
         {76, 2}, {77, 1}, {76, 1}, {74, 2}, {72, 2}, {71, 2}, {72, 2}, {74, 4}, {72, 2}, {74, 1},
         {76, 1}, {79, 3}, {81, 1}, {79, 2}, {76, 2}, {74, 2}, {76, 2}, {72, 8}},
        90);
    p.Chords(1, 46, 70,  // harp
             {{48, 55, 64},
              {45, 52, 60},
              {41, 48, 57},
              {43, 50, 59},
              {48, 55, 64},
              {45, 52, 60},
              {43, 50, 59},
              {48, 55, 64}},
             8, 70);
    return p.Bytes();
  }
  if (name == kDungeon) {
    Piece p(70);
    p.Chords(0, 49, 90,  // strings
             {{45, 52, 60}, {41, 48, 57}, {43, 50, 55}, {40, 47, 56}}, 16, 60);
    p.Voice(1, 71, 80,  // clarinet
            {{69, 4},
             {72, 2},
             {71, 2},
             {69, 6},
             {0, 2},
             {65, 4},
             {67, 2},
             {69, 2},
             {64, 8},
             {67, 4},
             {65, 2},
             {64, 2},
             {62, 6},
             {0, 2},
             {64, 4},
             {68, 4},
             {69, 8}},
            70);
    return p.Bytes();
  }
  if (name == kBattle) {
    Piece p(150);
    p.Voice(
        0, 61, 100,  // brass
        {{69, 1}, {69, 1}, {72, 2}, {71, 1}, {69, 1}, {76, 2}, {74, 1}, {72, 1}, {71, 2}, {69, 4},
         {69, 1}, {69, 1}, {72, 2}, {74, 1}, {76, 1}, {77, 2}, {76, 1}, {74, 1}, {76, 2}, {81, 4}},
        100, 2);
    p.Voice(1, 33, 100,  // bass
            {{45, 1},
             {45, 1},
             {57, 1},
             {45, 1},
             {45, 1},
             {45, 1},
             {57, 1},
             {45, 1},
             {41, 1},
             {41, 1},
             {53, 1},
             {41, 1},
             {43, 1},
             {43, 1},
             {55, 1},
             {43, 1}},
            100, 4);
    // Four eighths played 16 times make 64, the same as the bass (16 by 4) and the brass (32 by
    // 2), so the parts finish together.
    p.Voice(9, 0, 90, {{36, 1}, {42, 1}, {38, 1}, {42, 1}}, 90, 16);
    return p.Bytes();
  }
  if (name == kVictory) {
    Piece p(132);
    p.Voice(0, 56, 110,  // trumpet
            {{72, 1}, {72, 1}, {72, 1}, {72, 3}, {68, 3}, {70, 3}, {72, 2}, {70, 1}, {72, 6}}, 110);
    p.Chords(1, 48, 80, {{48, 55, 60}, {44, 51, 56}, {46, 53, 58}, {48, 55, 64}}, 5, 80);
    return p.Bytes();
  }
  throw std::logic_error("no recipe for the music " + name);
}

}  // namespace

std::vector<DemoSoundFile> MakeDemoSounds() {
  using namespace demo_sound;
  std::vector<DemoSoundFile> files;
  for (const char* name : {kCursor, kDecision, kCancel, kBuzzer, kBattleStart, kEscape, kAttack,
                           kHit, kDefeat, kHeal, kChest, kDoor})
    files.push_back({"Sound", name, "wav", MakeSound(name)});
  for (const char* name : {kTitle, kVillage, kDungeon, kBattle, kVictory})
    files.push_back({"Music", name, "mid", MakeMusic(name)});
  return files;
}

std::vector<AssetName> WriteDemoSounds(const std::string& gameDir) {
  std::vector<AssetName> written;
  // All the bytes are made before the first file is written, so a missing recipe throws with the
  // disk untouched.
  for (const DemoSoundFile& file : MakeDemoSounds()) {
    std::filesystem::path folder = std::filesystem::path(gameDir) / file.folder;
    std::error_code ec;
    // The error code keeps this call from throwing; a folder that could not be made is left for
    // the write below to report.
    std::filesystem::create_directories(folder, ec);
    std::string path = (folder / (file.name + "." + file.extension)).string();
    // Files written before a failure stay on disk.
    if (!WriteFileBytes(path, file.bytes)) throw std::runtime_error("Cannot write " + path);
    written.push_back({file.folder, file.name});
  }
  return written;
}

}  // namespace velkor::kit
