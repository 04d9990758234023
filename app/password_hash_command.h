#pragma once

#include <cstdio>

// zornik --password-hash: reads a password (the first line of in, its line end not part of
// it) and prints its crypt(3) hash alone on a line to out, for WEB/HesloHash. An empty
// password or a system that cannot hash is refused on err. Returns the exit status.
int PrintPasswordHash(std::FILE* in, std::FILE* out, std::FILE* err);
