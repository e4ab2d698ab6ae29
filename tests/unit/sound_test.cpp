// Choosing the sound: the --sound modes, what auto stands for, and the bell.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "screen/speaker.h"
#include "shell/shell.h"
#include "support.h"

TEST(SoundChoice, ModesOfTheCommandLine) {
  const struct {
    const char *text;
    bool valid;
    SoundMode mode;
    const char *wav_path;
  } cases[] = {
      {"auto", true, SoundMode::automatic, ""}, {"speaker", true, SoundMode::speaker, ""},
      {"bell", true, SoundMode::bell, ""},      {"off", true, SoundMode::off, ""},
      {"wav:a.wav", true, SoundMode::wav, "a.wav"},
      {"wav:/tmp/x:y.wav", true, SoundMode::wav, "/tmp/x:y.wav"},
      {"wav:", false, {}, ""},                  {"Auto", false, {}, ""},
      {"", false, {}, ""},                      {"speaker ", false, {}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    auto r = parse_sound_mode(c.text);
    ASSERT_EQ(r.has_value(), c.valid);
    if (!r) continue;
    EXPECT_EQ(r->mode, c.mode);
    EXPECT_EQ(r->wav_path, c.wav_path);
  }
}

TEST(SoundChoice, AutoIsTheBellOverSshTheSpeakerWhenTheServerAnswersElseOff) {
  const struct {
    const char *ssh_connection, *ssh_tty;
    bool answers;
    SoundMode mode;
    bool probed;
  } cases[] = {
      {"10.0.0.1 5000 10.0.0.2 22", nullptr, true, SoundMode::bell, false},
      {nullptr, "/dev/pts/3", false, SoundMode::bell, false},
      {nullptr, nullptr, true, SoundMode::speaker, true},
      {nullptr, nullptr, false, SoundMode::off, true},
      {"", "", true, SoundMode::speaker, true},  // set but empty: a local session
      {"", "", false, SoundMode::off, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ssh_connection ? c.ssh_connection : "-") << " / "
                                    << (c.ssh_tty ? c.ssh_tty : "-") << " / " << c.answers);
    bool probed = false;
    SoundMode m = auto_sound_mode(c.ssh_connection, c.ssh_tty, [&] {
      probed = true;
      return c.answers;
    });
    EXPECT_EQ(m, c.mode);
    EXPECT_EQ(probed, c.probed);
  }
}

// The bell heard through the program's own sounds, on the script's clock.
TEST(SoundChoice, TheBellRingsOnceForTheTitleTuneAndOnceForEachHelpAlarm) {
  ScriptHarness h("{Wait 300}x");  // the key comes after two whole alarms
  int rings = 0;
  BellSound bell([&] { ++rings; }, [&] { return static_cast<double>(h.sp->tick_count()); });
  h.sp->set_sound(&bell);
  title_sequence();
  EXPECT_EQ(rings, 1) << "the title tune's twelve tones";
  wait_ticks(20);  // a page read between them
  alarm_until_key();
  EXPECT_EQ(rings, 2) << "a help alarm's twenty beeps";
  wait_ticks(20);
  alarm_until_key();
  EXPECT_EQ(rings, 3);
  tone(1000, 1);  // a tone right after the alarm belongs to it
  EXPECT_EQ(rings, 3);
  h.sp->set_sound(nullptr);
}

namespace {
int threads_of_this_process() {
  int n = 0;
  for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}
}  // namespace

// The speaker costs nothing until it sounds: no thread, no library, no
// connection; the first tone starts the player, which ends by itself when
// there is no server to play to.
TEST(SoundChoice, TheSpeakerStartsNothingUntilTheFirstTone) {
  int before = threads_of_this_process();
  {
    PulseSound speaker;
    speaker.off();
    EXPECT_EQ(threads_of_this_process(), before);
  }
  EXPECT_EQ(threads_of_this_process(), before);
}
