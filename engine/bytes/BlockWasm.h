#pragma once
// The 16-byte block of WebAssembly's SIMD128: ByteBlocks.h's API.

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

namespace tarvelo::bytes {

struct BlockWasm {
  static constexpr std::size_t kSize = 16;
  static constexpr std::uint32_t kAll = 0xFFFF;
  static constexpr bool kCompacts = false;
  v128_t bytes;

  [[gnu::always_inline]] static BlockWasm Load(const char* at) { return {wasm_v128_load(at)}; }
  [[gnu::always_inline]] static BlockWasm LoadAligned(const char* at) { return {wasm_v128_load(at)}; }
  [[gnu::always_inline]] void Store(char* at) const { wasm_v128_store(at, bytes); }
  [[gnu::always_inline]] static BlockWasm Splat(char c) { return {wasm_i8x16_splat(c)}; }
  // Constants stay where the engine keeps them; nothing to hide.
  [[gnu::always_inline]] static void Pin(BlockWasm&) {}

  [[gnu::always_inline]] static BlockWasm Or(BlockWasm a, BlockWasm b) { return {wasm_v128_or(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockWasm And(BlockWasm a, BlockWasm b) { return {wasm_v128_and(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockWasm Add(BlockWasm a, BlockWasm b) { return {wasm_i8x16_add(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockWasm Sub(BlockWasm a, BlockWasm b) { return {wasm_i8x16_sub(a.bytes, b.bytes)}; }
  // Masks: all ones in each byte where the test holds.
  [[gnu::always_inline]] static BlockWasm Equal(BlockWasm a, BlockWasm b) { return {wasm_i8x16_eq(a.bytes, b.bytes)}; }
  // a <= b, as bytes without sign.
  [[gnu::always_inline]] static BlockWasm AtMost(BlockWasm a, BlockWasm b) { return {wasm_u8x16_le(a.bytes, b.bytes)}; }
  // a < b, as signed bytes.
  [[gnu::always_inline]] static BlockWasm Less(BlockWasm a, BlockWasm b) { return {wasm_i8x16_lt(a.bytes, b.bytes)}; }

  // Of a mask: a bit per byte, whether any byte is set, whether all are.
  [[gnu::always_inline]] std::uint32_t Bits() const { return wasm_i8x16_bitmask(bytes); }
  [[gnu::always_inline]] bool Any() const { return wasm_v128_any_true(bytes); }
  [[gnu::always_inline]] bool All() const { return wasm_i8x16_all_true(bytes); }
};

}  // namespace tarvelo::bytes
