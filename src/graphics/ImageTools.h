// Image checks for the authoring tools: resolving and decoding every image a game names, as the
// runtime would, and converting one image file into an RGB PNG.
#pragma once

#include <string>
#include <vector>

namespace velkor {

// One image a game's data names: the bare name, its asset folder ("CharSet", "Picture", …) and
// a description of the record that names it, for the report.
struct TImageReference {
  std::string Name;
  std::string Folder;
  std::string Record;
};

struct TImageProblem {
  TImageReference Reference;
  bool Missing = false;  // no file found; otherwise the file exists but does not load
  std::string Path;      // the file looked at (the bare name when missing)
  std::string Error;     // the runtime's error message
};

// Looks each non-empty name up through the asset search and loads it into a sheet; returns the
// missing and the broken ones in the order given. A name referred to several times is decoded
// once but reported for every record.
std::vector<TImageProblem> CheckImages(const std::vector<TImageReference>& references);

// Decodes one image file the runtime reads (XYZ, PNG, BMP) and writes it as an RGB PNG. Returns
// an empty string on success, otherwise the error message.
std::string ConvertImageToRgbPng(const std::string& input, const std::string& output);

// The "image FILE OUT.png" verb of the tool: argv[0] is the verb, argv[1] the image and argv[2]
// the PNG to write. Returns the exit status (0 done, 1 failed, 2 wrong arguments).
int RunImageVerb(int argc, char** argv);

}  // namespace velkor
