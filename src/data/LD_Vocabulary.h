// The vocabulary record of the database (section 21): every word and message the game shows.
// Texts are kept by chunk id; the shop and inn words of each message style are grouped. Every
// entry is always written, but for the two that only the older layout has.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace velkor {

// Shop words of one message style (k = 1..11 stored at index k - 1).
struct TLcfVocabularyShop {
  enum Word {
    Greeting,
    Regreeting,
    Buy,
    Sell,
    Leave,
    BuySelect,
    BuyNumber,
    Purchased,
    SellSelect,
    SellNumber,
    Sold,
    Count
  };
  std::string Words[Count];
};

// Inn words of one message style.
struct TLcfVocabularyInn {
  enum Word { GreetingA, GreetingB, GreetingC, Stay, Decline, Count };
  std::string Words[Count];
};

class TLcfVocabulary : public TCatalogBaseItem {
 public:
  static constexpr int kMaxChunk = 153;
  // Battle lines only the older layout has: a monster appears, the party escapes.
  static constexpr int kMonsterEmerges = 1;
  static constexpr int kEscapeSuccess = 3;
  TLcfVocabulary() { Clear(); }

  TLcfVocabularyShop Shops[3];
  TLcfVocabularyInn Inns[2];

  // The text of a chunk id (shop and inn chunks included); empty for ids that are no entry.
  const std::string& Text(int chunk) const;
  std::string& Text(int chunk);
  // True for the chunk ids that are entries of the record.
  static bool IsEntry(int chunk);

  void DescribeFields(TCatalogFields& f) override;

 private:
  std::string texts_[kMaxChunk + 1];  // the entries outside shops and inns
  std::string none_;
};

}  // namespace velkor
