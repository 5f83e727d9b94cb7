#include "adif/AdifReader.h"
#include "adif/AdifTags.h"

#include <gtest/gtest.h>

#include <random>

#include "RecordValues.h"


namespace tarvelo {
namespace {

enum class Known { Left, Shown };

// What the reader hands out of `bytes`: "line: NAME=value ..." per record (with Known::Shown, then
// where the first of each known field is: "| 0 - 3 ..."), then the line of text left without
// <EOR> and that of an end mark with text after it.
std::vector<std::string> ReadAll(std::string_view bytes, bytes::Steps steps = bytes::Steps::Wide,
                                 std::size_t readSize = AdifReader::kReadSize, Known known = Known::Left) {
  MemorySource source(bytes);
  AdifReader reader(source, nullptr, steps, readSize);
  if (!reader.SkipHeader()) return {"no header end"};
  std::vector<std::string> seen;
  RecordText record;
  std::int64_t line = 0;
  while (reader.NextRecord(record, line)) {
    std::string text = std::to_string(line) + ":";
    for (const AdifField& field : record.Fields()) {
      text.append(" ").append(record.NameOf(field)).append(field.malformed() ? "!" : "=").append(field.value());
    }
    if (known == Known::Shown) {
      text += " |";
      for (std::size_t field = 0; field < kKnownFieldCount; ++field) {
        const AdifField* first = record.Known(static_cast<KnownField>(field));
        text.append(" ").append(first == nullptr ? std::string("-") : std::to_string(first - record.Fields().data()));
      }
    }
    seen.push_back(text);
  }
  seen.push_back("rest " + std::to_string(reader.TextWithoutEorLine()) + " " +
                 std::to_string(reader.TextAfterEndMarkLine()));
  return seen;
}

struct ReadCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> seen;
};

class AdifReaderTest : public ::testing::TestWithParam<ReadCase> {};

// Every case is read whole, and through buffers of 1 to 9 bytes, in wide steps and byte by byte.
TEST_P(AdifReaderTest, HandsOutTheRecordsWithTheLinesTheyBeginOn) {
  EXPECT_EQ(ReadAll(GetParam().bytes), GetParam().seen);
  for (std::size_t readSize = 1; readSize < 10; ++readSize) {
    EXPECT_EQ(ReadAll(GetParam().bytes, bytes::Steps::Wide, readSize), GetParam().seen) << readSize;
    EXPECT_EQ(ReadAll(GetParam().bytes, bytes::Steps::Plain, readSize), GetParam().seen) << readSize;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdifReaderTest,
    ::testing::Values(
        ReadCase{"CrLf", "h\r\n<eoh>\r\n<call:2>k1<eor>\r\n<call:2>k2<eor>\r\n", {"3: CALL=K1", "4: CALL=K2", "rest 0 0"}},
        ReadCase{"LfOnly", "h\n<eoh>\n<call:2>k1<eor>\n\n<call:2>k2<eor>", {"3: CALL=K1", "5: CALL=K2", "rest 0 0"}},
        ReadCase{"CrOnly", "h\r<eoh>\r<call:2>k1<eor>\r<call:2>k2<eor>", {"3: CALL=K1", "4: CALL=K2", "rest 0 0"}},
        ReadCase{"Mixed", "h\r\n<eoh>\n\r<call:2>k1<eor>\r\r\n<call:2>k2<eor>", {"4: CALL=K1", "6: CALL=K2", "rest 0 0"}},
        // Line ends are no part of the text: a tag, a value and "<EOR>" may be broken across lines.
        ReadCase{"BrokenAcrossLines", "h <eoh>\r\n<ca\r\nll:4>w1\r\naw <e\nor>", {"2: CALL=W1AW", "rest 0 0"}},
        ReadCase{"RecordOverLines", "<call:2>k1\r\n\r\n<mode:2>cw<eor>", {"1: CALL=K1 MODE=CW", "rest 0 0"}},
        // The header.
        ReadCase{"NoHeader", " \t\r\n<call:2>k1<eor>", {"2: CALL=K1", "rest 0 0"}},
        ReadCase{"ByteOrderMarkNotFirst", " \xEF\xBB\xBF<call:2>k1<eor>", {"no header end"}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF<call:2>k1<eor>", {"1: CALL=K1", "rest 0 0"}},
        ReadCase{"HeaderStartingWithATag", "<adif_ver:5>3.1.4<eoh><call:2>k1<eor>", {"1: CALL=K1", "rest 0 0"}},
        ReadCase{"EohAfterTheFirstRecordIsNoHeaderEnd", "<call:2>k1<eor><eoh><call:2>k2<eor>",
                 {"1: CALL=K1", "1: CALL=K2", "rest 0 0"}},
        ReadCase{"EohInsideAValueOfAHeaderlessLog", "<comment:5><eoh><call:2>k1<eor>",
                 {"1: COMMENT=<EOH> CALL=K1", "rest 0 0"}},
        ReadCase{"EohInsideAHeaderValue", "log <programid:5><eoh> <eoh>\r\n<call:2>k1<eor>", {"2: CALL=K1", "rest 0 0"}},
        ReadCase{"EohBrokenAcrossLinesEndsNoHeader", "x<eo\r\nh>\r\n<call:2>k1<eor>", {"no header end"}},
        ReadCase{"TextWithoutHeaderEnd", "log\r\n<call:2>k1<eor>", {"no header end"}},
        ReadCase{"OnlyBlanks", " \r\n\t", {"no header end"}},
        ReadCase{"Empty", "", {"no header end"}},
        // Record ends.
        ReadCase{"EorInsideAComment", "<comment:9>a<eor>b c <call:2>k1<eor>",
                 {"1: COMMENT=A<EOR>B C CALL=K1", "rest 0 0"}},
        ReadCase{"TextWithoutEor", "h<eoh>\r\n<call:2>k1<eor>\r\n  \r\n <call:2>k2", {"2: CALL=K1", "rest 4 0"}},
        ReadCase{"EndMarkWithTextAfter", std::string("h<eoh><call:2>k1<eor>\r\n\x1a\r\nrest", 28),
                 {"1: CALL=K1", "rest 0 2"}},
        ReadCase{"EndMarkWithBlanksAfter", std::string("h<eoh><call:2>k1<eor>\x1a \r\n\x1a", 25),
                 {"1: CALL=K1", "rest 0 0"}},
        ReadCase{"EndMarkInsideARecord", std::string("h<eoh><call:2>k1<eor><call:2>k\x1a" "2<eor>", 36),
                 {"1: CALL=K1", "rest 1 1"}},
        ReadCase{"MalformedTag", "h<eoh><mode:x>cw<call:2>k1<eor>", {"1: MODE! CALL=K1", "rest 0 0"}},
        // Lengths: in UTF-8 characters up to a tag right after the value, in records of one shape too.
        ReadCase{"Utf8LengthBeforeATag", "h<eoh><name:4>j\xC3\xB6rg<eor><name:4>j\xC3\xB6rg<eor>\r\n<name:4>j\xC3\xB6rg<eor>",
                 {"1: NAME=J\xC3\xB6RG", "1: NAME=J\xC3\xB6RG", "2: NAME=J\xC3\xB6RG", "rest 0 0"}},
        ReadCase{"Utf8LengthEndingInATwoByteLetter", "h<eoh><name:2>j\xC3\xB6<eor><name:2>j\xC3\xB6<call:2>k1<eor>",
                 {"1: NAME=J\xC3\xB6", "1: NAME=J\xC3\xB6 CALL=K1", "rest 0 0"}},
        // A "<" with no digits after its name and ":" opens no tag: a value runs on past it.
        ReadCase{"ALengthPastANoTag", "h<eoh><comment:40>mail <x:y> now<call:2>k1<eor><comment:14>mail <x:y> now<eor>",
                 {"1: COMMENT=MAIL <X:Y> NOW CALL=K1", "1: COMMENT=MAIL <X:Y> NOW", "rest 0 0"}},
        // The largest length a signed 32-bit number holds is one; one more is a malformed tag.
        ReadCase{"TheLargestLength", "h<eoh><mode:2147483647>cw<eor><mode:2147483648>cw<call:2>k1<eor>",
                 {"1: MODE=CW", "1: MODE! CALL=K1", "rest 0 0"}}),
    [](const auto& info) { return info.param.name; });

// Records of one shape that give a field twice (CALL first and again sixth): the first is the known
// field in every record, read in wide steps as byte by byte.
TEST(AdifReaderTest, AFieldGivenTwiceIsTheFirstInEveryRecordOfOneShape) {
  std::string log = "h<eoh>\r\n";
  for (int i = 0; i < 30; ++i) {
    log += "<call:3>k" + std::to_string(i % 10) + "a<mode:2>cw<band:3>20m<freq:6>14.025<stx:1>1<call:4>w1aw<eor>\r\n";
  }
  for (const bytes::Steps steps : {bytes::Steps::Wide, bytes::Steps::Plain}) {
    MemorySource source(log);
    AdifReader reader(source, nullptr, steps);
    ASSERT_TRUE(reader.SkipHeader());
    RecordText record;
    std::int64_t line = 0;
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(reader.NextRecord(record, line));
      ASSERT_EQ(CallValue(record), std::string("K").append(std::to_string(i % 10)).append("A")) << i;
      ASSERT_EQ(record.Known(KnownField::Call), &record.Fields()[0]) << i;
    }
  }
}

TEST(AdifReaderTest, TurnsLettersIntoCapitalsAndTellsProgressAfterEachRead) {
  const std::string bytes = "h<eoh>" + std::string(3 * AdifReader::kReadSize, ' ') + "<call:4>w1aw<eor>";
  MemorySource source(bytes);
  std::vector<std::uint64_t> told;
  const Progress progress = [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, bytes.size());
    told.push_back(done);
  };
  AdifReader reader(source, &progress);
  ASSERT_TRUE(reader.SkipHeader());
  RecordText record;
  std::int64_t line = 0;
  ASSERT_TRUE(reader.NextRecord(record, line));
  EXPECT_EQ(CallValue(record), "W1AW");
  EXPECT_FALSE(reader.NextRecord(record, line));
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), bytes.size());
  EXPECT_GE(told.size(), 3u);
}

struct TooLongCase {
  std::string name;
  std::string line;  // repeated to the limit: its text, and its line ends, count toward it
  std::size_t times;
};

class RecordTooLongTest : public ::testing::TestWithParam<TooLongCase> {};

TEST_P(RecordTooLongTest, ARecordLongerThanTheLimitFailsWithItsLineAndStart) {
  std::string bytes = "h<eoh>\r\n\r\n<comment:3>abc";
  for (std::size_t i = 0; i < GetParam().times; ++i) bytes += GetParam().line;
  MemorySource source(bytes);
  AdifReader reader(source);
  ASSERT_TRUE(reader.SkipHeader());
  RecordText record;
  std::int64_t line = 0;
  try {
    reader.NextRecord(record, line);
    ADD_FAILURE();
  } catch (const RecordTooLong& error) {
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.start, ("<COMMENT:3>ABC" + std::string(301, 'X')).substr(0, 301));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordTooLongTest,
                         ::testing::Values(TooLongCase{"Text", "x", kMaxRecordSize},
                                           TooLongCase{"LinesOfOneByte", "x\n", kMaxRecordSize / 2 + 1},
                                           TooLongCase{"LinesOfOneByteAndEmptyOnes", "x\n\n\n", kMaxRecordSize / 3 + 1}),
                         [](const auto& info) { return info.param.name; });

TEST(AdifReaderTest, ARecordOfMegabytesAcrossManyReadsIsWhole) {
  const std::string value(3 << 20, 'v');
  const std::string bytes = "h<eoh><call:2>k1<comment:" + std::to_string(value.size()) + ">" + value + "<eor>";
  MemorySource source(bytes);
  AdifReader reader(source);
  ASSERT_TRUE(reader.SkipHeader());
  RecordText record;
  std::int64_t line = 0;
  ASSERT_TRUE(reader.NextRecord(record, line));
  EXPECT_EQ(FindTagValue(record, "COMMENT")->size(), value.size());
}

// Random text made of the characters that matter to the reader, read in wide steps through a
// small buffer and byte by byte through a large one.
TEST(AdifReaderTest, WideStepsAgreeWithTheByteByByteReference) {
  std::mt19937 random(7);
  const std::string alphabet = "<>:<EOR>eoh<CALL:12>\r\n \t\x1a\xC3\x96" "0123456789aZ_";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const std::size_t size = random() % 400;
    for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % alphabet.size()];
    const std::size_t readSize = 1 + random() % 70;
    EXPECT_EQ(ReadAll(bytes, bytes::Steps::Wide, readSize), ReadAll(bytes, bytes::Steps::Plain)) << bytes;
  }
}

// Logs as loggers write them: records of one shape, their fields mostly in the same order, with
// the faults of real logs mixed in (a field left out or moved, a length miscounted, a tag inside a
// value, a field twice, long and lower-case names, other separators); read in wide steps, which
// expect each tag to repeat the one at its place in the record before, and byte by byte: the same
// fields, and the same first field of each known name.
TEST(AdifReaderTest, RecordsOfOneShapeReadInWideStepsAgreeWithTheByteByByteReference) {
  std::mt19937 random(19);
  const std::vector<std::string> names = {"CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE", "RST_SENT",
                                          "RST_RCVD", "STX", "SRX", "STATE", "GRIDSQUARE", "MY_GRIDSQUARE",
                                          "CONTEST_ID", "COMMENT", "APP_N1MM_EXCHANGE1", "call", "Stx_String"};
  const std::vector<std::string> separators = {" ", "", "\r\n", "  ", "\t", "\n"};
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> shape(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(3 + random() % 15));
    std::string log = "generated <EOH>\r\n";
    const std::string separator = separators[random() % separators.size()];
    for (int record = 0; record < 40; ++record) {
      std::vector<std::string> fields = shape;
      if (random() % 5 == 0) fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(random() % fields.size()));
      if (random() % 7 == 0) std::swap(fields.front(), fields.back());
      if (random() % 6 == 0) {
        const std::string twice = fields[random() % fields.size()];
        fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(random() % (fields.size() + 1)), twice);
      }
      for (const std::string& name : fields) {
        std::string value(random() % 14, 'a');
        for (char& c : value) c = "aZ09 <>:\xC3\x96."[random() % 12];
        std::size_t length = value.size();
        if (random() % 11 == 0) length += random() % 3;
        if (random() % 13 == 0 && length > 0) --length;
        std::string digits = std::to_string(length);
        if (random() % 17 == 0) digits = "0" + digits;
        if (random() % 19 == 0) digits += ":S";
        log += "<" + name + ":" + digits + ">" + value + (random() % 9 == 0 ? std::string(" ") : separator);
      }
      log += "<EOR>" + (random() % 2 == 0 ? separator : std::string("\r\n"));
    }
    for (const std::size_t readSize : {AdifReader::kReadSize, std::size_t{200}, std::size_t{33}}) {
      ASSERT_EQ(ReadAll(log, bytes::Steps::Wide, readSize, Known::Shown),
                ReadAll(log, bytes::Steps::Plain, AdifReader::kReadSize, Known::Shown))
          << log;
    }
  }
}

}  // namespace
}  // namespace tarvelo
