// The libFuzzer entry of one target; QUILLROW_FUZZ_ENTRY names its harness.

#include "Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	return QUILLROW_FUZZ_ENTRY(data, size);
}
