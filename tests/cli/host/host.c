/* A minimal host: runs the job file named on the command line and prints
 * the run's result. */
#include <qorbb/qorbb.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: qorbb_host JOB.xml\n");
    return 64;
  }
  int result = QORBB_run(argv[1]);
  printf("result %d\n", result);
  return result;
}
