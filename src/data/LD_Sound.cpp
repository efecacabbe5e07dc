/*
 * Describes the music and sound records, which share their chunk ids and defaults, except that
 * sounds have no chunk 2 because they carry no fade-in.
 */
#include "data/LD_Sound.h"

namespace velkor {

void TLcfMusic::DescribeFields(TCatalogFields& f) {
  f.String(1, "FileName", FileName, false, kSoundOff);
  f.Int(2, "FadeIn", FadeIn, 0);
  f.Int(3, "Volume", Volume, 100);
  f.Int(4, "Tempo", Tempo, 100);
  f.Int(5, "Balance", Balance, 50);
}

void TLcfSound::DescribeFields(TCatalogFields& f) {
  f.String(1, "FileName", FileName, false, kSoundOff);
  f.Int(3, "Volume", Volume, 100);
  f.Int(4, "Tempo", Tempo, 100);
  f.Int(5, "Balance", Balance, 50);
}

}  // namespace velkor
