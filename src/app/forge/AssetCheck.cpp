#include "app/forge/AssetCheck.h"

#include <cstdio>
#include <map>

#include "audio/AudioCheck.h"
#include "graphics/ImageTools.h"
#include "shell/Settings.h"

namespace velkor::forge {

int CheckAssets(const std::string& gameDir, const std::vector<TAssetReference>& references) {
  GameDir = gameDir;
  if (GameDir.empty() || GameDir.back() != '/') GameDir += '/';
  ClearAssetCache();

  std::vector<TImageReference> images;
  int music = 0, sounds = 0, problems = 0;
  std::printf("assets\n");
  // Each file is read once, however many records name it.
  std::map<std::string, TAudioCheck> heard;
  for (const TAssetReference& ref : references) {
    if (ref.Kind == AssetKind::Image) {
      images.push_back({ref.Name, ref.Folder, ref.Record});
      continue;
    }
    bool isMusic = ref.Kind == AssetKind::Music;
    ++(isMusic ? music : sounds);
    std::string path = FindAssetFile(ref.Name, ref.Folder, ref.Kind);
    std::string key = ref.Folder + "\n" + path;
    auto it = heard.find(key);
    if (it == heard.end())
      it = heard.emplace(key, isMusic ? CheckMusicFile(path) : CheckSoundFile(path)).first;
    if (it->second.ok) continue;
    ++problems;
    if (path == ref.Name)
      std::printf("  missing: %s/%s, named by %s\n", ref.Folder.c_str(), ref.Name.c_str(),
                  ref.Record.c_str());
    else
      std::printf("  broken: %s (%s), named by %s\n", path.c_str(), it->second.reason.c_str(),
                  ref.Record.c_str());
  }
  for (const TImageProblem& p : CheckImages(images)) {
    ++problems;
    if (p.Missing)
      std::printf("  missing: %s/%s, named by %s\n", p.Reference.Folder.c_str(),
                  p.Reference.Name.c_str(), p.Reference.Record.c_str());
    else
      std::printf("  broken: %s (%s), named by %s\n", p.Path.c_str(), p.Error.c_str(),
                  p.Reference.Record.c_str());
  }
  std::printf("  %-20s %7zu images, %d music, %d sounds named; %d missing or broken\n",
              "references", images.size(), music, sounds, problems);
  return problems;
}

}  // namespace velkor::forge
