// Where plug-ins come from: the names a game asks for, the folders the user trusts, and the
// checks a file passes before it is opened as code. A game folder is data: nothing in it, or
// named by it, is loaded unless a trusted folder holds a plug-in of that name.
#pragma once

#include <string>
#include <vector>

namespace velkor {

// Longest plug-in name; names are ASCII letters, digits, '_' and '-'.
inline constexpr size_t kMaxPluginName = 64;
bool ValidPluginName(const std::string& name);

// One name asked for, and who asked: "Plexor.ini" (a section), "NAME.dll" (a file of the game,
// with its path below the game folder) or "Always" (the user's settings).
struct TPluginRequest {
  std::string name;
  std::string source;
};

// What the user set: [Plugins] Always= and Never= of velkor.ini (names split at commas and
// blanks), --plugin-dir and --no-plugins.
struct TPluginChoices {
  std::vector<std::string> pluginDirs;
  std::vector<std::string> always;
  std::vector<std::string> never;
  bool disabled = false;
};
// Always and Never of the user's settings file.
void ReadPluginChoices(TPluginChoices& choices);
std::vector<std::string> SplitPluginNames(const std::string& list);

// The requests in order: the settings file's sections as they stand, the .dll files of the
// game folder and the folders one level below it (sorted), then Always. A name asked for again
// (letter case aside) keeps its first request.
std::vector<TPluginRequest> GatherPluginRequests(const std::string& gameDir,
                                                 const std::vector<std::string>& always);
// The section names of a settings file's text, in file order.
std::vector<std::string> SettingsSections(const std::string& text);

// A folder plug-ins may come from, canonical; refused ones say why and are not searched.
struct TTrustedFolder {
  std::string path;
  std::string origin;  // "--plugin-dir", "XDG_DATA_HOME", "runtime"
  std::string refusal;
};
// Each --plugin-dir (absolute already), the user's data folder's plugins/, Velkor's own
// plugins folder; folders that do not exist are left out.
std::vector<TTrustedFolder> TrustedPluginFolders(const std::vector<std::string>& pluginDirs,
                                                 const std::string& gameDir);
// Why the folder may not hold plug-ins ("" when it may).
std::string RefuseFolder(const std::string& canonicalFolder, const std::string& gameDir);

// The outcome of looking for a name.
struct TPluginLocation {
  std::string path;     // the file found (canonical), empty when none
  std::string folder;   // the trusted folder it is in
  std::string stem;     // its name as installed
  std::string refusal;  // why it may not be loaded; "not installed" when no folder holds it
};
// The first trusted folder holding NAME.so (letter case aside) wins; the file is then checked
// (in a refused folder it is refused with the folder).
TPluginLocation LocatePlugin(const std::string& name, const std::vector<TTrustedFolder>& folders);
// Why the file may not be loaded from the folder ("" when it may): with links resolved it must
// be a regular file inside the folder, owned by the user or root, writable by nobody else.
std::string RefusePluginFile(const std::string& path, const std::string& canonicalFolder);

}  // namespace velkor
