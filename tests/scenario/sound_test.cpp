// What the speaker plays, heard through --sound wav:FILE: the title tune and
// the help alarm, measured from the recorded wave itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support.h"

namespace {

constexpr double kTickSeconds = 65536.0 / 1193180.0;
const double kTitleTones[12] = {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976};
constexpr double kAlarmHz = 1193180.0 / 1000;
// The mission's entry screen of a new plan (a sole proprietorship), with F1
// as its first key: the help page and its alarm. The start-up ends at tick 50.
const std::string kToHelpAlarm = "{Wait 50}x1Acme{Enter}3{F1}";

struct Wav {
  int rate = 0;
  std::vector<int16_t> samples;
  double ticks(double samples_count) const { return samples_count / (rate * kTickSeconds); }
  double samples_per_tick() const { return rate * kTickSeconds; }
};

uint32_t little_endian(const std::string &b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b.at(at + i));
  return v;
}

// A RIFF file of 16-bit mono PCM; chunks other than "fmt " and "data" are passed over.
Wav read_wav(const std::string &b) {
  Wav w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    ADD_FAILURE() << "not a RIFF WAVE file";
    return w;
  }
  bool pcm16_mono = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string tag = b.substr(at, 4);
    size_t size = little_endian(b, at + 4, 4);
    size_t body = at + 8;
    if (body + size > b.size()) {
      ADD_FAILURE() << "chunk " << tag << " runs past the end of the file";
      break;
    }
    if (tag == "fmt ") {
      pcm16_mono = little_endian(b, body, 2) == 1 && little_endian(b, body + 2, 2) == 1 &&
                   little_endian(b, body + 14, 2) == 16;
      w.rate = static_cast<int>(little_endian(b, body + 4, 4));
    } else if (tag == "data") {
      for (size_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<int16_t>(little_endian(b, body + i, 2)));
    }
    at = body + size + (size & 1);
  }
  EXPECT_TRUE(pcm16_mono) << "not 16-bit mono PCM";
  EXPECT_GT(w.rate, 0);
  return w;
}

struct Stretch {
  size_t begin, end;  // samples [begin, end)
};

// The stretches of sound between silences (a square wave has no zero sample).
std::vector<Stretch> sounding(const Wav &w) {
  std::vector<Stretch> out;
  for (size_t i = 0; i < w.samples.size();) {
    if (w.samples[i] == 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < w.samples.size() && w.samples[j] != 0) ++j;
    out.push_back({i, j});
    i = j;
  }
  return out;
}

// From the sign changes of the wave: two in each period.
double frequency(const Wav &w, Stretch s) {
  int changes = 0;
  for (size_t i = s.begin + 1; i < s.end; ++i) changes += (w.samples[i] > 0) != (w.samples[i - 1] > 0);
  return changes / (2.0 * static_cast<double>(s.end - s.begin) / w.rate);
}

// Tones that follow each other without a silence, cut where the pitch
// changes: tick by tick from the stretch's start, a tick more than 3% off the
// tone's first tick begins the next tone.
std::vector<Stretch> tones_in(const Wav &w, Stretch s) {
  std::vector<Stretch> out;
  double per_tick = w.samples_per_tick();
  double tone_hz = 0;
  for (int k = 0;; ++k) {
    auto a = s.begin + static_cast<size_t>(std::llround(k * per_tick));
    auto b = std::min(s.end, s.begin + static_cast<size_t>(std::llround((k + 1) * per_tick)));
    if (a >= b) break;
    double hz = frequency(w, {a, b});
    if (out.empty() || std::abs(hz - tone_hz) > 0.03 * tone_hz) {
      out.push_back({a, b});
      tone_hz = hz;
    } else {
      out.back().end = b;
    }
  }
  return out;
}

struct Recorded {
  RunResult run;
  Wav wav;
};
Recorded record(const std::string &script) {
  TempDir dir;
  Recorded r;
  r.run = run_planwork(script, {"--sound", "wav:" + (dir / "speaker.wav").string()});
  r.wav = read_wav(read_file(dir / "speaker.wav"));
  return r;
}

// The alarm's beeps: the stretches after the title tune, which sounds from tick 0.
std::vector<Stretch> alarm_beeps(const Wav &w) {
  std::vector<Stretch> s = sounding(w);
  EXPECT_FALSE(s.empty());
  if (!s.empty()) s.erase(s.begin());
  return s;
}

}  // namespace

TEST(Sound, TitleTuneIsTwelveRisingTonesOfFourTicks) {
  Recorded r = record("{Wait 60}x8x");
  ASSERT_EQ(r.run.status, 0);
  const Wav &w = r.wav;
  EXPECT_NEAR(w.ticks(static_cast<double>(w.samples.size())), 60, 0.05);  // the run's 60 ticks, silence after the tune
  std::vector<Stretch> sound = sounding(w);
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(sound[0].begin, 0u);
  std::vector<Stretch> tones = tones_in(w, sound[0]);
  ASSERT_EQ(tones.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    double hz = frequency(w, tones[i]);
    EXPECT_NEAR(hz, kTitleTones[i], 0.01 * kTitleTones[i]);
    EXPECT_NEAR(w.ticks(static_cast<double>(tones[i].end - tones[i].begin)), 4, 1);
    if (i > 0) {
      EXPECT_GT(hz, frequency(w, tones[i - 1]));
    }
  }
}

TEST(Sound, HelpAlarmIsFiveGroupsOfFourBeeps) {
  Recorded r = record(kToHelpAlarm);
  ASSERT_EQ(r.run.status, 3);  // the help page waits for a key the script has not got
  const Wav &w = r.wav;
  std::vector<Stretch> beeps = alarm_beeps(w);
  ASSERT_EQ(beeps.size(), 20u);
  EXPECT_NEAR(w.ticks(static_cast<double>(beeps[0].begin)), 50, 0.05);  // when F1 comes
  for (size_t i = 0; i < beeps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(frequency(w, beeps[i]), kAlarmHz, 0.01 * kAlarmHz);
    EXPECT_NEAR(w.ticks(static_cast<double>(beeps[i].end - beeps[i].begin)), 1, 0.05);
    if (i + 1 < beeps.size()) {
      // one tick off after each beep, and after the fourth of a group three more
      double gap = i % 4 == 3 ? 1 + 3 : 1;
      EXPECT_NEAR(w.ticks(static_cast<double>(beeps[i + 1].begin - beeps[i].end)), gap, 0.05);
    }
  }
  EXPECT_NEAR(w.ticks(static_cast<double>(w.samples.size())), 50 + 55, 0.05);  // the alarm's 55 ticks
}

TEST(Sound, KeyDuringTheThirdBeepStopsTheAlarmAfterIt) {
  // The key comes at tick 5 of the alarm, between the third beep's on and off.
  Recorded r = record(kToHelpAlarm + "{Wait 5}x");
  ASSERT_EQ(r.run.status, 3);  // "x" was used up by the alarm: the help page still waits
  std::vector<Stretch> beeps = alarm_beeps(r.wav);
  EXPECT_EQ(beeps.size(), 3u);
  EXPECT_NEAR(r.wav.ticks(static_cast<double>(r.wav.samples.size())), 50 + 6, 0.05);  // ends at that beep's off-tick
}

TEST(Sound, NoModeChangesTheScreen) {
  TempDir dir;
  const std::string script = kToHelpAlarm + "{Wait 5}x{Snap}x{Snap}T{Wait 3}he shop{Snap}{Esc}{Snap}8x";
  RunResult silent = run_planwork(script, {"--sound", "off"});
  ASSERT_EQ(silent.status, 0);
  ASSERT_EQ(silent.snaps.size(), 5u);
  for (const std::string &mode : std::vector<std::string>{"auto", "speaker", "bell", "wav:" + (dir / "s.wav").string()}) {
    SCOPED_TRACE(mode);
    RunResult r = run_planwork(script, {"--sound", mode});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.dump, silent.dump);
    EXPECT_EQ(r.err, silent.err);
  }
}

TEST(Sound, UnknownModeOrAWavWithoutAFileIsAUsageError) {
  for (const std::string mode : {"loud", "wav:", "WAV:x.wav", ""}) {
    SCOPED_TRACE(mode);
    RunResult r = run_planwork("8x", {"--sound", mode});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown sound mode"), std::string::npos);
  }
}
