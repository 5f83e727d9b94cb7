// Layouts: the built-in files, layout files a user writes, the parts a user gives, and the lines
// each built-in layout makes of real-shaped records (compared byte for byte with tests/data/layouts).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "cabrillo/BuiltInLayouts.h"
#include "MemoryRun.h"
#include "TestFiles.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Layout.h"

namespace tarvelo {
namespace {

using namespace std::string_literals;
using test::DataFile;
using test::ReadBytes;

// A name is followed both ways here: from each parsed file to its contests, and from each contest
// name through FindContest back to the text of the same file. The names of all the files are
// gathered in one list, so that the checks after the loop can compare across files.
TEST(BuiltInLayoutsTest, EachFileIsALayoutWhoseContestsAreTheNamesItIsFoundBy) {
  std::vector<std::string> names;
  for (const BuiltInLayout& builtIn : BuiltInLayouts()) {
    // The parser is given a file name and not only the text, because the layout's id comes from
    // it: "sprint.toml" gives the id "sprint", as ReadsAFileOfOnesOwn shows further down.
    const auto file = ParseLayout(builtIn.text, std::string(builtIn.id) + ".toml");
    EXPECT_EQ(file->layout.id, builtIn.id);
    EXPECT_FALSE(file->layout.reference.empty()) << builtIn.id;
    std::vector<std::string> contests;
    for (const ContestEntry& contest : file->contests) {
      contests.push_back(contest.name);
      names.push_back(contest.name);
      const ContestEntry* found = FindContest(contest.name);
      // This has to stop the test, since the next line dereferences the entry.
      ASSERT_NE(found, nullptr) << contest.name;
      EXPECT_EQ(BuiltInLayoutText(*found), builtIn.text) << contest.name;
    }
    // The names a run looks its contest up by, which the build takes from the file's text.
    EXPECT_EQ(contests, std::vector<std::string>(builtIn.contests.begin(), builtIn.contests.end())) << builtIn.id;
  }
  // adjacent_find compares neighbours only, so equal names must first be brought together by
  // sorting.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a contest in two files";
  // Contests() holds one entry that no file names, the one for other contests, which asks the user
  // for a name. Hence the one added to the count.
  EXPECT_EQ(Contests().size(), names.size() + 1);
}

TEST(BuiltInLayoutsTest, TheListIsSortedWithTheOtherContestsLast) {
  const auto& list = Contests();
  // The order to check ignores case, so that "PACCdigi" is compared as "PACCDIGI". The cast to
  // unsigned char is needed because std::toupper is undefined for negative values, which a plain
  // char can hold.
  const auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  // The bound i + 1 < size leaves the last entry out, as it stands last whatever its name. With
  // five entries, i runs from 1 to 3 and the entries 0 to 3 are compared. The comparison is
  // strict, so two names that differ only in case fail too.
  for (std::size_t i = 1; i + 1 < list.size(); ++i) {
    EXPECT_LT(upper(list[i - 1]->name), upper(list[i]->name));
  }
  EXPECT_TRUE(list.back()->asksName);
  // The contests that contesters enter, each with its sponsor's line.
  const std::map<std::string, std::string> lines = {
      {"ARRL-SS-CW", "nr p ck sec"},   {"ARRL-SS-SSB", "nr p ck sec"},     {"ARRL-FD", "class sec"},
      {"WFD", "class sec"},            {"NAQP-CW", "name qth"},            {"NAQP-SSB", "name qth"},
      {"NAQP-RTTY", "name qth"},       {"NA-SPRINT-CW", "nr name qth"},    {"NA-SPRINT-SSB", "nr name qth"},
      {"NA-SPRINT-RTTY", "nr name qth"}, {"ARRL-VHF-JAN", "grid"},         {"ARRL-VHF-JUN", "grid"},
      {"ARRL-VHF-SEP", "grid"},        {"ARRL-UHF-AUG", "grid"},           {"ARRL-222", "grid"},
      {"CQ-VHF", "grid"},              {"STEW-PERRY", "grid"},             {"CWOPS-CWT", "name nr"},
      {"RSGB-IOTA", "rst nr iota"},    {"DARC-WAEDC-CW", "rst nr"},        {"DARC-WAEDC-SSB", "rst nr"},
      {"DARC-WAEDC-RTTY", "rst nr"},   {"ARRL-DIGI", "grid"},              {"WW-DIGI", "grid"},
      {"CQ-WW-CW", "rst exch"},        {"IARU-HF", "rst exch"},            {"PACCdigi", "rst exch"}};
  // Both sides of a contest are held to the same labels, and their order counts, as they are
  // compared as one string.
  for (const auto& [name, labels] : lines) {
    const ContestEntry* contest = FindContest(name);
    ASSERT_NE(contest, nullptr) << name;
    for (const Side side : {Side::Sent, Side::Received}) {
      std::string found;
      // The space goes in only when something is already there, so "nr", "p", "ck" and "sec"
      // become "nr p ck sec" with no space at either end.
      for (const LayoutPart& part : contest->layout->PartsOf(side)) found += (found.empty() ? "" : " ") + part.label;
      EXPECT_EQ(found, labels) << name;
    }
  }
}

// What a test types for the fixed sent parts of any layout, by label.
const std::map<std::string, std::string>& TypedParts() {
  // Built at the first call and kept until the program ends, so the returned reference stays valid
  // for every caller.
  static const std::map<std::string, std::string> typed = {
      {"p", "A"}, {"ck", "72"}, {"sec", "CT"}, {"class", "2A"}, {"name", "PETE"}, {"qth", "CT"}, {"nr", "1234"}};
  return typed;
}

// The options of a multi-transmitter entry for `contest`, its fixed sent parts typed.
ConversionOptions EntryFor(const ContestEntry& contest) {
  // The options keep a pointer to the contest, not a copy, so the entry passed in must outlive
  // them. MULTI-OP with TWO transmitters and a named field is a combination that gives the QSO
  // lines a transmitter column, which the expected files therefore cover as well.
  ConversionOptions options = test::TestOptions();
  options.CallUsed = "W1XYZ";
  options.Contest = &contest;
  options.CategoryOperator = "MULTI-OP";
  options.CategoryTransmitter = "TWO";
  options.TransmitterField = "RUN";
  options.GridLocator = "FN31PR";
  for (const LayoutPart& part : contest.layout->sent) {
    // Only parts that the layout declares as text need a typed value; serials, reports and fields
    // already have their source. The at() throws for a label that TypedParts lacks, so a built-in
    // layout with a new fixed sent label needs an entry there first.
    if (part.source.kind == PartKind::Text) options.SentParts.push_back({part.label, {PartKind::Text, {}, TypedParts().at(part.label)}});
  }
  return options;
}

// One run of the shared records: the contest to convert them for and the file the result must
// equal.
struct GoldenLayoutCase {
  std::string contest;
  std::string expected;  // in tests/data/layouts
  bool whole = false;    // the sides from STX_STRING and SRX_STRING where they have a value
};

class LayoutLinesTest : public ::testing::TestWithParam<GoldenLayoutCase> {};

// One contest of each built-in layout: records with every field, fields missing, empty, blank,
// longer than their columns, only the second of a list of fields, the whole exchange in one field.
TEST_P(LayoutLinesTest, MakeTheExpectedFile) {
  ConversionOptions options = EntryFor(*FindContest(GetParam().contest));
  // With both options set, the exchange is taken from one ADIF field per side. The records are the
  // same as in the other cases, so the difference in the output comes from these two options
  // alone.
  if (GetParam().whole) {
    options.SentWhole = "STX_STRING";
    options.ReceivedWhole = "SRX_STRING";
  }
  const test::MemoryRun run = test::ConvertInMemory(options, ReadBytes(DataFile("layouts/records.adi")));
  ASSERT_EQ(run.result.outcome, RunOutcome::Completed);
  // The run's file is optional, and an empty optional is unequal to any string, so a run that
  // wrote nothing fails here without being dereferenced.
  EXPECT_EQ(run.file, test::WithVersion(ReadBytes(DataFile("layouts/" + GetParam().expected))));
}

// The cases come from the built-in list itself, so a layout added there is tested without a change
// here, but it needs an expected file named after its id, such as "<id>.log", in
// tests/data/layouts. The first contest stands for the whole layout.
std::vector<GoldenLayoutCase> EveryLayout() {
  std::vector<GoldenLayoutCase> cases;
  for (const BuiltInLayout& builtIn : BuiltInLayouts()) {
    cases.push_back({std::string(builtIn.contests.front()), std::string(builtIn.id) + ".log"});
  }
  // ARRL-SS-CW runs a second time with the whole exchange in one field, against an expected file
  // of its own.
  cases.push_back({"ARRL-SS-CW", "arrl-sweepstakes-whole.log", true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutLinesTest, ::testing::ValuesIn(EveryLayout()),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, and each name must be unique.
                           // "arrl-sweepstakes-whole.log" loses its ending and becomes
                           // "arrl_sweepstakes_whole".
                           std::string name = info.param.expected.substr(0, info.param.expected.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

struct TransmitterCase {
  std::string name;
  // These go into the options unchanged; an empty field means that the user named no ADIF field
  // for the transmitter.
  std::string operatorCategory, transmitterCategory, field;
  std::string run;       // the record's RUN field, "-" for none
  std::string lineEnd;   // the end of its QSO line
  std::string warning;   // a part of the warning about it; empty for none
};

class TransmitterColumnTest : public ::testing::TestWithParam<TransmitterCase> {};

// Each case converts a single record and looks at the end of its one QSO line, then at the
// warnings. The column depends on the two categories and on whether a field is named; the record's
// value decides only what stands in it.
TEST_P(TransmitterColumnTest, EndsTheLinesOfMultiTransmitterEntries) {
  const TransmitterCase& c = GetParam();
  ConversionOptions options = test::TestOptions();
  options.Contest = FindContest("CQ-WW-CW");
  options.CategoryOperator = c.operatorCategory;
  options.CategoryTransmitter = c.transmitterCategory;
  options.TransmitterField = c.field;
  // The length in the tag is computed from the value, so "2" gives <RUN:1>2. An empty value still
  // writes the field, as <RUN:0>, while "-" leaves it out, which keeps the cases Empty and Missing
  // apart.
  const std::string record = "<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20231125<TIME_ON:4>1200<SRX:1>5" +
                             (c.run == "-" ? std::string() : "<RUN:" + std::to_string(c.run.size()) + ">" + c.run) + "<EOR>";
  const test::MemoryRun run = test::ConvertInMemory(options, "<EOH>" + record);
  ASSERT_TRUE(run.file.has_value());
  const std::size_t line = run.file->find("QSO: ");
  // Cuts the line out from "QSO: " up to its CRLF, leaving the CRLF off but keeping the trailing
  // spaces, which the cases compare.
  const std::string qso = run.file->substr(line, run.file->find("\r\n", line) - line);
  EXPECT_EQ(qso.substr(qso.size() - c.lineEnd.size()), c.lineEnd) << qso;
  std::string warnings;
  for (const Warning& warning : run.result.warnings) warnings += warning.text + "\n";
  // A case without a warning only demands that none mentions a transmitter; warnings on other
  // matters do not fail it.
  if (c.warning.empty()) {
    EXPECT_EQ(warnings.find("transmitter"), std::string::npos) << warnings;
  } else {
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
  }
}

// The "5" of the received number anchors each expected end, so the spaces after it show whether
// there is a column. A value of 2 is written but warned of, and an empty or missing one leaves its
// place blank. Without a named field, for SINGLE-OP and for UNLIMITED there is no column at all,
// even though the record has a RUN.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransmitterColumnTest,
    ::testing::Values(
        TransmitterCase{"Run", "MULTI-OP", "ONE", "RUN", "0", "W1AW          599 5          0 ", ""},
        TransmitterCase{"Multiplier", "MULTI-OP", "TWO", "RUN", "1", "599 5          1 ", ""},
        TransmitterCase{"Other", "MULTI-OP", "TWO", "RUN", "2", "599 5          2 ",
                        "1 QSO has a transmitter other than 0 or 1 (line 1 of the ADIF file)."},
        TransmitterCase{"Empty", "MULTI-OP", "ONE", "RUN", "", "599 5            ", "1 QSO has a transmitter other"},
        TransmitterCase{"Missing", "MULTI-OP", "ONE", "RUN", "-", "599 5            ", "1 QSO has a transmitter other"},
        TransmitterCase{"NoFieldNamed", "MULTI-OP", "ONE", "", "0", "599 5          ",
                        "name the ADIF field that holds it"},
        TransmitterCase{"SingleOp", "SINGLE-OP", "ONE", "RUN", "0", "599 5          ", ""},
        TransmitterCase{"Unlimited", "MULTI-OP", "UNLIMITED", "RUN", "1", "599 5          ", ""}),
    [](const auto& info) { return info.param.name; });

struct BadFileCase {
  std::string name;
  std::string text;
  // Counted from 1; 0 stands for an error of the file as a whole, such as one without a contest or
  // one over the size limit.
  std::size_t line;
  std::string reason;  // a part of it
};

class BadLayoutFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadLayoutFileTest, IsRefusedWithTheFileTheLineAndTheReason) {
  try {
    ParseLayout(GetParam().text, "my.toml");
    // Reached only when the parser throws nothing; without it a wrongly accepted file would pass
    // the test.
    FAIL() << "accepted";
  } catch (const LayoutError& error) {
    EXPECT_EQ(error.File(), "my.toml");
    EXPECT_EQ(error.Line(), GetParam().line) << error.what();
    EXPECT_NE(error.Reason().find(GetParam().reason), std::string::npos) << error.what();
    const std::string start = "Layout file \"my.toml\"";
    EXPECT_EQ(std::string(error.what()).substr(0, start.size()), start);
  }
}

// A file that names its contest, then `parts` as its sent and received parts.
std::string FileWith(const std::string& parts) { return "contest = [{ name = \"MY-TEST\" }]\n" + parts; }

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutFileTest,
    ::testing::Values(
        BadFileCase{"Syntax", FileWith("[[sent]]\nlabel = \"nr\n"), 3, ""},
        BadFileCase{"UnknownKey", FileWith("[[sent]]\nlabel = \"nr\"\nwidht = 4\nserial = true\n"), 4, "widht"},
        BadFileCase{"UnknownFileKey", FileWith("colour = \"red\"\n"), 2, "colour"},
        BadFileCase{"UnknownSource", FileWith("[[sent]]\nlabel = \"nr\"\ncounter = true\n"), 4, "counter"},
        BadFileCase{"NoSource", FileWith("[[received]]\nlabel = \"nr\"\nwidth = 4\n"), 2, "has no source"},
        BadFileCase{"TwoSources", FileWith("[[sent]]\nlabel = \"nr\"\nserial = true\ntext = \"5\"\n"), 5, "more than one source"},
        BadFileCase{"WidthZero", FileWith("[[sent]]\nlabel = \"nr\"\nwidth = 0\nserial = true\n"), 4, "from 1 to 64"},
        BadFileCase{"WidthOver64", FileWith("[[sent]]\nlabel = \"nr\"\nwidth = 65\nserial = true\n"), 4, "from 1 to 64"},
        BadFileCase{"WidthNoNumber", FileWith("[[sent]]\nlabel = \"nr\"\nwidth = \"4\"\nserial = true\n"), 4, "from 1 to 64"},
        BadFileCase{"TwoPartsOneLabel",
                    FileWith("[[sent]]\nlabel = \"nr\"\nserial = true\n[[sent]]\nlabel = \"NR\"\ntext = \"A\"\n"), 6,
                    "two [[sent]] parts are labelled"},
        BadFileCase{"ThirteenParts", [] {
                      std::string parts;
                      for (int i = 0; i < 13; ++i) parts += "[[received]]\nlabel = \"p" + std::to_string(i) + "\"\nfields = \"X\"\n";
                      return FileWith(parts);
                    }(),
                    38, "more than 12"},
        BadFileCase{"NoContest", "[[sent]]\nlabel = \"nr\"\nserial = true\n", 0, "names no contest"},
        BadFileCase{"ReceivedText", FileWith("[[received]]\nlabel = \"name\"\ntext = \"JOE\"\n"), 4, "never a fixed text"},
        BadFileCase{"ReceivedSerial", FileWith("[[received]]\nlabel = \"nr\"\nserial = true\n"), 4, "counts only what is sent"},
        BadFileCase{"NoFieldName", FileWith("[[received]]\nlabel = \"qth\"\nfields = [\"STATE\", \"\"]\n"), 4, "no ADIF field name"},
        BadFileCase{"BadCategory", "contest = [{ name = \"MY-TEST\", mode = \"CWW\" }]\n", 1, "no CATEGORY-MODE"},
        BadFileCase{"NotText", "contest = [{ name = \"MY-TEST\" }]\n\0\0\0"s, 2, "no text"},
        BadFileCase{"OverLimit", FileWith("# " + std::string(64 * 1024, 'x') + "\n"), 0, "larger than 64 KiB"}),
    [](const auto& info) { return info.param.name; });

TEST(LayoutFileTest, ReadsAFileOfOnesOwn) {
  const test::TempDir dir;
  const std::string path = dir.Write("sprint.toml",
                                     "# A sprint of our club: serial number and name.\n"
                                     "title = \"Club sprint\"\n"
                                     "[[contest]]\nname = \"CLUB-SPRINT\"\nmode = \"cw\"\n"
                                     "[[sent]]\nlabel = \"nr\"\nwidth = 3\nalign = \"right\"\nserial = true\n"
                                     "[[sent]]\nlabel = \"name\"\ntext = \"Jörg\"\n"
                                     "[[received]]\nlabel = \"nr\"\nwidth = 3\nalign = \"right\"\nfields = \"SRX\"\n"
                                     "[[received]]\nlabel = \"name\"\nfields = [\"NAME\", \"FIRST_NAME\"]\ncut = 8\n");
  const auto file = ReadLayoutFile(path);
  ASSERT_EQ(file->contests.size(), 1u);
  EXPECT_EQ(file->contests[0].name, "CLUB-SPRINT");
  EXPECT_EQ(file->contests[0].mode, "CW");
  // The entry points into the file object that holds it, so it is valid only as long as that
  // object lives.
  EXPECT_EQ(file->contests[0].layout, &file->layout);
  EXPECT_EQ(file->layout.id, "sprint");
  ASSERT_EQ(file->layout.sent.size(), 2u);
  EXPECT_EQ(file->layout.sent[0].source.kind, PartKind::Serial);
  EXPECT_EQ(file->layout.sent[0].align, PartAlign::Right);
  // The escape ends at the R because that is no hexadecimal digit; a letter from A to F there
  // would be read as part of it.
  EXPECT_EQ(file->layout.sent[1].source.text, "J\xd6RG");  // Windows-1250 capitals, as typed text
  EXPECT_EQ(file->layout.received[1].source.fields, (std::vector<std::string>{"NAME", "FIRST_NAME"}));
  EXPECT_EQ(file->layout.received[1].source.cut, 8u);

  ConversionOptions options = test::TestOptions();
  // The layout and the contest must come from the same file object, as the contest is a pointer
  // into it.
  options.Layout = file;
  options.Contest = &file->contests[0];
  // The record has no sent number, so the 9 in the expected line comes from here.
  options.SentGroupText = "9";
  const test::MemoryRun run = test::ConvertInMemory(
      options, "<EOH><CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20231125<TIME_ON:4>1200<SRX:2>12"
               "<FIRST_NAME:11>MAXIMILIANO<EOR>");
  ASSERT_TRUE(run.file.has_value());
  EXPECT_NE(run.file->find("\r\nCONTEST: CLUB-SPRINT\r\n"), std::string::npos);
  // The 9 and the 12 are set right in their three columns. NAME is missing, so the second field,
  // FIRST_NAME, is used, and the cut of 8 shortens MAXIMILIANO to MAXIMILI.
  EXPECT_NE(run.file->find("X1Y             9 J\xd6RG W1AW           12 MAXIMILI \r\n"), std::string::npos) << *run.file;
}

TEST(LayoutFileTest, AFileThatCannotBeReadIsRefusedNamingIt) {
  const test::TempDir dir;
  for (const std::string& path : {(dir.path() / "none.toml").string(), dir.path().string()}) {
    try {
      ReadLayoutFile(path);
      // Unlike FAIL, this does not leave the test, so the second path is still tried.
      ADD_FAILURE() << path;
    } catch (const LayoutError& error) {
      EXPECT_EQ(error.File(), path);
      EXPECT_EQ(error.Line(), 0u);
    }
  }
}

struct TypedSourceCase {
  Side side;
  std::string typed;
  PartKind kind;
  std::vector<std::string> fields;
  std::string text;
};

class PartSourceFromTextTest : public ::testing::TestWithParam<TypedSourceCase> {};

// What a text means depends on the side. A sent part may be a fixed text, so field names need a
// leading "@" there; a received part is never a fixed text, so bare names are read as fields and
// the "@" is optional.
TEST_P(PartSourceFromTextTest, ReadsWhatTheUserTyped) {
  const TypedSourceCase& c = GetParam();
  const PartSource source = PartSourceFromText(c.side, c.typed);
  EXPECT_EQ(source.kind, c.kind) << c.typed;
  EXPECT_EQ(source.fields, c.fields) << c.typed;
  EXPECT_EQ(source.text, c.text) << c.typed;
  // What the window and the page show for it reads back the same.
  const PartSource again = PartSourceFromText(c.side, TextOfSource(c.side, source));
  EXPECT_EQ(again.kind, source.kind);
  EXPECT_EQ(again.fields, source.fields);
  EXPECT_EQ(again.text, source.text);
}

// Keywords and field names are taken in any case, and field names come out in capitals, so
// "@my_state" gives MY_STATE. The order around "|" is kept. An empty text is a valid sent part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartSourceFromTextTest,
    ::testing::Values(TypedSourceCase{Side::Sent, "2A", PartKind::Text, {}, "2A"},
                      TypedSourceCase{Side::Sent, "", PartKind::Text, {}, ""},
                      TypedSourceCase{Side::Sent, "serial", PartKind::Serial, {}, ""},
                      TypedSourceCase{Side::Sent, "REPORT", PartKind::Report, {}, ""},
                      TypedSourceCase{Side::Sent, "@my_state", PartKind::Fields, {"MY_STATE"}, ""},
                      TypedSourceCase{Side::Sent, "@MY_ARRL_SECT|MY_STATE", PartKind::Fields, {"MY_ARRL_SECT", "MY_STATE"}, ""},
                      TypedSourceCase{Side::Received, "STATE|VE_PROV", PartKind::Fields, {"STATE", "VE_PROV"}, ""},
                      TypedSourceCase{Side::Received, "@NAME", PartKind::Fields, {"NAME"}, ""},
                      TypedSourceCase{Side::Received, "report", PartKind::Report, {}, ""}));

TEST(PartSourceFromTextTest, RefusesAnEmptyFieldName) {
  // The empty name stands alone, last, in the middle, or is the whole text, which a received part
  // does not allow although a sent one does. "NA ME" is refused for its space.
  for (const char* typed : {"@", "@STATE|", "STATE||VE_PROV", "", "NA ME"}) {
    EXPECT_THROW(PartSourceFromText(Side::Received, typed), std::invalid_argument) << typed;
  }
}

TEST(ContestNameTest, AnOtherContestsNameACheckerMayNotKnowIsWarnedOfAndWritten) {
  // A space causes the warning, and so does length: 32 characters pass and 33 are warned of. The
  // warning never changes the output, as the name is looked for in the file in all four cases.
  for (const auto& [name, warned] : std::vector<std::pair<std::string, bool>>{
           {"MY-SPRINT-2025", false}, {"OK-OM DX", true}, {std::string(33, 'A'), true}, {std::string(32, 'A'), false}}) {
    ConversionOptions options = test::TestOptions();
    options.Contest = &OtherContests();
    options.ContestName = name;
    const test::MemoryRun run = test::ConvertInMemory(
        options, "<EOH><CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20231125<TIME_ON:4>1200<EOR>");
    ASSERT_TRUE(run.file.has_value());
    // The line breaks on both sides make this match the whole line, so a shortened or extended
    // name would not be found.
    EXPECT_NE(run.file->find("\r\nCONTEST: " + name + "\r\n"), std::string::npos);
    const bool found = std::any_of(run.result.warnings.begin(), run.result.warnings.end(),
                                   [](const Warning& w) { return w.kind == WarningKind::ContestName; });
    EXPECT_EQ(found, warned) << name;
  }
}

}  // namespace
}  // namespace tarvelo
