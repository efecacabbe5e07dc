/*
 * Converts a game folder's binary data files to a folder of JSON and back. BuildGame turns the
 * JSON into byte buffers before it makes a folder, while DumpGame reads, converts and writes one
 * data file after another. Both fill a work folder beside the target through ReplaceFolder, which
 * then swaps it in by rename, so an error while filling leaves the target alone. One code page is
 * settled before the JSON or data files are read and goes into each conversion, because both
 * directions must agree on it. Parse and conversion errors come out as EDescriptionError with the
 * file's name.
 */
#include "kit/GameDescription.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "data/GameData.h"
#include "data/GameJson.h"
#include "data/JsonRead.h"
#include "graphics/FileBytes.h"
#include "kit/BuildTarget.h"
#include "kit/DemoArt.h"
#include "kit/DemoSound.h"
#include "kit/JsonText.h"
#include "platform/CodePage.h"
#include "shell/IniFile.h"
#include "shell/Text.h"

namespace velkor::kit {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

struct Recipe {
  const char* name;
  std::function<void(const std::string& gameDir)> run;
};

// The table is a function-local static that never changes, so the Recipe pointers that ReadRecipes
// hands out stay valid until the program ends.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"demo-art", [](const std::string& dir) { WriteDemoArt(dir); }},
      {"demo-sound", [](const std::string& dir) { WriteDemoSounds(dir); }},
  };
  return recipes;
}

// The folder itself, also when given with a trailing separator.
fs::path FolderPath(const std::string& dir) {
  // "game/" normalizes to a path with an empty filename, and its parent is "game". Without this
  // step SiblingWorkFolder would get an empty name and work inside the target, not next to it.
  fs::path p = fs::path(dir).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p;
}

// "Map0001.lmu" in any letter case: the map id, else 0.
int MapIdOfUnitFile(const std::string& name) {
  std::string lower = AsciiLower(name);
  // The length, "map" plus 4 digits plus ".lmu", is tested first, which keeps the fixed offsets
  // below in range. "MAP0012.LMU" gives 12; "Map0000.lmu" gives 0 and so counts as an ordinary
  // file.
  if (lower.size() != 11 || lower.rfind("map", 0) != 0 || lower.substr(7) != ".lmu") return 0;
  if (!std::all_of(lower.begin() + 3, lower.begin() + 7, [](char c) { return std::isdigit(c); }))
    return 0;
  return std::stoi(lower.substr(3, 4));
}

// "0001.json": the map id, else 0.
int MapIdOfDescriptionFile(const std::string& name) {
  // Unlike the unit files, the extension must be in lower case. "0000.json" also gives 0, which
  // BuildGame refuses.
  if (name.size() != 9 || name.substr(4) != ".json") return 0;
  if (!std::all_of(name.begin(), name.begin() + 4, [](char c) { return std::isdigit(c); }))
    return 0;
  return std::stoi(name.substr(0, 4));
}

// A fresh, empty folder next to `target`, for building into before the rename.
fs::path SiblingWorkFolder(const fs::path& target, const char* purpose) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += std::string(".") + purpose + "-" + std::to_string(random() % 1000000);
    // Sharing the target's parent lets ReplaceFolder move the folder by a plain rename. For target
    // "game" and purpose "build" the name looks like ".game.build-123456".
    fs::path work = target.parent_path() / name;
    std::error_code ec;
    // create_directories returns true only when it made a folder, so a name already taken leads to
    // another try with a new number.
    if (fs::create_directories(work, ec)) return work;
  }
  throw EDescriptionError(target.string(), "cannot create a temporary folder next to it");
}

// Runs `fill` on a work folder and puts the result in place of `target`; on an error the work
// folder goes away and `target` stays as it was.
void ReplaceFolder(const fs::path& target, const char* purpose,
                   const std::function<void(const fs::path& work)>& fill) {
  std::error_code ec;
  // An error is not looked at here: if the parent cannot be made, SiblingWorkFolder fails as well
  // and throws.
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
  fs::path work = SiblingWorkFolder(target, purpose);
  try {
    fill(work);
    fs::path old;
    if (fs::exists(target)) {
      // This reserves an unused name for the old target. The empty folder is removed again so that
      // the rename finds the name free.
      old = SiblingWorkFolder(target, "old");
      fs::remove(old);
      fs::rename(target, old);
    }
    fs::rename(work, target);
    // The new folder is in place by now, so a failure to delete the old one is ignored.
    if (!old.empty()) fs::remove_all(old, ec);
  } catch (...) {
    // The error code overload keeps a failed cleanup from replacing the exception that is
    // rethrown.
    fs::remove_all(work, ec);
    throw;
  }
}

// The error of reading `file`, naming the file once: the data readers name it themselves.
EDescriptionError ErrorIn(const fs::path& file, const std::exception& e) {
  std::string text = e.what(), prefix = file.string() + ": ";
  // For file "a.lmu" the text "a.lmu: bad size" is cut to "bad size", and EDescriptionError then
  // puts the name in front once.
  if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
  return EDescriptionError(file.string(), text);
}

// Runs `convert` on the file's text; JSON errors come out naming the file.
void FromJsonText(const fs::path& path, const std::function<void(std::istream&)>& convert) {
  std::string problem = RegularFileProblem(path.string());
  if (!problem.empty()) throw EDescriptionError(path.string(), problem);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EDescriptionError(path.string(), "cannot open file");
  try {
    // The handler for std::exception must stay last: it would also catch parse_error, and the
    // "malformed JSON" wording would be lost.
    convert(in);
  } catch (const json::parse_error& e) {
    throw EDescriptionError(path.string(), std::string("malformed JSON: ") + e.what());
  } catch (const EJsonError& e) {
    throw EDescriptionError(path.string(),
                            (e.Path().empty() ? "/" : e.Path()) + ": expected " + e.Expected());
  } catch (const std::exception& e) {
    throw ErrorIn(path, e);
  }
}

// Runs `convert` on the parsed file; JSON errors come out naming the file.
void FromJsonFile(const fs::path& path, const std::function<void(const json&)>& convert) {
  // Parsed from the stream: the text is never held whole next to its values.
  FromJsonText(path, [&](std::istream& text) { convert(json::parse(text)); });
}

// Writes the file through `write` as it is made.
void WriteStream(const fs::path& path, const std::function<void(std::ostream&)>& write) {
  std::ofstream out(path, std::ios::binary);
  if (out) write(out);
  // Buffered data may reach the disk only on closing, so the stream is tested after close(). A
  // failed open skips the writing and ends in the same error.
  out.close();
  if (!out) throw EDescriptionError(path.string(), "cannot write file");
}

// A folder is copied with all it holds, and files already at the destination are overwritten.
void CopyEntry(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) throw EDescriptionError(from.string(), std::string("cannot copy: ") + ec.message());
}

// Keeps the order of the list, which is the order BuildGame runs the recipes in. A name listed
// twice is returned twice.
std::vector<const Recipe*> ReadRecipes(const fs::path& file) {
  std::vector<const Recipe*> chosen;
  FromJsonFile(file, [&](const json& list) {
    JsonArray(list, "recipe names");
    std::string names;
    for (const Recipe& r : Recipes())
      names += std::string(names.empty() ? "\"" : ", \"") + r.name + "\"";
    for (size_t i = 0; i < list.size(); ++i) {
      WithinJson(i, [&] {
        auto it = std::find_if(Recipes().begin(), Recipes().end(), [&](const Recipe& r) {
          // is_string() comes first because get<std::string>() throws its own error on another
          // type; this way a number is reported as an unknown recipe name.
          return list[i].is_string() && list[i].get<std::string>() == r.name;
        });
        if (it == Recipes().end()) throw EJsonError("", "a recipe name (" + names + ")");
        chosen.push_back(&*it);
      });
    }
  });
  return chosen;
}

// Building or dumping one folder into the other, or into itself, would copy the result into
// itself or remove the source with the old target.
void CheckApart(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists, so an output folder not
  // made yet can be compared too.
  fs::path a = fs::weakly_canonical(fs::absolute(from), ec);
  fs::path b = fs::weakly_canonical(fs::absolute(to), ec);
  auto within = [](const fs::path& inner, const fs::path& outer) {
    // Compares whole path components: outer is used up when inner equals it or lies below it.
    // "/a/b/c" is within "/a/b", but "/a/bc" is not.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
  };
  if (within(a, b) || within(b, a))
    throw EDescriptionError(to.string(), "must lie outside " + from.string() + " and not hold it");
}

// Serves both directions: BuildGame leaves these names out when copying, and DumpGame refuses a
// game entry that has one of them.
bool IsDescriptionFile(const std::string& name) {
  return name == kDataBaseJson || name == kMapTreeJson || name == kMapsFolder ||
         name == kRecipesJson;
}

}  // namespace

std::vector<std::string> RecipeNames() {
  std::vector<std::string> names;
  for (const Recipe& r : Recipes())
    names.push_back(r.name);
  return names;
}

int FolderCodePage(const std::string& dir) {
  fs::path ini = fs::path(FindDataFile(dir.empty() ? "." : dir, "Velkor.ini"));
  // A FIFO or a folder of that name would block the reading or read as nothing.
  std::error_code ec;
  std::string problem = RegularFileProblem(ini.string());
  // A missing file is no error and leads to the default below; only something that exists and has
  // a problem is refused.
  if (fs::exists(ini, ec) && !problem.empty()) throw EDescriptionError(ini.string(), problem);
  // Read as the runtime reads it: the key CodePage of section Velkor.
  std::string value;
  if (!TIniFile(ini.string()).Find("Velkor", "CodePage", value)) return kDefaultDescriptionCodePage;
  std::optional<int> page = platform::ParseCodePage(value);
  // A value that is present but unreadable stops the work. Falling back to the default could
  // convert the texts with the wrong code page.
  if (!page)
    throw EDescriptionError(ini.string(), "CodePage: expected a code page number, but " +
                                              platform::CodePageProblem(value));
  return *page;
}

void BuildGame(const std::string& srcDir, const std::string& outDir, bool force) {
  fs::path src = FolderPath(srcDir), out = FolderPath(outDir);
  if (!fs::is_directory(src)) throw EDescriptionError(src.string(), "not a folder");
  for (const char* required : {kDataBaseJson, kMapTreeJson})
    if (!fs::is_regular_file(src / required))
      throw EDescriptionError((src / required).string(), "missing");
  CheckApart(src, out);
  int codePage = FolderCodePage(src.string());

  // Every JSON file is read and converted before anything is written.
  auto db = std::make_unique<TLcfDataBase>();
  FromJsonFile(src / kDataBaseJson, [&](const json& v) { DataBaseFromJson(*db, v, codePage); });
  TLcfMapTree tree;
  FromJsonFile(src / kMapTreeJson, [&](const json& v) { MapTreeFromJson(tree, v, codePage); });
  std::vector<std::pair<int, std::vector<uint8_t>>> maps;
  if (fs::exists(src / kMapsFolder)) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(src / kMapsFolder))
      files.push_back(e.path());
    // Directory order is unspecified; sorting makes the first error reported, and the order of
    // writing, the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      int id = MapIdOfDescriptionFile(file.filename().string());
      if (!id || !fs::is_regular_file(file))
        throw EDescriptionError(file.string(), "expected map files named 0001.json to 9999.json");
      auto map = std::make_unique<TLcfMap>();
      FromJsonText(file, [&](std::istream& text) { MapFromJsonText(*map, text, codePage); });
      // Only the saved bytes are kept; the map object is freed at the end of each round.
      maps.emplace_back(id, SaveMapBytes(*map));
    }
  }
  std::vector<uint8_t> dbBytes = db->SaveToBytes();
  std::vector<uint8_t> treeBytes = SaveMapTreeBytes(tree);
  std::vector<const Recipe*> recipes;
  if (fs::exists(src / kRecipesJson)) recipes = ReadRecipes(src / kRecipesJson);

  // Runs after all conversions and before the work folder is made, so a refused target costs no
  // writing.
  CheckBuildTarget(out, force);
  ReplaceFolder(out, "build", [&](const fs::path& work) {
    // Copied files go in first, then the recipes' output, then the data files, so the generated
    // ones come after a copied file of the same name.
    for (const fs::directory_entry& e : fs::directory_iterator(src))
      if (!IsDescriptionFile(e.path().filename().string()))
        CopyEntry(e.path(), work / e.path().filename());
    for (const Recipe* r : recipes)
      r->run(work.string());
    WriteDataFile((work / kDataBaseFile).string(), dbBytes);
    WriteDataFile((work / kMapTreeFile).string(), treeBytes);
    for (const auto& [id, bytes] : maps)
      WriteDataFile((work / MapFileName(id)).string(), bytes);
    // Must run inside the callback: `out` still holds its old files here, and ReplaceFolder moves
    // it away once the callback returns.
    CarryOverIntoBuild(out, work);
  });
}

TCodePageChoice DumpGame(const std::string& gameDirName, const std::string& outSrcName,
                         std::optional<int> option) {
  fs::path game = FolderPath(gameDirName), outSrc = FolderPath(outSrcName);
  if (!fs::is_directory(game)) throw EDescriptionError(game.string(), "not a folder");
  if (fs::exists(outSrc) && !(fs::is_directory(outSrc) && fs::is_empty(outSrc)))
    throw EDescriptionError(outSrc.string(), "exists already; give a new or empty folder");
  CheckApart(game, outSrc);
  TCodePageChoice choice = ChooseCodePage(game.string(), option);
  int codePage = choice.CodePage;

  // Reads the data file and writes its description; errors name the data file.
  auto describe = [&](const fs::path& file, const fs::path& to,
                      const std::function<void(const std::vector<uint8_t>&, std::ostream&)>& f) {
    std::vector<uint8_t> bytes;
    try {
      bytes = ReadDataFile(file.string());
    } catch (const std::exception& e) {
      throw ErrorIn(file, e);
    }
    WriteStream(to, [&](std::ostream& out) {
      // The try sits inside the callback so that it covers the conversion only. A failed write is
      // thrown by WriteStream itself and names the JSON file instead.
      try {
        f(bytes, out);
      } catch (const EDescriptionError&) {
        throw;
      } catch (const std::exception& e) {
        throw ErrorIn(file, e);
      }
    });
  };
  ReplaceFolder(outSrc, "dump", [&](const fs::path& work) {
    fs::path dbFile = FindDataFile(game.string(), kDataBaseFile);
    describe(dbFile, work / kDataBaseJson, [&](const std::vector<uint8_t>& b, std::ostream& out) {
      auto db = std::make_unique<TLcfDataBase>();
      db->LoadFromBytes(b, dbFile.string());
      WriteDataBaseJson(out, *db, codePage);
    });
    fs::path treeFile = FindDataFile(game.string(), kMapTreeFile);
    describe(treeFile, work / kMapTreeJson, [&](const std::vector<uint8_t>& b, std::ostream& out) {
      TLcfMapTree tree;
      LoadMapTreeBytes(tree, b, treeFile.string());
      WriteMapTreeJson(out, tree, codePage);
    });
    // Made even when the game has no maps; BuildGame accepts an empty folder as well as none.
    fs::create_directories(work / kMapsFolder);
    for (const fs::directory_entry& e : fs::directory_iterator(game)) {
      std::string name = e.path().filename().string();
      std::string lower = AsciiLower(name);
      // Both were described above. Lower case is compared because the names on disk may differ in
      // case from the constants.
      if (lower == AsciiLower(kDataBaseFile) || lower == AsciiLower(kMapTreeFile)) continue;
      // Save files belong to the player, not to the game.
      if (IsSaveFileName(name) || name == kBuildMarkFile) continue;
      if (int id = MapIdOfUnitFile(name)) {
        char jsonName[16];
        // The id is 1 to 9999 here, so the name takes 9 characters and the ending null.
        // Map0012.lmu becomes 0012.json, which MapIdOfDescriptionFile reads back as 12.
        std::snprintf(jsonName, sizeof jsonName, "%.4d.json", id);
        describe(e.path(), work / kMapsFolder / jsonName,
                 [&](const std::vector<uint8_t>& b, std::ostream& out) {
                   auto map = std::make_unique<TLcfMap>();
                   LoadMapBytes(*map, id, b, e.path().string());
                   WriteMapJson(out, *map, codePage);
                 });
        continue;
      }
      if (IsDescriptionFile(name))
        throw EDescriptionError(e.path().string(), "would clash with the description's own file");
      CopyEntry(e.path(), work / name);
    }
    // Comes after the loop, which may have copied the game's own Velkor.ini; the entry goes into
    // that copy and the game folder stays unchanged. Without it FolderCodePage could pick another
    // page for the build.
    if (choice.Source != "settings") {
      TIniFile ini(FindDataFile(work.string(), "Velkor.ini"));
      if (!ini.WriteString("Velkor", "CodePage", std::to_string(codePage)))
        throw EDescriptionError(ini.Path(), "cannot be written");
    }
  });
  return choice;
}

}  // namespace velkor::kit
