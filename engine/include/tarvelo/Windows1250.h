#pragma once
// Typed text and the Windows-1250 bytes that the Cabrillo file holds: one encoder for every
// front end, so that the same entries give the same file.

#include <string>
#include <string_view>

namespace tarvelo {

// The capital of a letter that Windows-1250 holds in both cases (a to A, ą to Ą; ß has none);
// every other code point as it is.
char32_t CapitalOf(char32_t codePoint);

// UTF-8 text as Windows-1250 bytes, one byte per character: "?" for a character the code page
// lacks and for each malformed UTF-8 sequence. With `capitals`, each character is CapitalOf'd first,
// as a field that forces capitals types it.
std::string ToWindows1250(std::string_view utf8, bool capitals);

// Windows-1250 bytes as UTF-8 text; a byte the code page leaves undefined becomes U+FFFD.
std::string FromWindows1250(std::string_view bytes);

// The UTF-8 sequence of a code point.
std::string Utf8Of(char32_t codePoint);

}  // namespace tarvelo
