/* A configurable stand-in for a simulation core, built once per failure
 * path. Every call it receives is appended to "core_trace.txt" in the
 * working folder, so a test can tell which entry points were called and in
 * which order. The compile definitions choose the behaviour:
 *   CORE_CREATE_RESULT   what QOR_create returns (default 0)
 *   CORE_RUN_RESULTS     what QOR_run returns on its first, second, ... call
 *                        (later calls return 0)
 *   CORE_WRITE_MASK      bit k set: the (k+1)-th call writes a small result
 *                        file where the zone file's "io" "output" says
 *   CORE_WITHOUT_CREATE, CORE_WITHOUT_RUN, CORE_WITHOUT_DESTROY
 *                        leave that entry point out
 *   CORE_RUN_EXITS       QOR_run ends the process with exit(0), as a Fortran
 *                        STOP does
 *   CORE_RUN_CRASHES     QOR_run aborts the process
 *   CORE_CALLS_RUN       QOR_run calls QORBB_run of the library that loaded
 *                        it (Linux) with "nested_job.xml", and traces the
 *                        result
 */
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if defined(CORE_CALLS_RUN) && !defined(_WIN32)
#include <dlfcn.h>
#endif

#ifdef _WIN32
#define CORE_EXPORT __declspec(dllexport)
#else
#define CORE_EXPORT __attribute__((visibility("default")))
#endif

#ifndef CORE_CREATE_RESULT
#define CORE_CREATE_RESULT 0
#endif
#ifndef CORE_RUN_RESULTS
#define CORE_RUN_RESULTS 0
#endif
#ifndef CORE_WRITE_MASK
#define CORE_WRITE_MASK 0
#endif

static int instance;
static const int runResults[] = {CORE_RUN_RESULTS};
static unsigned runCalls;

static void trace(const char* call, const char* argument) {
  FILE* file = fopen("core_trace.txt", "ab");
  if (!file) return;
  fprintf(file, argument ? "%s %s\n" : "%s\n", call, argument);
  fclose(file);
}

static xmlNodePtr child(xmlNodePtr parent, const char* name) {
  for (xmlNodePtr node = parent ? parent->children : NULL; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE && strcmp((const char*)node->name, name) == 0) return node;
  return NULL;
}

/* One record whose value is the call number, so every variant differs. */
static void writeResult(const char* zoneFile, unsigned call) {
  xmlDocPtr zone = xmlReadFile(zoneFile, NULL, XML_PARSE_NONET);
  xmlNodePtr root = zone ? xmlDocGetRootElement(zone) : NULL;
  xmlChar* output = xmlGetProp(child(root, "io"), (const xmlChar*)"output");
  if (output) {
    FILE* file = fopen((const char*)output, "w");
    if (file) {
      fprintf(file, "<qordata><result><values month=\"1\" value=\"%u\"/></result></qordata>\n", call);
      fclose(file);
    }
    xmlFree(output);
  }
  xmlFreeDoc(zone);
}

#ifndef CORE_WITHOUT_CREATE
CORE_EXPORT int QOR_create(void** handle) {
  trace("create", NULL);
  runCalls = 0;
  *handle = &instance;
  return CORE_CREATE_RESULT;
}
#endif

#ifndef CORE_WITHOUT_RUN
CORE_EXPORT int QOR_run(void* handle, const char* zoneFile) {
  trace(handle == &instance ? "run" : "run-with-foreign-handle", zoneFile);
  unsigned call = runCalls++;
  if (call < 32 && (CORE_WRITE_MASK >> call) & 1u) writeResult(zoneFile, call + 1);
#ifdef CORE_RUN_EXITS
  exit(0);
#endif
#ifdef CORE_RUN_CRASHES
  abort();
#endif
#if defined(CORE_CALLS_RUN) && !defined(_WIN32)
  {
    int (*run)(const char*) = (int (*)(const char*))dlsym(RTLD_DEFAULT, "QORBB_run");
    char result[16];
    snprintf(result, sizeof result, "%d", run ? run("nested_job.xml") : -1);
    trace("nested", result);
  }
#endif
  return call < sizeof runResults / sizeof runResults[0] ? runResults[call] : 0;
}
#endif

#ifndef CORE_WITHOUT_DESTROY
CORE_EXPORT void QOR_destroy(void* handle) { trace(handle == &instance ? "destroy" : "destroy-foreign-handle", NULL); }
#endif
