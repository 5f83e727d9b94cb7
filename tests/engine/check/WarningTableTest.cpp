#include "check/WarningTable.h"

#include <gtest/gtest.h>

#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

// A log in which every finding was made once or more: each row gives its warnings, of its own kind,
// and the rows together give every kind in WarningKind's order.
TEST(WarningTableTest, TheRowsGiveEveryKindInWarningKindsOrder) {
  ConversionOptions options;
  options.Contest = FindContest("IARU-HF");  // a sent and a received exchange, which pair
  const LinePlan plan = PlanOf(options);
  ASSERT_FALSE(plan.pairs.empty());

  const Finding some{2, 4};
  LogFindings found;
  found.leftOut = 1;
  found.leftOutNamed = {{7, "MODE is missing"}};
  found.anyDay = true;
  found.firstDay = 0;
  found.lastDay = 9;
  found.firstDate = {'2', '0', '2', '3', '0', '1', '0', '1'};
  found.lastDate = {'2', '0', '2', '3', '0', '1', '1', '0'};
  for (const std::size_t c : plan.grouped) found.parts.push_back({c, plan.columns[c].side, some, 0});
  found.timeOff = found.earlier = found.badCall = found.controlCharacters = found.twice = some;
  found.controlColumns = 1;
  found.outOfBand = found.freqOutsideBand = found.freqInOtherBand = found.badDateTime = some;
  found.textWithoutEorLine = 9;
  found.endMarkLine = 10;
  found.pairsDiffer.assign(plan.pairs.size(), some);
  found.sidesDiffer = some;
  found.categoryMode = "CW";
  found.categoryBand = "20M";
  found.otherModes = found.otherBands = found.otherTransmitters = some;
  found.noTransmitter = true;
  found.contestName = "MY TEST";

  std::vector<Warning> warnings;
  for (const WarningRow& row : WarningRows()) {
    const std::size_t before = warnings.size();
    AddWarnings(row, found, plan, warnings);
    ASSERT_GT(warnings.size(), before) << static_cast<int>(row.kind);
    for (std::size_t i = before; i < warnings.size(); ++i) EXPECT_EQ(warnings[i].kind, row.kind) << warnings[i].text;
  }
  std::size_t kind = 0;
  for (const Warning& warning : warnings) {
    ASSERT_LE(kind, static_cast<std::size_t>(warning.kind)) << warning.text;
    kind = static_cast<std::size_t>(warning.kind);
  }
  EXPECT_EQ(WarningRows().size(), static_cast<std::size_t>(WarningKind::ContestName) + 1);
  EXPECT_EQ(warnings.back().kind, WarningKind::ContestName);
}

// A log of no findings but its QSO lines has no warning.
TEST(WarningTableTest, NothingFoundGivesNoWarning) {
  ConversionOptions options;
  options.Contest = FindContest("IARU-HF");
  const LinePlan plan = PlanOf(options);
  LogFindings found;
  found.qsos = 3;
  found.pairsDiffer.resize(plan.pairs.size());
  std::vector<Warning> warnings;
  for (const WarningRow& row : WarningRows()) AddWarnings(row, found, plan, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front().text;
}

}  // namespace
}  // namespace tarvelo
