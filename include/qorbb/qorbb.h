/* qorbb: the ASHRAE 90.1 performance-rating-method baseline building envelope.
 *
 * One call is one run: read the job file, build the baseline model, write it,
 * optionally simulate it, and always write the event log the job file names. */
#ifndef QORBB_QORBB_H
#define QORBB_QORBB_H

#if defined(_WIN32)
#  if defined(QORBB_BUILDING)
#    define QORBB_API __declspec(dllexport)
#  else
#    define QORBB_API __declspec(dllimport)
#  endif
#elif defined(QORBB_BUILDING)
#  define QORBB_API __attribute__((visibility("default")))
#else
#  define QORBB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every phase of the run succeeded (warnings may have been logged). */
#define QORBB_OK 0
/* A phase failed; the log file holds the events that say why. */
#define QORBB_FAILED 1
/* The log file could not be written; nothing is known about the run. */
#define QORBB_NO_LOG 2

/* Runs the job described by the XML file at jobPath (a zero-terminated path,
 * used as written: relative paths are resolved against the working directory).
 * Returns QORBB_OK, QORBB_FAILED or QORBB_NO_LOG. A null or empty jobPath,
 * or a job file that cannot be read (missing, a folder, not XML), gives
 * QORBB_NO_LOG: the log's name is in the job file. Never throws. Every call
 * holds all of its run itself: calls from several threads run at the same
 * time, each as if alone (jobs that write the same files excepted), and a
 * call made from inside a run (by a simulation core) is a run of its own.
 * Two variables of the environment limit what a job file may make a run do:
 * QORBB_NO_CORE=1 loads no simulation core library (the baseline is still
 * written; warning 2040), and QORBB_CONFINE=1 refuses, before anything is
 * written, a run whose outputs or log do not all lie inside the job file's
 * folder (event 1028). */
QORBB_API int QORBB_run(const char* jobPath);

#ifdef __cplusplus
}
#endif

#endif
