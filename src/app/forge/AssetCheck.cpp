/*
 * Finds the files that a game's records name, tries to load the ones found, and reports the broken
 * and missing ones. References are first folded into one entry per folder and name. Movies and
 * audio are then opened one by one, while images are gathered and checked together, their errors
 * being written back through the same map. The lookup depends on the global game folder and code
 * page and on the asset cache, so these are set up before the first search, and the two globals
 * keep their new values afterwards.
 */
#include "app/forge/AssetCheck.h"

#include <cstdio>
#include <map>
#include <utility>

#include "app/forge/VerbLine.h"
#include "audio/AudioCheck.h"
#include "graphics/ImageTools.h"
#include "shell/MovieFile.h"
#include "shell/Settings.h"

namespace velkor::forge {

namespace {

// One named file, however many records name it.
struct TAsset {
  // Points into the caller's reference list, which must stay in place while the entry is in use.
  const TAssetReference* first;  // the first record naming it, in data order
  int count = 0;
  bool missing = false;
  std::string path;   // the file found
  std::string error;  // why it does not load; empty when it does
};

// "named by R" once, "named N times, first by R" more often.
std::string Referrers(const TAsset& a, int codePage) {
  std::string record = GameTextForPrinting(a.first->Record, codePage);
  if (a.count == 1) return "named by " + record;
  return "named " + std::to_string(a.count) + " times, first by " + record;
}

}  // namespace

TAssetCheckResult CheckAssets(const std::string& gameDir, int codePage,
                              const std::vector<TAssetReference>& references) {
  GameDir = gameDir;
  if (GameDir.empty() || GameDir.back() != '/') GameDir += '/';
  GameCodePage = codePage;
  ClearAssetCache();

  std::printf("assets\n");
  std::string package = GetRuntimePackageDir();
  if (package.empty())
    std::printf("  %-20s none registered: only the game folder was searched\n", "runtime package");
  else
    std::printf("  %-20s %s\n", "runtime package", PathForPrinting(package, codePage).c_str());

  std::vector<TAsset> assets;
  std::map<std::pair<std::string, std::string>, size_t> byName;
  int images = 0, music = 0, sounds = 0, movies = 0;
  for (const TAssetReference& ref : references) {
    // The conditional yields the counter itself, so the increment lands on the chosen one. These
    // count references, not files.
    ++(ref.Kind == AssetKind::Image   ? images
       : ref.Kind == AssetKind::Music ? music
       : ref.Kind == AssetKind::Movie ? movies
                                      : sounds);
    // emplace keeps an existing entry, so a repeated name leads back to its first index and first
    // record. Three records naming one image add 3 to images but make one entry with count 3.
    auto [at, added] = byName.emplace(std::make_pair(ref.Folder, ref.Name), assets.size());
    if (added) assets.push_back(TAsset{&ref, 0, false, "", ""});
    ++assets[at->second].count;
  }

  // A name that is not found is never opened: it could name anything outside the game.
  std::vector<TImageReference> foundImages;
  for (TAsset& a : assets) {
    const TAssetReference& ref = *a.first;
    a.path = FindAssetFile(ref.Name, ref.Folder, ref.Kind);
    a.missing = a.path.empty();
    if (a.missing) continue;
    if (ref.Kind == AssetKind::Image) {
      foundImages.push_back({ref.Name, ref.Folder, ref.Record});
      continue;
    }
    if (ref.Kind == AssetKind::Movie) {
      // Opened as the runtime opens it, which decodes the first picture.
      TMovieFile movie;
      if (!movie.Open(a.path)) a.error = movie.Error();
      continue;
    }
    TAudioCheck heard =
        ref.Kind == AssetKind::Music ? CheckMusicFile(a.path) : CheckSoundFile(a.path);
    // An empty error means the asset loaded, so a failure without a reason needs a text here or it
    // would not be counted as broken.
    if (!heard.ok) a.error = heard.reason.empty() ? "does not load" : heard.reason;
  }
  for (const TImageProblem& p : CheckImages(foundImages)) {
    // at() throws if a problem comes back with a folder or name other than the one handed in, so
    // CheckImages must return references unchanged.
    TAsset& a = assets[byName.at({p.Reference.Folder, p.Reference.Name})];
    a.error = p.Error.empty() ? "does not load" : p.Error;
  }

  TAssetCheckResult result;
  for (const TAsset& a : assets) {
    if (a.missing || a.error.empty()) continue;
    ++result.broken;
    std::printf("  broken: %s (%s), %s\n", PathForPrinting(a.path, codePage).c_str(),
                PathForPrinting(a.error, codePage).c_str(), Referrers(a, codePage).c_str());
  }
  for (const TAsset& a : assets) {
    if (!a.missing) continue;
    ++result.missing;
    std::string name = GameTextForPrinting(a.first->Folder + "/" + a.first->Name, codePage);
    std::printf("  missing: %s, %s\n", name.c_str(), Referrers(a, codePage).c_str());
  }
  const std::string movieCount = movies ? ", " + std::to_string(movies) + " movies" : "";
  std::printf("  %-20s %7d images, %d music, %d sounds%s named; %zu files, %d missing, %d broken\n",
              "references", images, music, sounds, movieCount.c_str(), assets.size(),
              result.missing, result.broken);
  return result;
}

}  // namespace velkor::forge
