// The one encoder of typed text, checked against the system's own Windows-1250 converter (the C
// library's iconv; on Windows the code page's) over every Unicode code point.

#include "tarvelo/Windows1250.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <locale.h>
#include <optional>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace tarvelo {
namespace {

#ifdef _WIN32
// The system's Windows-1250 byte of a code point (no best-fit substitutes); none when the code
// page lacks it.
class Reference {
 public:
  bool Usable() const { return true; }
  std::optional<char> Encode(char32_t cp) {
    wchar_t in[2];
    int size = 1;
    if (cp < 0x10000) {
      in[0] = static_cast<wchar_t>(cp);
    } else {
      in[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
      in[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      size = 2;
    }
    // Windows maps the code page's five undefined bytes to the C1 controls of the same numbers; the
    // code page as published holds no C1 control.
    if (cp >= 0x80 && cp <= 0x9F) return std::nullopt;
    char out[8];
    BOOL defaulted = FALSE;
    const int got = ::WideCharToMultiByte(1250, WC_NO_BEST_FIT_CHARS, in, size, out, sizeof out, nullptr, &defaulted);
    if (got != 1 || defaulted) return std::nullopt;
    return out[0];
  }
};
#else
// The C library's Windows-1250 byte of a code point; none when the code page lacks it.
class Reference {
 public:
  Reference() : cd_(iconv_open("CP1250", "UTF-32LE")) {}
  ~Reference() { iconv_close(cd_); }
  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::optional<char> Encode(char32_t cp) {
    char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                  static_cast<char>((cp >> 16) & 0xFF), static_cast<char>((cp >> 24) & 0xFF)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outPtr - out != 1) {
      return std::nullopt;
    }
    return out[0];
  }

 private:
  iconv_t cd_;
};
#endif

TEST(Windows1250Test, AgreesWithTheReferenceOverEveryCodePoint) {
  Reference reference;
  ASSERT_TRUE(reference.Usable());
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // no characters: UTF-8 cannot hold them
    const std::optional<char> expected = reference.Encode(cp);
    ASSERT_EQ(ToWindows1250(Utf8Of(cp), false), std::string(1, expected.value_or('?'))) << std::hex << static_cast<std::uint32_t>(cp);
    if (expected) {
      ASSERT_EQ(FromWindows1250(std::string(1, *expected)), Utf8Of(cp)) << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

// The code point of a byte, read back from its UTF-8.
char32_t CodePointOfByte(unsigned char byte) {
  const std::string text = FromWindows1250(std::string(1, static_cast<char>(byte)));
  const auto lead = static_cast<unsigned char>(text[0]);
  char32_t codePoint = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < text.size(); ++i) codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return codePoint;
}

// The system's capital of a code point of the Basic Multilingual Plane.
class Capitals {
 public:
#ifdef _WIN32
  bool Usable() const { return true; }
  char32_t Of(char32_t codePoint) const {
    wchar_t letter = static_cast<wchar_t>(codePoint);
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &letter, 1, &letter, 1, nullptr, nullptr, 0);
    return letter;
  }
#else
  Capitals() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}
  ~Capitals() {
    if (Usable()) freelocale(utf8_);
  }
  bool Usable() const { return utf8_ != static_cast<locale_t>(nullptr); }
  char32_t Of(char32_t codePoint) const {
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(codePoint), utf8_));
  }

 private:
  locale_t utf8_;
#endif
};

TEST(Windows1250Test, CapitalsAreTheLettersCapitalsWhereTheCodePageHasBoth) {
  Reference reference;
  const Capitals capitals;
  ASSERT_TRUE(capitals.Usable());
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t codePoint = CodePointOfByte(static_cast<unsigned char>(byte));
    const char32_t upper = capitals.Of(codePoint);
    const bool bothInTheCodePage = reference.Encode(upper).has_value();
    EXPECT_EQ(CapitalOf(codePoint), bothInTheCodePage ? upper : codePoint) << std::hex << static_cast<std::uint32_t>(codePoint);
  }
}

struct EncodeCase {
  std::string utf8;
  bool capitals;
  std::string bytes;
};

class ToWindows1250Test : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ToWindows1250Test, GivesOneByteOrOneQuestionMarkPerCharacter) {
  EXPECT_EQ(ToWindows1250(GetParam().utf8, GetParam().capitals), GetParam().bytes) << GetParam().utf8;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToWindows1250Test,
                         ::testing::Values(EncodeCase{"dl1ab/p", true, "DL1AB/P"},
                                           EncodeCase{"dl1ab/p", false, "dl1ab/p"},
                                           EncodeCase{"Józsi Ťuk", true, "J\xd3ZSI \x8dUK"},
                                           EncodeCase{"józsi €", false, "j\xf3zsi \x80"},
                                           EncodeCase{"Zażółć gęślą jaźń", true, "ZA\xaf\xd3\xa3\xc6 G\xca\x8cL\xa5 JA\x8f\xd1"},
                                           EncodeCase{"Straße Müller", true, "STRA\xdf" "E M\xdcLLER"},
                                           EncodeCase{"Anna Ørsted Smith", true, "ANNA ?RSTED SMITH"},
                                           EncodeCase{"Åse Ærø", false, "?se ?r?"},
                                           EncodeCase{"日本", true, "??"},
                                           EncodeCase{"a\xff" "b\xc3", false, "a?b?"},
                                           EncodeCase{"\xc0\xaf", false, "??"}));

}  // namespace
}  // namespace tarvelo
