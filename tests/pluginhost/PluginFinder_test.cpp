// Where plug-ins come from: each case is loaded, or refused with its reason, from folders and
// files the test makes; the game folder never supplies code.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pluginhost/Hooks.h"
#include "pluginhost/PluginHost.h"
#include "shell/Settings.h"
#include "support/TempDir.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const std::string kBuilt = std::string(VELKOR_BINARY_DIR) + "/plugins/";

// Each test gets a fresh tree: a game folder that asks for plug-ins, a folder that holds installed
// ones, and a user data folder. A test writes the request, installs a file, then calls LoadOne and
// checks the record.
class PluginFinder : public ::testing::Test {
 protected:
  PluginFinder() {
    fs::create_directories(game);
    fs::create_directories(trusted);
    fs::create_directories(root.path() / "data/velkor/plugins");
    // Set outright, since the umask decides what create_directories leaves and a folder writable
    // by group would be refused.
    fs::permissions(trusted, fs::perms(0755));
    // Both variables point into the temporary tree, so the plug-ins and settings of whoever runs
    // the tests play no part.
    setenv("XDG_DATA_HOME", (root.path() / "data").c_str(), 1);
    setenv("VELKOR_CONFIG_FILE", (root.path() / "velkor.ini").c_str(), 1);
  }
  // The environment belongs to the whole process, so the paths must not outlast the tree they
  // point into.
  ~PluginFinder() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("VELKOR_CONFIG_FILE");
  }
  // A built plug-in copied into a folder under a name, with the given permissions.
  std::string Install(const std::string& built, const fs::path& folder, const std::string& name,
                      int mode = 0755) {
    const fs::path to = folder / name;
    // A new file, never new bytes in a file a host may still have mapped.
    fs::remove(to);
    fs::copy_file(kBuilt + built, to);
    fs::permissions(to, fs::perms(mode));
    return to.string();
  }
  void Ask(const std::string& settings) { root.Write("game/Plexor.ini", settings); }
  // Loads with the folders and choices; the record of the one name asked for.
  const TPluginRecord& LoadOne(TPluginChoices choices = {}) {
    // A test that gives folders of its own does not get the default one added.
    if (choices.pluginDirs.empty()) choices.pluginDirs = {trusted.string()};
    ReadPluginChoices(choices);
    // The old host goes before the new one is made, so the two never overlap. Records returned by
    // an earlier call die with it: read them before calling again.
    host.reset();
    host = std::make_unique<TPluginHost>();
    host->Load(choices, game.string() + "/");
    EXPECT_EQ(host->Records().size(), 1u);
    // The check above does not stop the test, so an empty list still needs something that outlives
    // the call to refer to.
    static const TPluginRecord none;
    return host->Records().empty() ? none : host->Records().front();
  }

  // Order matters: game and trusted are built from root, and host, declared last, is destroyed
  // first, before the tree its plug-ins were loaded from.
  TempDir root;
  fs::path game = root.path() / "game";
  fs::path trusted = root.path() / "trusted";
  std::unique_ptr<TPluginHost> host;
};

TEST_F(PluginFinder, EachWayOfAskingLoadsTheInstalledPlugin) {
  Install("recorder.so", trusted, "Recorder.so");
  struct Case {
    const char* plexor;  // the settings file of the game, "" for none
    const char* dll;     // a file of the game, "" for none
    const char* always;  // the user's Always=
    const char* source;
  } cases[] = {
      {"[recorder]\nLog=/dev/null\n", "", "", "Plexor.ini"},
      {"", "Recorder.dll", "", "Recorder.dll"},
      {"", "Extras/RECORDER.DLL", "", "Extras/RECORDER.DLL"},
      {"", "", "recorder", "Always"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, or the request of the case before would still be found.
    fs::remove_all(game);
    fs::create_directories(game);
    if (*c.plexor) Ask(c.plexor);
    // The content is no real library: the file's name alone makes the request, and the code comes
    // from the installed plug-in.
    if (*c.dll) root.Write(std::string("game/") + c.dll, "a library of another system");
    root.Write("velkor.ini", std::string("[Plugins]\nAlways=") + c.always + "\n");
    const TPluginRecord& r = LoadOne();
    EXPECT_EQ(r.status, "loaded") << c.source << ": " << r.reason;
    EXPECT_EQ(r.request.source, c.source);
    // The name it is given is the file's stem as installed.
    EXPECT_EQ(r.stem, "Recorder") << c.source;
    // The record holds the resolved path, so the expected one is resolved too, in case the
    // temporary folder lies behind a link.
    EXPECT_EQ(r.file, fs::canonical(trusted / "Recorder.so").string());
    EXPECT_NE(r.callbacks[VELKOR_ON_EVENT_COMMAND], nullptr);
    EXPECT_EQ(r.callbacks[VELKOR_SLOT_RESERVED], nullptr);
  }
}

TEST_F(PluginFinder, NothingAskedLoadsNothingAndTheUserCanRefuse) {
  Install("recorder.so", trusted, "recorder.so");
  TPluginHost nothing;
  // These choices go straight to Load, without ReadPluginChoices, and the installed plug-in is
  // passed over because nothing asks for it.
  nothing.Load({{trusted.string()}, {}, {}, false}, game.string() + "/");
  EXPECT_TRUE(nothing.Records().empty());
  EXPECT_EQ(hooks::WantedSlots, 0u);

  Ask("[Recorder]\n");
  // Never= is a comma-separated list matched in any case: RECORDER stops the request for Recorder.
  root.Write("velkor.ini", "[Plugins]\nNever=Other, RECORDER\n");
  EXPECT_EQ(LoadOne().status, "never");
  EXPECT_EQ(hooks::WantedSlots, 0u);
  root.Write("velkor.ini", "");
  TPluginChoices off;
  off.disabled = true;
  EXPECT_EQ(LoadOne(off).status, "disabled");
  EXPECT_EQ(LoadOne(off).library, nullptr);
}

TEST_F(PluginFinder, TheFirstTrustedFolderHoldingTheNameWins) {
  const fs::path second = root.path() / "second";
  const fs::path data = root.path() / "data/velkor/plugins";
  fs::create_directories(second);
  fs::permissions(second, fs::perms(0755));
  fs::permissions(data, fs::perms(0755));
  Ask("[Recorder]\nLog=/dev/null\n");
  // Only in the user's data folder.
  Install("recorder.so", data, "recorder.so");
  TPluginChoices choices;
  // With this folder given, LoadOne leaves out the default one, so the search goes through the
  // empty second folder and on to the data folder.
  choices.pluginDirs = {second.string()};
  const TPluginRecord& fromData = LoadOne(choices);
  EXPECT_EQ(fromData.status, "loaded");
  EXPECT_EQ(fromData.file, (fs::canonical(data) / "recorder.so").string());
  // In two folders: the --plugin-dir before the data folder, the first --plugin-dir first.
  Install("recorder.so", second, "recorder.so");
  Install("recorder.so", trusted, "recorder.so");
  choices.pluginDirs = {second.string(), trusted.string()};
  EXPECT_EQ(LoadOne(choices).file, (fs::canonical(second) / "recorder.so").string());
  choices.pluginDirs = {trusted.string(), second.string()};
  EXPECT_EQ(LoadOne(choices).file, (fs::canonical(trusted) / "recorder.so").string());
}

TEST_F(PluginFinder, APluginOnlyInTheGameFolderIsNeverLoaded) {
  Install("recorder.so", game, "recorder.so");
  fs::create_directories(game / "plugins");
  Install("recorder.so", game / "plugins", "recorder.so");
  Ask("[Recorder]\n");
  const TPluginRecord& r = LoadOne();
  // The answer is "not installed" and not "refused": a copy in the game folder does not count as a
  // find.
  EXPECT_EQ(r.status, "not installed");
  EXPECT_EQ(r.library, nullptr);
}

TEST_F(PluginFinder, NamesThatAreNoPluginNamesAreRefused) {
  Install("recorder.so", trusted, "recorder.so");
  // In turn: a parent path, an absolute path, a slash, an empty name, one character too many, a
  // dot and a blank. recorder.so is refused as a name although a file so called is installed.
  const std::string names[] = {"../recorder",        "/tmp/recorder", "a/b",      "",
                               std::string(65, 'r'), "recorder.so",   "rec order"};
  for (const std::string& name : names) {
    Ask("[" + name + "]\n");
    const TPluginRecord& r = LoadOne();
    EXPECT_EQ(r.status, "refused") << name;
    EXPECT_EQ(r.reason, "not a plug-in name") << name;
  }
  // 64 letters is still a name (nobody installed it).
  Ask("[" + std::string(64, 'r') + "]\n");
  EXPECT_EQ(LoadOne().status, "not installed");
}

TEST_F(PluginFinder, FilesAndFoldersOthersCouldChangeAreRefused) {
  Ask("[Recorder]\n");
  const fs::path elsewhere = root.path() / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string outside = Install("recorder.so", elsewhere, "recorder.so");
  fs::create_symlink(outside, trusted / "recorder.so");
  EXPECT_EQ(LoadOne().reason, "the file leads out of its folder");
  // This removes the link, not its target; create_symlink below would fail if the name were still
  // taken.
  fs::remove(trusted / "recorder.so");

  // A link that stays inside its folder is fine.
  Install("recorder.so", trusted, "real.so");
  fs::create_symlink(trusted / "real.so", trusted / "recorder.so");
  EXPECT_EQ(LoadOne().status, "loaded");
  fs::remove(trusted / "recorder.so");

  // 0775 gives write access to the group but not to others, and 0757 to others but not to the
  // group, so each bit is checked by itself.
  Install("recorder.so", trusted, "recorder.so", 0775);
  EXPECT_EQ(LoadOne().reason, "the file is writable by group or others");
  Install("recorder.so", trusted, "recorder.so", 0757);
  EXPECT_EQ(LoadOne().reason, "the file is writable by group or others");
  Install("recorder.so", trusted, "recorder.so", 0755);
  // The file itself is now fine at 0755; its folder alone causes the refusal.
  fs::permissions(trusted, fs::perms(0775));
  const TPluginRecord& folder = LoadOne();
  EXPECT_EQ(folder.status, "refused");
  EXPECT_EQ(folder.reason, "the folder is writable by group or others");
  fs::permissions(trusted, fs::perms(0755));

  // A trusted folder inside the game folder is refused as a whole.
  const fs::path inside = game / "bin";
  fs::create_directories(inside);
  fs::permissions(inside, fs::perms(0755));
  Install("recorder.so", inside, "recorder.so");
  TPluginChoices choices;
  choices.pluginDirs = {inside.string()};
  EXPECT_EQ(LoadOne(choices).reason, "the folder is inside the game folder");
  ASSERT_FALSE(host->Folders().empty());
  EXPECT_EQ(host->Folders().front().refusal, "the folder is inside the game folder");
}

TEST_F(PluginFinder, AFolderNotAFileNamedLikeThePluginIsRefused) {
  Ask("[Recorder]\n");
  fs::create_directory(trusted / "recorder.so");
  EXPECT_EQ(LoadOne().reason, "not a regular file");
}

TEST_F(PluginFinder, PluginsOfAnotherLinkOrHeaderVersionAndNonLibrariesAreRefused) {
  Ask("[Recorder]\n");
  Install("linkthree.so", trusted, "recorder.so");
  EXPECT_EQ(LoadOne().reason, "linkVersion is 3, not 2");
  Install("otherheader.so", trusted, "recorder.so");
  EXPECT_EQ(LoadOne().reason, "built for header version 99, not 1");
  EXPECT_EQ(LoadOne().status, "refused");
  fs::remove(trusted / "recorder.so");
  root.Write("trusted/recorder.so", "not a library at all\n");
  // With these permissions the earlier checks pass, so the failure comes from loading the file:
  // "failed", where a wrong version is "refused".
  fs::permissions(trusted / "recorder.so", fs::perms(0755));
  const TPluginRecord& text = LoadOne();
  EXPECT_EQ(text.status, "failed");
  EXPECT_NE(text.reason.find("recorder.so"), std::string::npos) << text.reason;
  EXPECT_EQ(hooks::WantedSlots, 0u);
}

TEST_F(PluginFinder, RequestsFollowTheSettingsFileThenTheLibrariesThenAlways) {
  Ask("[Zeta]\nA=1\n[alpha]\n  [ Mid ]\n[zeta]\n");
  root.Write("game/Beta.dll");
  root.Write("game/Sub/Alpha.dll");
  root.Write("game/Sub/Deep/Gamma.dll");  // two levels below: not read
  root.Write("game/notes.dll.txt");
  // Names are compared in any case and the first to ask wins: [zeta] falls to Zeta, Sub/Alpha.dll
  // to alpha, and BETA to Beta.dll. The blanks around Mid are dropped. That leaves five requests
  // out of eight.
  const std::vector<TPluginRequest> requests =
      GatherPluginRequests(game.string() + "/", {"Omega", "BETA"});
  std::vector<std::string> names, sources;
  for (const TPluginRequest& r : requests) {
    names.push_back(r.name);
    sources.push_back(r.source);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "alpha", "Mid", "Beta", "Omega"}));
  EXPECT_EQ(sources, (std::vector<std::string>{"Plexor.ini", "Plexor.ini", "Plexor.ini", "Beta.dll",
                                               "Always"}));
}

TEST_F(PluginFinder, ASettingsFileThatIsAFifoIsNotOpened) {
  ASSERT_EQ(mkfifo((game / "Plexor.ini").c_str(), 0600), 0);
  // Opening it would block until someone wrote to it.
  EXPECT_TRUE(GatherPluginRequests(game.string() + "/", {}).empty());
}

}  // namespace
}  // namespace velkor
