#include <cstdio>
#include "engine/Version.h"

int main() {
	std::printf("quillrow %s\n", quillrow::GameVersion().data());
	return 0;
}
