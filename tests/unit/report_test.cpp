// The typeset document's pieces: figures as it writes them, the capitals it
// gives the plan's narratives, and the PDF the financial workbook asks for
// beside the plan file.
#include <gtest/gtest.h>

#include <filesystem>

#include "plan/plan_record.h"
#include "report/figures.h"
#include "report/prose.h"
#include "report/report.h"
#include "support.h"

TEST(ReportFigures, MoneyAsTheDocumentWritesIt) {
  struct Case {
    int64_t cents;
    bool with_cents;
    const char *shown;
  } cases[] = {
      {0, false, "0"},           {49, false, "0"},          {50, false, "1"},
      {-50, false, "(1)"},       {-49, false, "0"},         {123456, false, "1,235"},
      {99999999, false, "1,000,000"}, {-1905292, false, "(19,053)"}, {123456, true, "1,234.56"},
      {5, true, "0.05"},         {-100, true, "(1.00)"},    {99999999999, true, "999,999,999.99"},
      {INT64_MIN, true, "(92,233,720,368,547,758.08)"},
  };
  for (const Case &c : cases) EXPECT_EQ(money_figure(c.cents, c.with_cents), c.shown) << c.cents;
}

TEST(ReportFigures, ThePlansMoneyText) {
  struct Case {
    const char *stored;
    const char *shown;
    int64_t cents;
  } cases[] = {
      {" 60,000", "60,000", 6000000}, {"- 18,400", "(18,400)", -1840000}, {"    123", "123", 12300},
      {"", "", 0},                    {"  abc  ", "", 0},                  {"123,456", "123,456", 12345600},
      {" 6O,000", "", 0},             {"1,,000", "", 0},                   {"  12.50", "12.50", 1250},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(plan_money(c.stored), c.shown) << c.stored;
    EXPECT_EQ(plan_money_cents(c.stored), c.cents) << c.stored;
  }
}

TEST(ReportFigures, PlanTextsAsUtf8WithoutOuterBlanks) {
  char field[12] = "  Caf\x82  ";
  EXPECT_EQ(plan_text(field), "Caf\xC3\xA9");
  char full[4] = {'A', 'B', 'C', 'D'};  // no terminator: read to the field's end
  EXPECT_EQ(plan_text(full), "ABCD");
}

// The document's capitals: a sentence's first word and "i", as the printout
// does, but nothing inside an address, an abbreviation or a number, which
// the printout's rule (whatever follows a full stop) would change.
TEST(ReportProse, CapitalsStartSentencesAndLeaveTheRestAsTyped) {
  struct Case {
    const char *typed, *shown;
  } cases[] = {
      {"to sell bicycles. we rent them too. i think so", "to sell bicycles. We rent them too. I think so"},
      {"see www.tidewatercycle.com or write to info@tidewater.com today",
       "see www.tidewatercycle.com or write to info@tidewater.com today"},
      {"open at 9 a.m. every day, e.g. on sundays in the U.S. market", "open at 9 a.m. every day, e.g. on sundays in the U.S. market"},
      {"sales of 1.2 million. visitors rise 6.5% a year", "sales of 1.2 million. Visitors rise 6.5% a year"},
      {"is it ready? yes! (we think.) \"it is.\" so", "is it ready? Yes! (We think.) \"It is.\" So"},
      {"from Acme Inc. and Mr. Smith; i'm sure, i'll see", "from Acme Inc. and Mr. Smith; I'm sure, I'll see"},
      {"caf\x82. \x82t\x82", "caf\x82. \x82t\x82"},  // none for a letter beyond ASCII
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(sentence_capitals(c.typed), c.shown) << c.typed;
}

TEST(ReportBeside, ThePdfGoesBesideThePlanFile) {
  TempDir dir;
  plan = PlanRecord{};
  store_text(plan.business_name, "Harbor Bakery");
  store_text(plan.mission, "to bake bread.");
  std::string error;
  std::string where = write_report_beside(plan, (dir / "BAKERY.TXT").string(), nullptr, error);
  EXPECT_EQ(where, (dir / "BAKERY.pdf").string()) << error;
  EXPECT_GT(std::filesystem::file_size(dir / "BAKERY.pdf"), 1000u);
  EXPECT_EQ(write_report_beside(plan, (dir / "missing/BAKERY.TXT").string(), nullptr, error), "");
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}
