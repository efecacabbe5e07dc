/* A plug-in of another link version: the host must refuse it without calling it. */
#include "VelkorPlugin.h"

VELKOR_EXPORT const int32_t linkVersion = 3;
VELKOR_EXPORT const int32_t velkorHeaderVersion = VELKOR_PLUGIN_HEADER_VERSION;

VELKOR_EXPORT int32_t velkorAttach(const VelkorHost* host, const char* name) {
  (void)host;
  (void)name;
  return 1;
}

VELKOR_EXPORT void onStartup(void) {}
