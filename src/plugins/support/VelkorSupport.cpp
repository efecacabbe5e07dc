// The support library compiled into each plug-in.
#include "VelkorSupport.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

const int32_t linkVersion = VELKOR_PLUGIN_LINK_VERSION;
const int32_t velkorHeaderVersion = VELKOR_PLUGIN_HEADER_VERSION;

namespace {

// Null until velkorAttach accepts a table. Only the pointer is kept, so the host's table has to
// stay valid for as long as the plug-in makes calls.
const VelkorHost* gHost = nullptr;
// Holds 64 bytes of name and the terminator; snprintf in velkorAttach cuts a longer name.
char gName[65] = "";

// Newline is left out because the parser has already split the text at it; '\r' is in, so lines
// ending in CR LF lose their CR through Trim.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

// Folds only the ASCII letters A to Z, whatever the locale; bytes above 127 must match exactly.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

struct VelkorSettings {
  std::map<std::string, std::string> entries;
  // Points at the map's own nodes, which gives access by position without walking the map. Adding
  // entries does not move nodes, but a new entry shows up here only after Index runs again, and a
  // copied struct would still point into the source's map.
  std::vector<const std::pair<const std::string, std::string>*> order;
  void Index() {
    order.clear();
    for (const auto& entry : entries)
      order.push_back(&entry);
  }
};

int32_t velkorAttach(const VelkorHost* host, const char* name) {
  // The version is compared before anything else in the table is used, since another header
  // version may lay the table out differently. A refusal leaves gHost and gName as they were.
  if (!host || host->headerVersion != VELKOR_PLUGIN_HEADER_VERSION) return 0;
  gHost = host;
  std::snprintf(gName, sizeof gName, "%s", name ? name : "");
  return 1;
}

const VelkorHost* velkorHost(void) {
  return gHost;
}

const char* velkorPluginName(void) {
  return gName;
}

// Walks the text line by line, with inside telling whether the current line belongs to the wanted
// section. The caller owns the result and gives it back through freePluginSettings.
VelkorSettings* parsePluginSettings(const char* text, size_t size, const char* section) {
  auto* settings = new VelkorSettings;
  std::string_view all(text ? text : "", text ? size : 0);
  const std::string_view wanted = section ? section : "";
  bool inside = false, seen = false;
  while (!all.empty()) {
    size_t end = all.find('\n');
    std::string_view line = all.substr(0, end);
    // The texts handed out are C strings: a NUL byte ends its line's text.
    line = Trim(line.substr(0, line.find('\0')));
    // Moves on before any of the continue statements below, or a skipped line would be read
    // forever. The last line needs no newline: npos leaves the rest empty.
    all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
    if (!line.empty() && line.front() == '[') {
      size_t close = line.find(']');
      // For "[ Main ]" the bracket is at 7, so the 6 characters from position 1 are trimmed to
      // "Main". Without a closing bracket, the rest of the line is the name.
      std::string_view name =
          Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      // Only the first section of the name counts, as the system's profile reader does it.
      inside = !seen && SameNoCase(name, wanted);
      // Set after inside is worked out, so the first match still opens; a second header of that
      // name then finds seen true and closes the section.
      seen = seen || inside;
      continue;
    }
    if (!inside || line.empty() || line.front() == ';') continue;
    size_t eq = line.find('=');
    std::string_view key = Trim(line.substr(0, eq));
    // Only the first "=" splits: "a = b = c" gives key "a" and value "b = c".
    std::string_view value = eq == std::string_view::npos ? key : Trim(line.substr(eq + 1));
    // Assigning through operator[] lets a later duplicate replace the value. Unlike section names,
    // keys keep their case, so "Speed" and "speed" are two entries.
    settings->entries[std::string(key)] = std::string(value);
  }
  settings->Index();
  return settings;
}

VelkorSettings* readPluginSettings(const char* section, const char* fileName) {
  const char* data = nullptr;
  // Stays -1 when no host is attached or it offers no reader, so that case takes the same path as
  // a failed read and yields an empty object.
  int64_t size = -1;
  const char* name = fileName && *fileName ? fileName : "Plexor.ini";
  if (gHost && gHost->readGameFile) size = gHost->readGameFile(name, &data);
  if (size < 0 || !data) return parsePluginSettings("", 0, section);
  return parsePluginSettings(data, static_cast<size_t>(size), section);
}

void freePluginSettings(VelkorSettings* settings) {
  delete settings;
}

int32_t settingsCount(const VelkorSettings* settings) {
  return settings ? static_cast<int32_t>(settings->order.size()) : 0;
}

// The returned text belongs to the settings object and ends with freePluginSettings. An index out
// of range gives null.
const char* settingsKeyAt(const VelkorSettings* settings, int32_t k) {
  if (!settings || k < 0 || k >= settingsCount(settings)) return nullptr;
  return settings->order[static_cast<size_t>(k)]->first.c_str();
}

const char* settingsValueAt(const VelkorSettings* settings, int32_t k) {
  if (!settings || k < 0 || k >= settingsCount(settings)) return nullptr;
  return settings->order[static_cast<size_t>(k)]->second.c_str();
}

const char* settingsValue(const VelkorSettings* settings, const char* key) {
  if (!settings || !key) return nullptr;
  auto it = settings->entries.find(key);
  return it == settings->entries.end() ? nullptr : it->second.c_str();
}

int32_t settingsInteger(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
    ++p;
  bool negative = false;
  // Takes one sign at most: in "+-5" the second sign is no digit, so the result is 0.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The cap is 2147483648, one above INT32_MAX, so that "-2147483648" still comes out exactly.
    // Capping at each digit keeps the next multiplication by ten far inside 64 bits, however long
    // the number.
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;  // saturated
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

size_t scriptErrorText(const char* message, int32_t eventId, int32_t pageId, int32_t lineIndex,
                       char* out, size_t size) {
  // Lines are counted from 0 inside and shown from 1; widening first keeps INT32_MAX + 1 from
  // overflowing.
  const long long line = static_cast<long long>(lineIndex) + 1;
  char place[160];
  // The sign of eventId picks the wording: 12 is map event 12, -7 is common event 7, and 0 is
  // neither. The page is named for map events only.
  if (eventId > 0)
    std::snprintf(place, sizeof place, "...at map event %d, page %d, line %lld", eventId, pageId,
                  line);
  else if (eventId < 0)
    std::snprintf(place, sizeof place, "...at common event %lld, line %lld",
                  -static_cast<long long>(eventId), line);
  else
    std::snprintf(place, sizeof place, "...at an unknown or battle event, line %lld", line);
  std::string text = "An error has occured:\r\n";
  text += message ? message : "";
  text += "\r\n";
  text += place;
  text += ".\r\nContinue game?";
  // Cuts the text to fit, yet the full length is returned, so a caller can measure with a null
  // buffer first.
  if (out && size) std::snprintf(out, size, "%s", text.c_str());
  return text.size();
}

void showScriptError(const char* message, int32_t eventId, int32_t pageId, int32_t lineIndex) {
  if (!gHost || !gHost->askYesNo) return;
  // The first call measures, the second fills; the extra byte is for the terminator.
  std::vector<char> text(scriptErrorText(message, eventId, pageId, lineIndex, nullptr, 0) + 1);
  scriptErrorText(message, eventId, pageId, lineIndex, text.data(), text.size());
  // -1: no main window, nothing was shown and nothing is to be closed.
  if (gHost->askYesNo(text.data(), "Plexor") == 0 && gHost->requestClose) gHost->requestClose();
}

// Like the wrappers below, asks the host on each call and caches nothing; before attach, the
// setters drop their value.
uint8_t velkorGetSwitch(int32_t id) {
  return gHost ? gHost->getSwitch(id) : 0;
}
void velkorSetSwitch(int32_t id, uint8_t value) {
  if (gHost) gHost->setSwitch(id, value);
}
int32_t velkorGetVariable(int32_t id) {
  return gHost ? gHost->getVariable(id) : 0;
}
void velkorSetVariable(int32_t id, int32_t value) {
  if (gHost) gHost->setVariable(id, value);
}
int32_t velkorGetSpeedFactor(void) {
  return gHost ? gHost->getSpeedFactor() : 0;
}
void velkorSetSpeedFactor(int32_t factor) {
  if (gHost) gHost->setSpeedFactor(factor);
}
VelkorHandle velkorPartyMember(int32_t k) {
  return gHost ? gHost->partyMember(k) : 0;
}
VelkorHandle velkorMonster(int32_t k) {
  return gHost ? gHost->monster(k) : 0;
}
int32_t velkorBattlerGauge(VelkorHandle battler) {
  return gHost ? gHost->battlerGauge(battler) : 0;
}
void velkorSetBattlerGauge(VelkorHandle battler, int32_t gauge) {
  if (gHost) gHost->setBattlerGauge(battler, gauge);
}
