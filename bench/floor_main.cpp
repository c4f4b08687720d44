// qorbb_floor JOB: the XML floor of a run on one job file, from the working
// folder, for timing by hand (time, perf, valgrind).
#include <iostream>

#include "floor.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qorbb_floor JOB\n";
    return 2;
  }
  std::string error;
  if (!qorbb::bench::runFloor(argv[1], error)) {
    std::cerr << "qorbb_floor: " << error << '\n';
    return 1;
  }
  return 0;
}
