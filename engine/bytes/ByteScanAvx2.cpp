// The loops of BlockLoops.h in 32-byte steps. This source alone is compiled for AVX2, and is called
// only when the processor has it; so it makes nothing but its own code from templates over its own
// block type, of internal linkage, and always-inline functions (no copy of an inline function of
// another header, compiled here, may be taken for the program's).

#include "bytes/BlockAvx2.h"
#include "bytes/BlockLoops.h"

namespace tarvelo::bytes {

std::size_t SqueezeLinesAvx2(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  return SqueezeInBlocks<BlockAvx2>(text, size, state, ends, room);
}

bool AnyControlByteAvx2(const char* text, std::size_t size) { return AnyControlInBlocks<BlockAvx2>(text, size); }

void CapitalsInPlaceAvx2(char* text, std::size_t size) { CapitalsInBlocks<BlockAvx2>(text, size); }

}  // namespace tarvelo::bytes
