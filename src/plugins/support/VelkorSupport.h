/* The plug-in support library: the exports the host looks for, the reader of the plug-in
 * settings file, the script error box and thin wrappers of the host's accessors. Each plug-in
 * links its own copy (a static library). */
#ifndef VELKOR_SUPPORT_H
#define VELKOR_SUPPORT_H

#include "VelkorPlugin.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The exports the host looks for: the link version (2), the header version the plug-in was built
 * with, and the attach the host calls with its table and the plug-in's name. */
VELKOR_EXPORT extern const int32_t linkVersion;
VELKOR_EXPORT extern const int32_t velkorHeaderVersion;
VELKOR_EXPORT int32_t velkorAttach(const VelkorHost* host, const char* name);

/* The host table and the plug-in's name as installed (file stem); null and "" before attach. */
const VelkorHost* velkorHost(void);
const char* velkorPluginName(void);

/* Settings of one section of a settings file of the game folder (default "Plexor.ini", a bare
 * name found without regard to case). Each entry is split at its first "=" (a bare entry is its
 * own key and value), blanks around key and value and CR are dropped, ";" lines are skipped, a
 * later duplicate wins, a NUL byte ends its line. A missing file or section gives no entries;
 * never null. */
typedef struct VelkorSettings VelkorSettings;
VelkorSettings* readPluginSettings(const char* section, const char* fileName);
void freePluginSettings(VelkorSettings* settings);
/* Entries in key order (bytes compared). */
int32_t settingsCount(const VelkorSettings* settings);
const char* settingsKeyAt(const VelkorSettings* settings, int32_t k);
const char* settingsValueAt(const VelkorSettings* settings, int32_t k);
/* The value of a key (compared as bytes), or null. */
const char* settingsValue(const VelkorSettings* settings, const char* key);
/* The section parsed from the text of a whole settings file (what readPluginSettings does with
 * the file's bytes). */
VelkorSettings* parsePluginSettings(const char* text, size_t size, const char* section);

/* The C library's decimal conversion: blanks, an optional sign, the leading digits; no digits
 * give 0. Clamped to the 32-bit range instead of overflowing. */
int32_t settingsInteger(const char* text);

/* The script error text into out (at most size bytes with the terminator); its full length. */
size_t scriptErrorText(const char* message, int32_t eventId, int32_t pageId, int32_t lineIndex,
                       char* out, size_t size);
/* Asks whether to go on after an error found in an event script; any answer but Yes closes the
 * game. Nothing is shown while the runtime has no main window. */
void showScriptError(const char* message, int32_t eventId, int32_t pageId, int32_t lineIndex);

/* Thin wrappers of the host table (0 or "" before attach). */
uint8_t velkorGetSwitch(int32_t id);
void velkorSetSwitch(int32_t id, uint8_t value);
int32_t velkorGetVariable(int32_t id);
void velkorSetVariable(int32_t id, int32_t value);
int32_t velkorGetSpeedFactor(void);
void velkorSetSpeedFactor(int32_t factor);
VelkorHandle velkorPartyMember(int32_t k);
VelkorHandle velkorMonster(int32_t k);
int32_t velkorBattlerGauge(VelkorHandle battler);
void velkorSetBattlerGauge(VelkorHandle battler, int32_t gauge);

#ifdef __cplusplus
}
#endif

#endif
