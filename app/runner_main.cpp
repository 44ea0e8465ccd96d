/*
 * Hands the command line and the standard streams to runRunner.
 */
#include "app/runner.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tapfall::runRunner(args, std::cout, std::cerr);
}
