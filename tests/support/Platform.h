#pragma once
// Tests where the systems differ: Windows has no FIFOs, POSIX permission bits, umask, file size
// limits, fork, /proc, /dev, nor links that another user may plant.

#include <gtest/gtest.h>

#ifdef _WIN32
// Ends the test as skipped on Windows, saying why; elsewhere it goes on.
#define TARVELO_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << "Not on Windows: " << (reason)
#else
#define TARVELO_SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif
