/*
 * Checks that a LineWriter ends every line, even an empty one, with CR LF and that nothing counts
 * as committed before Commit.
 */
#include "files/TextFile.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(LineWriterTest, GathersCrLfLinesAndCommitsThemToTheSink) {
  MemorySink sink;
  LineWriter writer(sink);
  writer.WriteLine("START-OF-LOG: 3.0");
  writer.WriteLine("");
  EXPECT_FALSE(sink.Committed().has_value());
  writer.Commit();
  EXPECT_EQ(sink.Committed(), "START-OF-LOG: 3.0\r\n\r\n");
}

}  // namespace
}  // namespace tarvelo
