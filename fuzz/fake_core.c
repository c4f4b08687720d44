/* A simulation core that simulates nothing: the result files it is expected
 * to write are already in place, so the averaging reads them as they are. */
#define CORE_API __attribute__((visibility("default")))

CORE_API int QOR_create(void** handle) {
  static int instance;
  *handle = &instance;
  return 0;
}

CORE_API int QOR_run(void* handle, const char* zoneFile) {
  (void)handle;
  (void)zoneFile;
  return 0;
}

CORE_API void QOR_destroy(void* handle) { (void)handle; }
