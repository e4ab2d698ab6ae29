// Money text: strict reading, the writing styles, the narrowed form, the
// plan's own 7-character text and exact fractions shown on their side of a
// limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "money/decimal.h"
#include "money/money.h"

using money::Fault;

TEST(MoneyRead, StrictlyOneWay) {
  struct Case {
    const char *text;
    Fault fault;
    int64_t cents;
    money::Grammar grammar = {};
  } cases[] = {
      {" 60,000", Fault::none, 6'000'000},
      {"- 18,400", Fault::none, -1'840'000},
      {"-  1,234", Fault::none, -123'400},
      {"123,456", Fault::none, 12'345'600},
      {"1234567", Fault::none, 123'456'700},
      {"1,234,567.89", Fault::none, 123'456'789},
      {" $7 ", Fault::none, 700},
      {"-$7.5", Fault::none, -750},
      {"+12", Fault::none, 1'200},
      {".5", Fault::none, 50},
      {"12.", Fault::none, 1'200},
      {"007", Fault::none, 700},
      {"", Fault::blank, 0},
      {"   \t ", Fault::blank, 0},
      {" 6O,000", Fault::stray_character, 0},
      {"12a", Fault::stray_character, 0},
      {"$-5", Fault::stray_character, 0},
      {"1 000", Fault::stray_character, 0},
      {"1,,000", Fault::misplaced_comma, 0},
      {"12,34", Fault::misplaced_comma, 0},
      {"1234,567", Fault::misplaced_comma, 0},
      {",000", Fault::misplaced_comma, 0},
      {"1,000,", Fault::misplaced_comma, 0},
      {"1,0000", Fault::misplaced_comma, 0},
      {"-", Fault::no_digits, 0},
      {".", Fault::no_digits, 0},
      {"$", Fault::no_digits, 0},
      {"1.234", Fault::too_many_decimals, 0},
      {"12.50", Fault::too_many_decimals, 0, {.cents = false}},
      {"-5", Fault::negative, 0, {.negative = false}},
      {"92,233,720,368,547,758.07", Fault::none, std::numeric_limits<int64_t>::max()},
      {"-92,233,720,368,547,758.08", Fault::none, std::numeric_limits<int64_t>::min()},
      {"92,233,720,368,547,758.08", Fault::too_large, 0},
      {"99999999999999999999999", Fault::too_large, 0},
  };
  // Blanks may surround the amount and follow the sign, but not part the digits: "- 18,400" is
  // -1,840,000 cents, "1 000" has a stray character. Commas may be left out, yet once one is used
  // the grouping must be right throughout, so 1234,567 is refused.
  for (const Case &c : cases) {
    money::Reading r = money::read(c.text, c.grammar);
    EXPECT_EQ(r.fault, c.fault) << '"' << c.text << '"';
    // cents is 0 with each fault here, so only the fault tells a refused text from a true zero.
    EXPECT_EQ(r.cents, c.cents) << '"' << c.text << '"';
    EXPECT_STRNE(money::fault_words(r.fault), "");
  }
}

TEST(MoneyText, TheStyles) {
  using money::Decimals;
  using money::Negative;
  const money::Style minus = {}, whole = {.decimals = Decimals::never},
                     plain = {.separators = false}, paren = {.negative = Negative::parentheses},
                     check = {.decimals = Decimals::when_not_whole, .dollar_sign = true},
                     paren_dollar = {.negative = Negative::parentheses, .dollar_sign = true};
  struct Case {
    int64_t cents;
    const money::Style &style;
    const char *shown;
  } cases[] = {
      {0, minus, "0.00"},
      {123456, minus, "1,234.56"},
      {-5, minus, "-0.05"},
      {-5, paren, "(0.05)"},
      {-49, whole, "0"},
      {-50, whole, "-1"},
      {50, whole, "1"},
      {-123450, whole, "-1,235"},
      {100'000'000'000, whole, "1,000,000,000"},
      {-123456, plain, "-1234.56"},
      {123400, check, "$1,234"},
      {123450, check, "$1,234.50"},
      {-500000, check, "-$5,000"},
      {-500000, paren_dollar, "($5,000.00)"},
      {std::numeric_limits<int64_t>::min(), paren, "(92,233,720,368,547,758.08)"},
      {std::numeric_limits<int64_t>::max(), whole, "92,233,720,368,547,758"},
  };
  // Whole dollars round halves away from zero: -50 cents is -1 and -123,450 cents is -1,235, while
  // -49 becomes 0 with no minus sign left on it. The smallest int64_t has no positive counterpart
  // in that type, so its row catches a sign taken off by plain negation.
  for (const Case &c : cases) EXPECT_EQ(money::text(c.cents, c.style), c.shown) << c.cents;
}

TEST(MoneyText, WhatIsWrittenReadsBack) {
  std::mt19937_64 random(20270401);
  // Decimals::never is left out because it rounds cents away, and such a text could not read back
  // to the same amount.
  const money::Style styles[] = {{}, {.separators = false}, {.dollar_sign = true},
                                 {.decimals = money::Decimals::when_not_whole, .dollar_sign = true}};
  for (int i = 0; i < 20000; ++i) {
    // The shift of 0 to 62 bits spreads the amounts over many sizes; unshifted, nearly all would
    // be huge. It keeps the sign, and at 62 leaves values from -2 to 1.
    int64_t cents = static_cast<int64_t>(random()) >> (random() % 63);
    for (const money::Style &s : styles) {
      money::Reading r = money::read(money::text(cents, s));
      ASSERT_TRUE(r.ok()) << money::text(cents, s);
      ASSERT_EQ(r.cents, cents) << money::text(cents, s);
    }
  }
}

TEST(MoneyFitted, NarrowsTheUnitToTheWidth) {
  const money::Style paren = {.negative = money::Negative::parentheses};
  const money::Style whole = {.decimals = money::Decimals::never};
  struct Case {
    int64_t cents;
    size_t width;
    const money::Style &style;
    const char *shown;
  } cases[] = {
      {123456, 8, paren, "1,234.56"},
      {123456, 7, paren, "1,235"},
      {124'000'000, 5, whole, "1.24M"},
      {124'000'000, 12, whole, "1,240,000"},
      {-51'234'500, 6, paren, "(512K)"},
      {-51'234'500, 8, paren, "(512.3K)"},
      {-51'234'500, 9, paren, "(512,345)"},
      {310'000'000'000, 4, whole, "3.1B"},
      {99'999'999, 5, whole, "1.00M"},  // 999,999.99 rounds up past 999K
      {-99'950, 4, whole, "-1K"},
      {std::numeric_limits<int64_t>::min(), 8, whole, "-92,234T"},
      {std::numeric_limits<int64_t>::min(), 7, whole, "#######"},
      {124'000'000, 0, whole, ""},
  };
  // Cents go first, then the unit steps up through K, M, B and T, with decimals where they fit.
  // -512,345.00 fits 9 characters as (512,345), 8 as (512.3K) and 6 as (512K). Rounding can carry
  // into the next unit: -999.50 becomes -1K. When even the largest unit is too wide, # fills the
  // width, so cut digits can't pass for a smaller amount.
  for (const Case &c : cases) EXPECT_EQ(money::fitted(c.cents, c.width, c.style), c.shown) << c.cents;

  // Never wider than asked, and the full text whenever it fits.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    int64_t cents = static_cast<int64_t>(random()) >> (random() % 63);
    size_t width = random() % 16;
    for (const money::Style *s : {&paren, &whole}) {
      std::string f = money::fitted(cents, width, *s), full = money::text(cents, *s);
      ASSERT_LE(f.size(), width) << cents;
      if (full.size() <= width) {
        ASSERT_EQ(f, full);
      }
    }
  }
}

TEST(MoneyPlanAmount, TheSevenCharacterText) {
  struct Case {
    const char *typed, *text;
    bool negative;
  } cases[] = {
      {"1234", "  1,234", false}, {"123", "    123", false},  {"-50", "     50", true},
      {"123456", "123,456", false}, {"1234567", "123,456", false}, {"", "       ", false},
      {"-", "       ", true},
  };
  for (const Case &c : cases) {
    // The text is right-aligned in seven characters and leaves the sign to the flag. Six digits
    // and a comma fill it, so 1234567 keeps its first six digits, and a lone minus gives blanks
    // with negative set.
    money::PlanAmount a = money::plan_amount(c.typed);
    EXPECT_EQ(a.text, c.text) << c.typed;
    EXPECT_EQ(a.negative, c.negative) << c.typed;
    // The sign goes before the padding, so -50 becomes a minus, five blanks and 50. The loop below
    // relies on read accepting blanks after the sign.
    EXPECT_EQ(a.signed_text(), (c.negative ? "-" : "") + std::string(c.text));
  }
  // What the interview stores reads back as the amount typed.
  for (int v = -99999; v <= 999999; v += 37) {
    // The range stays within six digits, as a longer number would lose its end and not read back.
    money::Reading r = money::read(money::plan_amount(std::to_string(v)).signed_text());
    ASSERT_TRUE(r.ok()) << v;
    ASSERT_EQ(r.cents, int64_t{v} * 100);
  }
}

TEST(MoneyPrice, CentsAsThePrintedPlanShowsThem) {
  struct Case {
    float price;
    std::optional<int64_t> cents;
  } cases[] = {
      {8529.64f, 852964},  // the float is 8529.6396484375
      {0.125f, 12},        // an exact half: to even
      {0.375f, 38},
      {-0.125f, -12},
      {0.0f, 0},
      {16777216.0f, 1'677'721'600},
      {1e30f, std::nullopt},
      {-1e30f, std::nullopt},
      {std::numeric_limits<float>::infinity(), std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
      {9.22337183e16f, 9'223'371'830'696'345'600},  // the largest float whose cents are held
      {9.22337269e16f, std::nullopt},                // the next one
  };
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 cents are true halves and go to the even
  // 12 and 38. Near the limit neighbouring floats lie 2^33 dollars apart, which is why the next
  // one up overshoots int64_t in cents.
  for (const Case &c : cases) EXPECT_EQ(money::price_cents(c.price), c.cents) << c.price;
  char printed[64];
  for (float p = 0.005f; p < 100.0f; p += 0.0371f) {
    // printf rounds the float's exact value, which double holds unchanged, so the two must agree
    // to the cent; multiplying by 100 in float could round once too early.
    std::snprintf(printed, sizeof printed, "%.2f", static_cast<double>(p));
    EXPECT_EQ(money::read(printed).cents, money::price_cents(p)) << printed;
  }
}

TEST(ExactDecimal, ShowsTheSideOfItsLimits) {
  struct Case {
    int64_t num, den;
    int least;
    std::initializer_list<int64_t> limits;  // millionths
    const char *shown;
  } cases[] = {
      {1145, 1000, 2, {1'150'000}, "1.145"},          // rounded, 1.15 would meet the floor it fails
      {1150, 1000, 2, {1'150'000}, "1.15"},           // at the floor
      {11'491, 10'000, 2, {1'150'000}, "1.149"},
      {2'449, 1'000, 2, {1'150'000, 1'250'000}, "2.45"},  // far from both: two decimals, halves away from zero
      {-2'449, 1'000, 2, {1'000'000}, "-2.45"},
      {13'740, 11'000, 2, {1'000'000, 1'150'000, 1'250'000}, "1.249"},
      {996, 100, 1, {10'000'000}, "9.96"},            // a share of 9.96% against 10%
      {9'999'999'999, 1'000'000'000, 1, {10'000'000}, "9.99999999"},  // cut, never rounded up to 10
      {60'000 * 100, 235'000, 1, {10'000'000}, "25.5"},
      {1, 3, 2, {}, "0.33"},
      {5, 0, 2, {}, "none"},
  };
  // Decimals are added only where the short form would misstate the side of a limit. 13,740/11,000
  // is 1.24909: two decimals would give 1.25, a limit it misses, so a third makes it 1.249.
  // 1150/1000 equals its limit and keeps two. A zero denominator gives the word none.
  for (const Case &c : cases) EXPECT_EQ(money::exact_decimal(c.num, c.den, c.least, c.limits), c.shown) << c.num << "/" << c.den;
}
