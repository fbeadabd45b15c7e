#include <iostream>

#include "app/headless/CommandLine.h"

// Runs the game without a display. With --autoplay the autopilot plays it and one line per
// level attempt goes to standard output (the log goes to standard error).
int main(int argc, char** argv) {
    return RunHeadless(argc, argv, std::cout, std::cerr);
}
