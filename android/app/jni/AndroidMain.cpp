// The phone's entry: SDL's activity starts the game's thread here (SDL_main), with the arguments the
// activity gives (getArguments: the data folder and the font). The JNI host transport was installed
// when the library was loaded and the activity attached itself before this thread started.
#include <SDL_main.h>

#include "app/App.h"

extern "C" int SDL_main(int argc, char* argv[]) { return nf::App::Main(argc, argv); }
