#include <gtest/gtest.h>

#include "platform/keys.h"
#include "screen/speaker.h"
#include "screen/keyboard.h"
#include "support.h"

TEST(Speaker, ToneUsesDivisorForItsTicks) {
  ScriptHarness h("");
  tone(1760, 4);
  ASSERT_EQ(h.sp->tones().size(), 1u);
  EXPECT_EQ(h.sp->tones()[0].divisor, 677);
  EXPECT_EQ(h.sp->tones()[0].off_tick - h.sp->tones()[0].on_tick, 4u);
  EXPECT_FALSE(h.sp->speaker_sounding());
}

TEST(Speaker, AlarmRunsFiftyFiveTicksWithoutAKey) {
  ScriptHarness h("");
  alarm_until_key();
  EXPECT_EQ(h.sp->tick_count(), 55u);
  EXPECT_EQ(h.sp->tones().size(), 20u);
  for (const auto &t : h.sp->tones()) {
    EXPECT_EQ(t.divisor, 1000);
    EXPECT_EQ(t.off_tick - t.on_tick, 1u);
  }
  EXPECT_FALSE(h.sp->speaker_sounding());
}

TEST(Speaker, AlarmThrowsAwayEarlierKeysAndStopsOnANewOne) {
  // "a" is waiting before the alarm starts; "b" comes during the third beep.
  ScriptHarness h("{Wait 0}a{Wait 5}b{Wait 100}c");
  platform->wait_tick_change(platform->tick_count());  // "a" is typed
  ASSERT_TRUE(h.sp->key_waiting());
  uint32_t start = h.sp->tick_count();
  alarm_until_key();
  EXPECT_EQ(h.sp->tones().size(), 3u);          // the key ends the alarm after that beep
  EXPECT_EQ(h.sp->tick_count() - start, 6u);    // three beeps of one tick on, one off
  EXPECT_FALSE(h.sp->key_waiting());            // "b" was used up
}

// The key that stops the alarm is read as the DOS key read does, a half at a
// time: a character key is used up whole, a function key leaves its scan
// code, which the next wait for a key takes at once.
TEST(Speaker, AlarmTakesTheFirstHalfOfAFunctionKey) {
  struct Case {
    const char *script;
    bool left;  // a half left for the next wait_key
  } cases[] = {{"{Wait 5}b", false}, {"{Wait 5}{F1}", true}, {"{Wait 5}{Down}", true}, {"{Wait 5}{Enter}", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    ScriptHarness h(std::string(c.script) + "{Wait 100}z");
    alarm_until_key();
    EXPECT_EQ(h.sp->tones().size(), 3u);
    EXPECT_EQ(key_waiting(), c.left);
    if (c.left) { EXPECT_EQ(wait_key(), key::scan_of(std::string(c.script).find("F1") != std::string::npos ? key::f1 : key::down)); }
    EXPECT_EQ(wait_key(), 'z');
  }
}

// A wait of ticks for a key ends at the tick the key is seen, a key typed
// before it at the first tick, and without a key after its ticks; it never
// reads the key.
TEST(Speaker, WaitForAKeyEndsAtItsTick) {
  struct Case {
    const char *script;
    bool keyed;
    uint32_t ends_at;  // ticks after the wait began
  } cases[] = {{"", false, 300}, {"{Wait 10}k", true, 10}, {"{Wait 0}k", true, 1}, {"{Wait 299}k", true, 299},
               {"{Wait 300}k", true, 300}, {"{Wait 301}k", false, 300}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    ScriptHarness h(c.script);
    if (std::string(c.script) == "{Wait 0}k") platform->wait_tick_change(platform->tick_count());  // typed already
    uint32_t start = h.sp->tick_count();
    EXPECT_EQ(wait_ticks_for_key(300), c.keyed);
    EXPECT_EQ(h.sp->tick_count() - start, c.ends_at);
    EXPECT_EQ(key_waiting(), c.keyed);
  }
}
