/*
 * Checks how a record's text is split into fields and how values are then looked up, mostly with
 * literal records run through parameterized tests. Apart from the test of names alone, each test
 * builds a RecordText and asks it by known field, by name or by position. Values are read through
 * FindTagValue, TagValue and CallValue, which turn a fault noted by the lookup into a
 * ConversionError. The tests share no state, so they can run in any order.
 */
#include "adif/AdifTags.h"

#include <gtest/gtest.h>

#include "run/ConversionError.h"
#include "RecordValues.h"

namespace tarvelo {
namespace {

// Records with decoys for every known field: longer names that begin alike, tags inside values,
// a field given twice, a record cut off inside a tag.
class KnownFieldTest : public ::testing::TestWithParam<std::string> {};

TEST_P(KnownFieldTest, TheWalkNotesTheSameFieldAsTheLookupByName) {
  const RecordText record(GetParam());
  for (std::size_t i = 0; i < kKnownFieldCount; ++i) {
    const auto field = static_cast<KnownField>(i);
    // Find's result is compared as a pointer further down, so agreement here means the same entry,
    // not just an equal value: for a field given twice, both ways must pick the same one.
    EXPECT_EQ(record.Known(field), record.Find(NameOf(field))) << NameOf(field);
  }
}

// COMMENT's 12 bytes are "<CALL:2>K1 X", so the first real CALL is W1AW; a search of the raw text
// for "<CALL:" would stop at K1 instead.
INSTANTIATE_TEST_SUITE_P(
    Records, KnownFieldTest,
    ::testing::Values(
        "<FREQ_RX:2>14<FREQ:2>14<BAND_RX:3>20M<BAND:3>20M<MODE:2>CW<SUBMODE:3>FT4<EOR>",
        "<QSO_DATE_OFF:8>20230101<QSO_DATE:8>20230102<TIME_OFF:4>1200<TIME_ON:4>1100<EOR>",
        "<RST_SENTX:3>599<RST_RCVD:3>579<RST_SENT:3>589<RST_RCVD:3>569<EOR>",
        "<MY_STATE:2>CT<STATE_CNTY:2>XX<STATE:2>MA<STX_STRING:3>ABC<STX:3>001<SRX_STRING:1>Z<SRX:2>07<EOR>",
        "<COMMENT:12><CALL:2>K1 X<CALL:4>W1AW<CALLX:1>Z<CONTEST_ID:6>CQ-WPX<CONTEST_IDS:1>Q<EOR>",
        "<CALL:4>W1AW<STATE:2>NY<STATE:2>VT<RST_", "<MODE:2>CW<STX", "<STX:", "<", "NO TAGS AT ALL", ""));

TEST(KnownFieldNamedTest, TellsEveryKnownNameAndNoOther) {
  for (std::size_t i = 0; i < kKnownFieldCount; ++i) {
    const auto field = static_cast<KnownField>(i);
    // The string must outlive the view taken from it. The view leaves the colon out, yet the colon
    // stays readable just behind it, as it would in a record.
    const std::string name = std::string(NameOf(field)) + ":";  // a name is followed by its colon
    EXPECT_EQ(KnownFieldNamed(std::string_view(name).substr(0, name.size() - 1)), field) << name;
  }
  // Near misses: some have a known name's length but another last letter (STY for STX), others are
  // a letter short or long.
  for (const std::string decoy : {"STY:", "CALX:", "STATS:", "TIME_OF:", "TIME_ONN:", "QSO_DATA:", "RST_RCVX:",
                                  "CONTEST_IX:", "FREQ_RX:", "SRX_STRINX:", "NAMES:", "CLASP:", "CHECKS:", "VE_PROF:",
                                  "MY_IOTB:", "ARRL_SECX:", "GRIDSQUARX:", "MY_GRIDSQUARX:", "IOT:", "X:"}) {
    EXPECT_EQ(KnownFieldNamed(std::string_view(decoy).substr(0, decoy.size() - 1)), std::nullopt) << decoy;
  }
}

struct ValueCase {
  std::string record;
  std::string name;
  std::string value;
};

class TagValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TagValueTest, ReadsTheValueAsTheLengthRulesSay) {
  const RecordText record(GetParam().record);
  // An absent field gives an empty optional, which equals no string, so the "<BAND:0>" case proves
  // that BAND was found with an empty value.
  EXPECT_EQ(FindTagValue(record, GetParam().name), GetParam().value) << GetParam().record;
}

// In the COMMENT:24 records the value is "<CALL:4>FAKE" (12 bytes) and "<MODE:3>SSB " (12 more),
// so the next tag starts right where it ends. "J\xC3\x96RG" is 5 bytes but 4 characters: cut after
// 4 bytes it would lose its G. STX:40 asks for more than the 20 bytes left, so its value stops at
// "<SRX:3>".
INSTANTIATE_TEST_SUITE_P(
    Cases, TagValueTest,
    ::testing::Values(
        ValueCase{"<MODE:12>DIGITALVOICE<EOR>", "MODE", "DIGITALVOICE"},
        ValueCase{"<TIME_ON:6:T>143059<EOR>", "TIME_ON", "143059"},
        ValueCase{"<STX:3:N>001<EOR>", "STX", "001"},
        ValueCase{"<QSO_DATE:8:D>20230415", "QSO_DATE", "20230415"},
        ValueCase{"<BAND:0><EOR>", "BAND", ""},
        ValueCase{"<FREQ:10>14.0250000<EOR>", "FREQ", "14.0250000"},
        ValueCase{"<STATE:2>MA<MY_STATE:2>CT", "STATE", "MA"},
        ValueCase{"<RST_SENT:3>59 <EOR>", "RST_SENT", "59 "},
        // (a) the length in bytes: text inside a value is no tag, "<EOR>" included.
        ValueCase{"<COMMENT:24><CALL:4>FAKE<MODE:3>SSB <CALL:4>W1AW <MODE:2>CW<EOR>", "CALL", "W1AW"},
        ValueCase{"<COMMENT:24><CALL:4>FAKE<MODE:3>SSB <CALL:4>W1AW <MODE:2>CW<EOR>", "MODE", "CW"},
        ValueCase{"<COMMENT:9>A<EOR>B C \r\n<CALL:4>W1AW<EOR>", "CALL", "W1AW"},
        ValueCase{"<CALL:6>W1AW  <MODE:2>CW<EOR>", "CALL", "W1AW  "},
        // (b) the length in UTF-8 characters.
        ValueCase{"<NAME:4>J\xC3\x96RG <CALL:4>W1AW<EOR>", "NAME", "J\xC3\x96RG"},
        // (c) up to a well-formed tag inside the value, trailing blanks dropped.
        ValueCase{"<STX:40>001 <SRX:3>005 <EOR>", "STX", "001"},
        ValueCase{"<STX:40>001 <SRX:3>005 <EOR>", "SRX", "005"},
        ValueCase{"<STX:20>001\r\n<EOR>\r\n<CALL:2>K1<EOR>", "STX", "001"},
        ValueCase{"<COMMENT:30>A <B> C<CALL:4>W1AW<EOR>", "COMMENT", "A <B> C"},
        // (a) again, cut: no rule fits, or the data ends first.
        ValueCase{"<COMMENT:5>HELLO WORLD<CALL:4>W1AW<EOR>", "COMMENT", "HELLO"},
        ValueCase{"<COMMENT:5>HELLO WORLD<CALL:4>W1AW<EOR>", "CALL", "W1AW"},
        ValueCase{"<NAME:100>SHORT", "NAME", "SHORT"}));

// COMMENT's five bytes are the first "<EOR>" itself. The second one ends the record, which leaves
// K2 outside it.
TEST(AdifTagsTest, TheWalkEndsAtTheFirstEorOutsideAValue) {
  const RecordText record("<COMMENT:5><EOR><CALL:2>K1<EOR><CALL:2>K2<EOR>");
  EXPECT_EQ(record.text(), "<COMMENT:5><EOR><CALL:2>K1<EOR>");
  // An assertion, since the next line indexes the list. The closing "<EOR>" is not counted as a
  // field.
  ASSERT_EQ(record.Fields().size(), 2u);
  EXPECT_EQ(record.Fields()[0].value(), "<EOR>");
  EXPECT_EQ(CallValue(record), "K1");
}

TEST(AdifTagsTest, ARecordOfThousandsOfFieldsKeepsItsFirstOnesAndEveryKnownField) {
  std::string text;
  // Ten more fields than the list takes of unknown names, so the fields appended next arrive when
  // it is already full.
  for (std::size_t i = 0; i < RecordText::kMostFields + 10; ++i) text += "<X:1>Y";
  text += "<APP_LATE:1>Z<CALL:4>W1AW<CALL:4>K1AB<EOR>";
  const RecordText record(text);
  // The one entry past the limit is the first CALL: known fields are still added, but neither
  // APP_LATE nor the second CALL is.
  EXPECT_EQ(record.Fields().size(), RecordText::kMostFields + 1);
  EXPECT_EQ(CallValue(record), "W1AW");
  EXPECT_EQ(FindTagValue(record, "CALL"), "W1AW");
  // The price of the limit: an unknown field after it is not found, though it stands in the text.
  EXPECT_EQ(FindTagValue(record, "APP_LATE"), std::nullopt);
  EXPECT_EQ(FindTagValue(record, "X"), "Y");
}

// One case is one way of stretching the distance. With a 4-letter name and ":" plus 65527 letters
// as indicator, it is 4 + 2 + 65528 + 1 = 65535.
struct ApartCase {
  std::size_t nameSize;
  std::string typeIndicator;  // after the length, before ">"
};

class NameApartTest : public ::testing::TestWithParam<ApartCase> {};

// A field keeps its name in 16 bits of size and 16 of distance before its value; a name that does
// not fit, or a malformed tag's, is held apart by the record, and reads the same.
TEST_P(NameApartTest, ANameOfAnySizeAndDistanceFromItsValueReadsAsItStands) {
  const std::string name(GetParam().nameSize, 'N');
  // After a first field, so that the record has room for the next without growing.
  const std::string text = "<X:1>Y<" + name + ":3" + GetParam().typeIndicator + ">abc <" + name + ":X>bad<CALL:4>W1AW<EOR>";
  const RecordText record(text);
  ASSERT_EQ(record.Fields().size(), 4u);
  const AdifField& field = record.Fields()[1];
  EXPECT_EQ(record.NameOf(field), name);
  EXPECT_EQ(field.value(), "abc");
  // The later malformed tag has the same name, but Find returns the first match, so it does no
  // harm to this lookup.
  EXPECT_EQ(record.Find(name), &field);
  EXPECT_TRUE(record.Fields()[2].malformed());
  EXPECT_EQ(record.NameOf(record.Fields()[2]), name);
  EXPECT_EQ(record.NameOf(record.Fields()[3]), "CALL");
  EXPECT_EQ(CallValue(record), "W1AW");

  // Here the malformed tag comes first, so the lookup meets it and must throw, with the whole name
  // in the message.
  const std::string malformedText = "<" + name + ":X>bad<CALL:4>W1AW<EOR>";
  const RecordText malformedFirst(malformedText);
  try {
    FindTagValue(malformedFirst, name);
    // Reached only if nothing was thrown. It prints the size because the name may be 70000
    // characters long.
    ADD_FAILURE() << name.size();
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string(error.what()), "The " + name + " tag is malformed.");
  }
}

// The distance from a name's start to its value is the name, ":3" and ">" (three more), and the type
// indicator; 65535 is the first that does not fit.
INSTANTIATE_TEST_SUITE_P(Cases, NameApartTest,
                         ::testing::Values(ApartCase{4, ""}, ApartCase{4, ":S"}, ApartCase{65531, ""},
                                           ApartCase{65532, ""}, ApartCase{65534, ""}, ApartCase{65535, ""},
                                           ApartCase{70000, ""}, ApartCase{4, ":" + std::string(65527, 'S')},
                                           ApartCase{4, ":" + std::string(65528, 'S')},
                                           ApartCase{4, ":" + std::string(70000, 'S')}));

class TagValueErrorTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TagValueErrorTest, AMalformedTagRaisesConversionErrorNamingIt) {
  try {
    FindTagValue(RecordText(GetParam()), KnownField::Mode);
    ADD_FAILURE() << GetParam();
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "The MODE tag is malformed.");
  }
}

// No digits, a letter for a digit, a letter after one, a number one above the largest signed
// 32-bit value, then tags that lack their ">" because the text ends or another "<" comes first.
INSTANTIATE_TEST_SUITE_P(Cases, TagValueErrorTest,
                         ::testing::Values("<MODE:>CW<EOR>", "<MODE:X>CW<EOR>", "<MODE:2X>CW<EOR>",
                                           "<MODE:2147483648>CW<EOR>", "<MODE:2", "<MODE:2:S", "<MODE:2<EOR>"));

TEST(AdifTagsTest, AMissingFieldRaisesConversionErrorNamingIt) {
  try {
    TagValue(RecordText("<CALL:2>K1<EOR>"), KnownField::Mode);
    ADD_FAILURE();
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "MODE is missing.");
  }
  // A missing CALL must throw and not read as blank; only a CALL of length 0 gives an empty call.
  EXPECT_THROW(CallValue(RecordText("<MODE:2>CW<EOR>")), ConversionError);
}

struct CallCase {
  std::string record;
  std::string call;
};

class CallValueTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallValueTest, ReadsCallLikeAnyFieldThenDropsTheBlanks) {
  EXPECT_EQ(CallValue(RecordText(GetParam().record)), GetParam().call);
}

// CALL:8 would reach two bytes into "<EOR>", so the value stops at that tag. CALL:3 fits no rule
// and is cut to "DL1". In the tab case the 7 bytes are the tab, five letters and digits, and the
// CR, and both ends are trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, CallValueTest,
                         ::testing::Values(CallCase{"<CALL:7>DL1ABC <EOR>", "DL1ABC"},
                                           CallCase{"<CALL:8>DL1ABC<EOR>", "DL1ABC"},
                                           CallCase{"<CALL:3>DL1ABC<EOR>", "DL1"},
                                           CallCase{"<CALL:6:S>DL1ABC<EOR>", "DL1ABC"},
                                           CallCase{"<CALL:7>\tK1ABC\r<EOR>", "K1ABC"},
                                           CallCase{"<CALL:0><EOR>", ""}));

}  // namespace
}  // namespace tarvelo
