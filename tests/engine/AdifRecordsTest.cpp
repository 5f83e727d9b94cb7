#include "AdifRecords.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

struct ScanCase {
  std::string name;
  std::vector<std::string> pieces;
  int piece;            // index of the piece in which the marker is found; -1 for none
  std::size_t after;    // offset just past the marker in that piece
};

class MarkerScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(MarkerScannerTest, FindsTheMarkerAcrossPieces) {
  MarkerScanner scanner("<eoh>");
  int found = -1;
  std::size_t after = 0;
  for (std::size_t i = 0; i < GetParam().pieces.size() && found < 0; ++i) {
    after = scanner.Scan(GetParam().pieces[i]);
    if (after != std::string_view::npos) found = static_cast<int>(i);
  }
  EXPECT_EQ(found, GetParam().piece);
  if (found >= 0) {
    EXPECT_EQ(after, GetParam().after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerScannerTest,
    ::testing::Values(ScanCase{"Whole", {"x<EOH>rest"}, 0, 6}, ScanCase{"LowerCase", {"<eoh>"}, 0, 5},
                      ScanCase{"MixedCase", {"ab", "c<EoH>"}, 1, 6}, ScanCase{"Split", {"ab<EO", "h>rest"}, 1, 2},
                      ScanCase{"SplitThreeWays", {"<", "e", "oh", ">r"}, 3, 1},
                      ScanCase{"None", {"<eo", "x>", "<eor>"}, -1, 0}),
    [](const auto& info) { return info.param.name; });

TEST(MarkerScannerTest, ANewLineForgetsTheLastOne) {
  MarkerScanner scanner("<eoh>");
  EXPECT_EQ(scanner.Scan("<eo"), std::string_view::npos);
  scanner.StartLine();
  EXPECT_EQ(scanner.Scan("h>"), std::string_view::npos);
}

std::vector<std::string> Split(const std::vector<std::string>& pieces, std::string* pending = nullptr) {
  RecordSplitter splitter;
  std::vector<std::string> records;
  for (const std::string& piece : pieces) {
    splitter.Append(piece, 1, [&](const RecordText& record, std::int64_t) { records.emplace_back(record.text()); });
  }
  if (pending != nullptr) *pending = splitter.Pending();
  return records;
}

TEST(RecordSplitterTest, EveryEorEndsOneRecordAndTheRestStartsTheNext) {
  std::string pending;
  EXPECT_EQ(Split({"<CALL:2>K1<EOR><CALL:2>K2<EOR><CALL:2>", "K3"}, &pending),
            (std::vector<std::string>{"<CALL:2>K1<EOR>", "<CALL:2>K2<EOR>"}));
  EXPECT_EQ(pending, "<CALL:2>K3");
}

TEST(RecordSplitterTest, ARecordAndItsMarkerMaySpanPieces) {
  EXPECT_EQ(Split({"<CALL:2>", "K1<E", "O", "R>", "<CALL:2>K2<EOR>"}),
            (std::vector<std::string>{"<CALL:2>K1<EOR>", "<CALL:2>K2<EOR>"}));
}

TEST(RecordSplitterTest, ManyRecordsInOneHugePieceAreSplitInLinearTime) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "<CALL:4>K1AB<EOR>";
  EXPECT_EQ(Split({text}).size(), 200000u);
}

}  // namespace
}  // namespace tarvelo
