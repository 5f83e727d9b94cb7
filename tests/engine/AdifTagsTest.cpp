#include "AdifTags.h"

#include <gtest/gtest.h>

#include "ConversionError.h"

namespace tarvelo {
namespace {

TEST(AdifTagsTest, TagPositionCountsFromOneAndMatchesTheWholeOpening) {
  EXPECT_EQ(TagPosition(RecordText("<FREQ_RX:2>14<FREQ:2>14<EOR>"), "<FREQ:"), 14u);
  EXPECT_EQ(TagPosition(RecordText("<SUBMODE:3>FT4<EOR>"), "<MODE:"), 0u);
  EXPECT_EQ(TagPosition(RecordText("<CALL:2>K1"), "<CALL:"), 1u);
}

// Records with decoys for every known field: longer names that begin alike, names cut off at the
// record's end, openings inside values, a field given twice.
class KnownFieldTest : public ::testing::TestWithParam<std::string> {};

TEST_P(KnownFieldTest, FindsTheSamePlaceAsTheGeneralLookup) {
  const RecordText record(GetParam());
  for (std::size_t i = 0; i < kKnownFieldCount; ++i) {
    const auto field = static_cast<KnownField>(i);
    EXPECT_EQ(record.PositionOf(field), TagPosition(record, OpeningOf(field))) << OpeningOf(field);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, KnownFieldTest,
    ::testing::Values(
        "<FREQ_RX:2>14<FREQ:2>14<BAND_RX:3>20M<BAND:3>20M<MODE:2>CW<SUBMODE:3>FT4<EOR>",
        "<QSO_DATE_OFF:8>20230101<QSO_DATE:8>20230102<TIME_OFF:4>1200<TIME_ON:4>1100<EOR>",
        "<RST_SENTX:3>599<RST_RCVD:3>579<RST_SENT:3>589<RST_RCVD:3>569<EOR>",
        "<MY_STATE:2>CT<STATE_CNTY:2>XX<STATE:2>MA<STX_STRING:3>ABC<STX:3>001<SRX_STRING:1>Z<SRX:2>07<EOR>",
        "<COMMENT:12><CALL:2>K1 x<CALL:4>W1AW<CALLX:1>Z<EOR>",
        "<CALL:4>W1AW<STATE:2>NY<STATE:2>VT<RST_",
        "<MODE:2>CW<STX",
        "<STX:", "<", "no tags at all", ""));

struct ValueCase {
  std::string record;
  std::string opening;
  std::string value;
};

class TagValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TagValueTest, ReadsTheLengthAndTheValue) {
  EXPECT_EQ(TagValue(RecordText(GetParam().record), GetParam().opening), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagValueTest,
    ::testing::Values(ValueCase{"<MODE:12>DIGITALVOICE<EOR>", "<MODE:", "DIGITALVOICE"},
                      ValueCase{"<TIME_ON:6:T>143059<EOR>", "<TIME_ON:", "143059"},
                      ValueCase{"<STX:3:N>001<EOR>", "<STX:", "001"},
                      ValueCase{"<QSO_DATE:8:D>20230415", "<QSO_DATE:", "20230415"},
                      ValueCase{"<BAND:0><EOR>", "<BAND:", ""},
                      ValueCase{"<FREQ:10>14.0250000<EOR>", "<FREQ:", "14.0250000"},
                      ValueCase{"<NAME:100>SHORT", "<NAME:", "SHORT"},
                      ValueCase{"<STATE:2>MA<MY_STATE:2>CT", "<STATE:", "MA"},
                      ValueCase{"<RST_SENT:3>59 <EOR>", "<RST_SENT:", "59 "}));

class TagValueErrorTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TagValueErrorTest, RaisesConversionError) {
  EXPECT_THROW(TagValue(RecordText(GetParam().record), GetParam().opening), ConversionError) << GetParam().record;
}

INSTANTIATE_TEST_SUITE_P(Cases, TagValueErrorTest,
                         ::testing::Values(ValueCase{"<CALL:2>K1<EOR>", "<MODE:", ""},
                                           ValueCase{"<MODE:>CW<EOR>", "<MODE:", ""},
                                           ValueCase{"<MODE:X>CW<EOR>", "<MODE:", ""},
                                           ValueCase{"<MODE:2X>CW<EOR>", "<MODE:", ""},
                                           ValueCase{"<MODE:2147483648>CW<EOR>", "<MODE:", ""},
                                           ValueCase{"<MODE:2", "<MODE:", ""},
                                           ValueCase{"<MODE:2:S", "<MODE:", ""}));

struct CallCase {
  std::string record;
  std::string call;
};

class CallValueTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallValueTest, TakesTheTextUpToTheNextTag) { EXPECT_EQ(CallValue(RecordText(GetParam().record)), GetParam().call); }

INSTANTIATE_TEST_SUITE_P(Cases, CallValueTest,
                         ::testing::Values(CallCase{"<CALL:7>DL1ABC <EOR>", "DL1ABC"},
                                           CallCase{"<CALL:3>DL1ABC<EOR>", "DL1ABC"},
                                           CallCase{"<CALL:6:S>DL1ABC<EOR>", "DL1ABC"},
                                           CallCase{"<CALL:6>\tK1ABC\r<EOR>", "K1ABC"},
                                           CallCase{"<CALL:0><EOR>", ""}));

TEST(AdifTagsTest, ARecordWithoutCallRaisesConversionError) {
  EXPECT_THROW(CallValue(RecordText("<MODE:2>CW<EOR>")), ConversionError);
}

}  // namespace
}  // namespace tarvelo
