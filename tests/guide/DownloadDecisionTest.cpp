// The narration transfer's decision table, case by case: each answer's facts
// and the one outcome they lead to.
#include "guide/net/DownloadDecision.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace guide {

// Sits in guide, the namespace of the enum's class, so that argument-dependent lookup lets
// GoogleTest print an outcome in words when the comparison fails.
std::ostream& operator<<(std::ostream& out, DownloadDecision::Outcome outcome) {
  switch (outcome) {
    case DownloadDecision::Outcome::GoOn: return out << "go on";
    case DownloadDecision::Outcome::FailKeep: return out << "fail, keep the partial";
    case DownloadDecision::Outcome::FailDrop: return out << "fail, drop the partial";
    case DownloadDecision::Outcome::Refetch: return out << "drop the partial, fetch whole";
  }
  // Reached only by a value outside the four cases above; without a default label, a compiler can
  // warn when an enumerator has no case.
  return out << "?";
}

namespace {

using Stage = DownloadDecision::Stage;
using Length = DownloadDecision::Length;
using Outcome = DownloadDecision::Outcome;
using Facts = DownloadDecision::Facts;

struct Case {
  const char* what;
  Facts facts;
  Outcome outcome;
};

// GoogleTest finds this overload for the test parameter; without it a failing case would be shown
// as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// A range request's answer, its 206 checks passed unless a case says otherwise.
Facts head(int status, bool ranged = false) {
  // continuable follows ranged, since a range is asked for only to continue a partial. The two
  // move together, so head(503, true) expects the partial kept and head(503) expects it dropped.
  return Facts{.stage = Stage::Head, .ranged = ranged, .status = status, .sameVersion = true, .rightStart = true,
               .continuable = ranged};
}
// status is what had arrived before the failure, 0 when no answer came. ranged is left at its
// default, and the rows built here differ in outcome by continuable alone.
Facts failed(int status, bool continuable) {
  return Facts{.stage = Stage::Failed, .status = status, .continuable = continuable};
}
Facts finished(Length length, bool checked, bool continuable = true) {
  // A Short row with checked false still expects the partial kept, while a Whole one with the same
  // flags expects it dropped, so a failed check alone does not settle the outcome.
  return Facts{.stage = Stage::Finished, .status = 200, .continuable = continuable, .length = length, .checked = checked};
}
// Takes a copy, so a row can spoil one fact of head() and leave the rest passing.
Facts with(Facts facts, bool sameVersion, bool rightStart) {
  facts.sameVersion = sameVersion;
  facts.rightStart = rightStart;
  return facts;
}

class DownloadDecisionTest : public ::testing::TestWithParam<Case> {};

TEST_P(DownloadDecisionTest, MapsTheAnswerToItsOutcome) {
  EXPECT_EQ(DownloadDecision::of(GetParam().facts), GetParam().outcome);
}

// Neighbouring rows show which fact turns the outcome: 416 refetches after a range request but
// fails after a whole one, and a 206 to a range request needs both sameVersion and rightStart to
// go on.
const Case kCases[] = {
    // The headers of the final answer.
    {"200 to a whole request", head(200), Outcome::GoOn},
    {"200 to a range request: the whole anew", head(200, true), Outcome::GoOn},
    {"203 to a range request", head(203, true), Outcome::GoOn},
    {"204", head(204, true), Outcome::GoOn},
    {"206, the partial's version, from its end", head(206, true), Outcome::GoOn},
    {"206 of another tag or length", with(head(206, true), false, true), Outcome::Refetch},
    {"206 from another start", with(head(206, true), true, false), Outcome::Refetch},
    {"206 of another version from another start", with(head(206, true), false, false), Outcome::Refetch},
    {"206 to a whole request", head(206), Outcome::FailDrop},
    {"416 to a range request", head(416, true), Outcome::Refetch},
    {"416 to a whole request", head(416), Outcome::FailDrop},
    {"503 to a range request", head(503, true), Outcome::FailKeep},
    {"500 to a range request", head(500, true), Outcome::FailKeep},
    {"429 to a range request", head(429, true), Outcome::FailKeep},
    {"408 to a range request", head(408, true), Outcome::FailKeep},
    {"503 to a whole request", head(503), Outcome::FailDrop},
    {"404 to a range request", head(404, true), Outcome::FailDrop},
    {"410 to a range request", head(410, true), Outcome::FailDrop},
    {"403 to a range request", head(403, true), Outcome::FailDrop},
    {"304 to a range request", head(304, true), Outcome::FailDrop},
    // A transfer that failed.
    {"no answer, a partial with a strong tag", failed(0, true), Outcome::FailKeep},
    {"no answer, nothing to continue", failed(0, false), Outcome::FailDrop},
    {"cut off after a strong tag", failed(200, true), Outcome::FailKeep},
    {"cut off after no tag or a weak one", failed(200, false), Outcome::FailDrop},
    {"a range answer cut off", failed(206, true), Outcome::FailKeep},
    {"over the bound", Facts{.stage = Stage::Failed, .status = 200, .continuable = true, .tooLarge = true},
     Outcome::FailDrop},
    // A body that ended.
    {"whole and checked", finished(Length::Whole, true), Outcome::GoOn},
    {"whole, refused by the check", finished(Length::Whole, false), Outcome::FailDrop},
    {"short of the whole length, continuable", finished(Length::Short, false), Outcome::FailKeep},
    {"short of the whole length, no strong tag", finished(Length::Short, false, false), Outcome::FailDrop},
    {"longer than the whole length", finished(Length::Long, false), Outcome::FailDrop},
};

INSTANTIATE_TEST_SUITE_P(Answers, DownloadDecisionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest needs unique names of letters, digits and underscores. The
                           // index keeps them unique should two texts flatten alike, and row 4
                           // becomes "4_206__the_partial_s_version__from_its_end"; inserting a row
                           // renumbers those below.
                           std::string name = std::to_string(info.index) + "_";
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace guide
