#include "TerminalText.h"

#include <cwctype>
#include <iconv.h>
#include <locale.h>

namespace tarvelo::cli {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The next code point of `text` from `i`, advancing `i`; kInvalid for a malformed sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  std::size_t extra;
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07;
  } else {
    return kInvalid;
  }
  for (std::size_t k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

char32_t Capital(char32_t cp) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  if (utf8 == static_cast<locale_t>(nullptr)) return cp;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), utf8));
}

class Windows1250Encoder {
 public:
  Windows1250Encoder() : cd_(iconv_open("CP1250", "UTF-32LE")) {}
  ~Windows1250Encoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Windows1250Encoder(const Windows1250Encoder&) = delete;
  Windows1250Encoder& operator=(const Windows1250Encoder&) = delete;

  char Encode(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp == kInvalid || cd_ == reinterpret_cast<iconv_t>(-1)) return '?';
    char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                  static_cast<char>((cp >> 16) & 0xFF), static_cast<char>((cp >> 24) & 0xFF)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outPtr - out != 1) {
      return '?';
    }
    return out[0];
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string ToWindows1250(std::string_view utf8, bool capitals) {
  Windows1250Encoder encoder;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    if (capitals && cp != kInvalid) cp = Capital(cp);
    out += encoder.Encode(cp);
  }
  return out;
}

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) return true;
  }
  return false;
}

}  // namespace tarvelo::cli
