// nightfield: the game executable. The application bootstrap is beside it; see app/App.h.
#include "app/App.h"

int main(int argc, char** argv) { return nf::App::Main(argc, argv); }
