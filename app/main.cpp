// nightfield: the game executable. Flags are parsed here; everything else lives in src/.
#include <cstdio>
#include <cstring>
#include <string>

namespace {
const char* kUsage =
    "usage: nightfield [--headless] [--frames N] [--seed N] [--help]\n";
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") { std::fputs(kUsage, stdout); return 0; }
        std::fprintf(stderr, "nightfield: unknown flag %s\n%s", argv[i], kUsage);
        return 2;
    }
    return 0;
}
