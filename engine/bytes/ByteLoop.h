#pragma once
// TARVELO_BYTE_LOOP marks a function whose loop runs over every byte of a file: it is compiled a
// second time for AVX2, and the program takes that copy when the processor has it. The code itself
// stays plain C++. Only for functions used within their own source file. Only where the executable
// format dispatches such copies at load time (ELF's ifunc); elsewhere the plain loop alone.

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define TARVELO_BYTE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TARVELO_BYTE_LOOP
#endif
