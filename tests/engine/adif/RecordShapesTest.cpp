// Records of the shapes that once cost far more than their size: each converts as the same record
// of the usual shape does, its lines counted right.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "MemoryRun.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

namespace tarvelo {
namespace {

// `before`, then `filler` `times` over, then `after`, made as it is read: a log of any size in
// little memory.
class RepeatingSource : public ByteSource {
 public:
  RepeatingSource(std::string before, std::string filler, std::size_t times, std::string after)
      : text_{std::move(before), std::move(filler), std::move(after)}, times_(times) {}

  std::size_t Read(std::span<char> buffer) override {
    std::size_t done = 0;
    while (done < buffer.size() && part_ < 3) {
      const std::string& part = text_[part_];
      const std::size_t n = std::min(buffer.size() - done, part.size() - at_);
      std::memcpy(buffer.data() + done, part.data() + at_, n);
      done += n;
      at_ += n;
      if (at_ < part.size()) continue;
      at_ = 0;
      if (part_ != 1 || ++repeated_ >= times_) ++part_;
    }
    return done;
  }
  std::uint64_t Size() const override {
    return text_[0].size() + text_[1].size() * times_ + text_[2].size();
  }
  const std::string& Name() const override { return name_; }

 private:
  std::string text_[3];
  std::size_t times_;
  std::size_t part_ = 0, at_ = 0, repeated_ = 0;
  std::string name_ = "shape.adi";
};

const std::string kHeader = "Test log\n<EOH>\n";
const std::string kStart = "<CALL:5>G4ABC<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200";
const std::string kEnd = "<STX:3>001<SRX:3>002<EOR>\n";
const std::string kNoFrequency = "<CALL:4>K1AB<MODE:2>CW<EOR>\n";  // left out, its line named

struct ShapeCase {
  std::string name;
  std::string before, filler;
  std::size_t times;
  std::string after;
  std::int64_t leftOut;      // the records left out
  std::int64_t leftOutLine;  // where the first of them begins
};

class RecordShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RecordShapeTest, ConvertsAsTheUsualShapeDoes) {
  const ShapeCase& shape = GetParam();
  const test::MemoryRun usual = test::ConvertInMemory(test::TestOptions(), kHeader + kStart + kEnd + kNoFrequency);
  ASSERT_TRUE(usual.file);
  RepeatingSource source(shape.before, shape.filler, shape.times, shape.after);
  MemorySink sink;
  const ConversionResult result = RunConversion(test::TestOptions(), source, sink);
  ASSERT_EQ(result.outcome, RunOutcome::Completed) << (result.failure ? result.failure->text : "");
  EXPECT_EQ(sink.Committed(), usual.file);
  const auto leftOut = std::find_if(result.warnings.begin(), result.warnings.end(),
                                    [](const Warning& w) { return w.kind == WarningKind::LeftOutRecords; });
  ASSERT_NE(leftOut, result.warnings.end());
  EXPECT_EQ(leftOut->count, shape.leftOut);
  EXPECT_EQ(leftOut->line, shape.leftOutLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordShapeTest,
    ::testing::Values(
        // Each declared length reaches 480,000 bytes on, past the tags that follow: 1 MiB of them.
        ShapeCase{"LengthsPastLaterTags", kHeader + kStart, "<APP_X:480000>x ", 65536, kEnd + kNoFrequency, 1, 4},
        // 100 MiB of line ends between two tags of one record.
        ShapeCase{"LineEndsInsideARecord", kHeader + kStart, "\n", std::size_t{100} << 20, kEnd + kNoFrequency, 1,
                  4 + (std::int64_t{100} << 20)},
        ShapeCase{"ThousandsOfTagsInARecord", kHeader + kStart, "<APP_X_NOTE:3>abc", 20000, kEnd + kNoFrequency, 1, 4},
        // A million records without fields before the QSO.
        ShapeCase{"RecordsLeftOut", kHeader, "<EOR>", 1 << 20, kStart + kEnd + kNoFrequency, (1 << 20) + 1, 3}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo
