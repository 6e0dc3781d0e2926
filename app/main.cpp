// nightfield: the game executable. Everything lives in src/; see src/content/App.h.
#include "content/App.h"

int main(int argc, char** argv) { return nf::App::Main(argc, argv); }
