#include "adif/ValueIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "adif/AdifWalk.h"

namespace tarvelo {
namespace {

// Texts of blanks, line ends, ASCII, UTF-8 lead and continuation bytes in long runs and short, asked
// in any order: where the counts say a value ends, reading it byte by byte says too.
TEST(ValueIndexTest, FindsWhatReadingByteByByteFinds) {
  const std::string kinds[] = {" ", "\r\n", "\t", "x", "<", "\xC3\xA9", "\xE2\x82\xAC", "\x80", "\xF0\x9F\x93\xBB"};
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < 20000) {
      const std::string& kind = kinds[random() % std::size(kinds)];
      for (std::size_t n = random() % 3 == 0 ? random() % 700 : random() % 4; n > 0; --n) text += kind;
    }
    ValueIndex index;
    index.Reset(text.data());
    std::string moved;  // the text as a reader's buffer holds it after its start went
    for (int question = 0; question < 3000; ++question) {
      if (question % 500 == 499) {
        const std::size_t by = random() % 3000;
        moved = text.substr(by) + text.substr(0, by);
        text = moved;
        index.Moved(text.data(), by);
      }
      const std::size_t end = text.size() - random() % 100;
      const std::size_t from = random() % (end + 1);
      std::size_t filled = from;
      while (filled < end && walk::IsBlank(text[filled])) ++filled;
      ASSERT_EQ(index.NextNonBlank(from, end), filled) << "seed " << seed << ", from " << from;
      const std::size_t count = random() % 2 == 0 ? random() % 80 : random() % 6000;
      ASSERT_EQ(index.Utf8End(from, count, end), walk::Utf8EndPlain(text.data(), from, count, end))
          << "seed " << seed << ", from " << from << ", count " << count;
      // And as many characters as there are before the end, or one or two more.
      const std::size_t near = end - std::min<std::size_t>(end, random() % 3000);
      std::size_t characters = near < end ? 1 : 0;
      for (std::size_t at = near + 1; at < end; ++at) characters += (text[at] & 0xC0) != 0x80 ? 1 : 0;
      const std::size_t asked = characters + random() % 3;
      ASSERT_EQ(index.Utf8End(near, asked, end), walk::Utf8EndPlain(text.data(), near, asked, end))
          << "seed " << seed << ", from " << near << ", count " << asked;
    }
  }
}

}  // namespace
}  // namespace tarvelo
