// Works out the code page of a game that names none: the original ran under the player's
// system code page, so most games carry no word of it. The evidence is the game's own bytes:
// asset names that decode to files in its asset folders, then how well its texts read.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace velkor {

class TLcfDataBase;
class TLcfMapTree;
class TLcfMap;
class TCatalogBaseItem;
class TCatalog;

struct TCodePageGuess {
  int CodePage = 1252;
  int Confidence = 0;    // percent
  std::string Evidence;  // what decided, such as "3 of 4 asset names found"

  // "high", "medium" or "low".
  const char* ConfidenceWord() const;
};

// The code pages a guess chooses from; on a tie the earlier one wins.
const std::vector<int>& GuessCandidates();

// What a guess looks at, gathered from the game's data. Only texts and names with bytes above
// 127 tell code pages apart, so only those are kept, each once, up to fixed totals: a big game
// costs no more than a middling one.
class TCodePageSample {
 public:
  static constexpr size_t kMaxTextBytes = 96 * 1024;
  static constexpr size_t kMaxAssetNames = 2000;

  // Every string of the records (names, messages, asset names, script texts); the database's
  // and the maps' asset references also as names.
  void AddDataBase(TLcfDataBase& db);
  void AddMapTree(TLcfMapTree& tree);
  void AddMap(TLcfMap& map);
  void AddText(const std::string& bytes);
  void AddAssetName(const std::string& name, const std::string& folder);

  // No more texts are taken.
  bool Full() const { return textBytes_ >= kMaxTextBytes; }
  const std::vector<std::string>& Texts() const { return texts_; }
  struct AssetName {
    std::string name, folder;
  };
  const std::vector<AssetName>& AssetNames() const { return names_; }

 private:
  void AddRecord(TCatalogBaseItem& record);
  void AddList(TCatalog& list);

  std::vector<std::string> texts_;
  std::unordered_set<std::string> seenTexts_;
  size_t textBytes_ = 0;
  std::vector<AssetName> names_;
  std::unordered_set<std::string> seenNames_;
};

// The guess from a sample; asset names are looked for in the asset folders of gameDir.
TCodePageGuess GuessCodePage(const TCodePageSample& sample, const std::string& gameDir);

// Reads the game in gameDir (its database, map tree and maps until the sample is full; files
// that do not load are passed over) and guesses.
TCodePageGuess GuessGameCodePage(const std::string& gameDir);

// How well the texts read in the code page: a sum over their characters above ASCII, higher
// for text that looks like real writing in that code page's scripts. Texts that do not decode
// count heavily against it.
long ScoreTexts(const std::vector<std::string>& texts, int codePage);

}  // namespace velkor
