/* A plug-in built against another version of the plug-in header: refused. */
#include "VelkorPlugin.h"

VELKOR_EXPORT const int32_t linkVersion = VELKOR_PLUGIN_LINK_VERSION;
VELKOR_EXPORT const int32_t velkorHeaderVersion = VELKOR_PLUGIN_HEADER_VERSION + 98;

VELKOR_EXPORT int32_t velkorAttach(const VelkorHost* host, const char* name) {
  (void)host;
  (void)name;
  return 1;
}

VELKOR_EXPORT void onStartup(void) {}
