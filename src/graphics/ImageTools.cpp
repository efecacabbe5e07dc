/*
 * Checks and converts images, turning decoder exceptions into messages. The check resolves a name
 * to a path and loads it into a throwaway sheet; the conversion decodes, widens to 24 bits and
 * writes a PNG, and the command-line verb wraps the conversion with an exit status.
 */
#include "graphics/ImageTools.h"

#include <cstdio>
#include <map>
#include <utility>

#include "graphics/FileBytes.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageWriters.h"
#include "graphics/OrvaneSheet.h"
#include "shell/AssetFinder.h"

namespace velkor {

std::vector<TImageProblem> CheckImages(const std::vector<TImageReference>& references) {
  // Per (folder, name): the problem found, or nothing for a good image.
  std::map<std::pair<std::string, std::string>, std::pair<bool, TImageProblem>> checked;
  std::vector<TImageProblem> problems;
  for (const TImageReference& ref : references) {
    if (ref.Name.empty()) continue;
    // The folder is part of the key, so one name used in two folders is looked up once in each.
    auto key = std::make_pair(ref.Folder, ref.Name);
    auto found = checked.find(key);
    if (found == checked.end()) {
      TImageProblem problem;
      problem.Path = FindAssetFile(ref.Name, ref.Folder, AssetKind::Image);
      bool bad = false;
      if (problem.Path.empty()) {
        bad = problem.Missing = true;
        problem.Error = AssetNotFoundMessage(ref.Name, ref.Folder, AssetKind::Image);
      } else {
        TOrvaneSheet sheet;
        sheet.AutoSize = true;
        try {
          sheet.LoadFromFile(problem.Path, true);
        } catch (const std::exception& e) {
          bad = true;
          problem.Error = e.what();
        }
      }
      // Good results are stored too, or a later reference to the same image would decode it again.
      found = checked.emplace(key, std::make_pair(bad, problem)).first;
    }
    if (found->second.first) {
      TImageProblem problem = found->second.second;
      // The stored result carries no reference; the report copies it and fills in the record at
      // hand.
      problem.Reference = ref;
      problems.push_back(problem);
    }
  }
  return problems;
}

std::string ConvertImageToRgbPng(const std::string& input, const std::string& output) {
  try {
    TOrvaneBitmap bitmap;
    LoadImageFile(bitmap, input);
    if (!WriteFileBytes(output, WritePng(ToTrueColor(bitmap))))
      return "Cannot write \"" + output + "\".";
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

int RunImageVerb(int argc, char** argv) {
  // The count includes the verb itself, so two file names make three.
  if (argc != 3) {
    std::fprintf(stderr, "usage: velkor-forge image FILE OUT.png\n");
    return 2;
  }
  const std::string error = ConvertImageToRgbPng(argv[1], argv[2]);
  if (!error.empty()) {
    std::fprintf(stderr, "velkor-forge: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace velkor
