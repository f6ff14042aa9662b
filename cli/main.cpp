#include <csignal>
#include <iostream>

#include "cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vessora::cli::RunCli(args, std::cout, std::cerr);
}
