// The AVX2 block type's steps and loops, compiled for AVX2 as the engine's own copies are, and
// called only when the processor has it: it makes nothing but lambdas over templates of the block
// type, of internal linkage, so no code of it stands in for the rest of the tests'.

#include "BlockTypes.h"
#include "bytes/BlockAvx2.h"

namespace tarvelo::bytes {

BlockType BlockTypeAvx2() { return BlockTypeOf<BlockAvx2>("AVX2"); }

}  // namespace tarvelo::bytes
