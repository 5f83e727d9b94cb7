/*
 * Lists the block types that tests compare with the plain references.
 */
#include "BlockTypes.h"

namespace tarvelo::bytes {

std::vector<BlockType> BlockTypesHere() {
  std::vector<BlockType> types = {BlockTypeOf<BlockPortable>("portable")};
#if defined(__SSE2__)
  types.push_back(BlockTypeOf<Block16>("SSE2"));
#elif defined(__wasm_simd128__)
  types.push_back(BlockTypeOf<Block16>("SIMD128"));
#endif
#if defined(TARVELO_SCAN_AVX2)
  // Compiled-in AVX2 code still needs this run-time check: other processors cannot execute it.
  if (__builtin_cpu_supports("avx2")) types.push_back(BlockTypeAvx2());
#endif
  return types;
}

}  // namespace tarvelo::bytes
