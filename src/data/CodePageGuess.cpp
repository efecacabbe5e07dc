/*
 * Guesses the code page of a game's texts by trying each candidate page on a sample of them.
 * GuessGameCodePage fills the sample from the database, the map tree and then the maps, keeping
 * distinct strings with non-ASCII bytes. GuessCodePage then counts, for each page, the asset names
 * that decode to existing files and adds up character weights over the decoded texts. Names found
 * come first, and text scores settle ties. The lead over the runner-up becomes the confidence.
 * Files that fail to load are passed over.
 */
#include "data/CodePageGuess.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "data/AssetReferences.h"
#include "data/GameData.h"
#include "data/LD_EventScript.h"
#include "platform/CodePage.h"
#include "shell/Text.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// The accented letters (in lower case) of the languages written in the Latin code pages. A text
// is in one language, so a code page scores by the language that fits its letters best: Czech
// read as Western European gives è, ø, ì and ù together, which no language of that page uses.
struct TLatinLanguage {
  int codePage;
  // Lower case only; AlphabetWeight lowers a character before looking it up.
  std::u32string_view letters;
};
constexpr TLatinLanguage kLatinLanguages[] = {
    {1252, U"äöüß"},               // German
    {1252, U"àâæçéèêëîïôœùûÿ"},    // French
    {1252, U"áéíóúñü"},            // Spanish
    {1252, U"ãõáâêôçàéíóú"},       // Portuguese
    {1252, U"àèéìíòóù"},           // Italian
    {1252, U"åæøäöé"},             // Scandinavian
    {1252, U"éëïèóöü"},            // Dutch
    {1250, U"ąćęłńóśźż"},          // Polish
    {1250, U"áčďéěíňóřšťúůýž"},    // Czech
    {1250, U"áäčďéíĺľňóôŕšťúýž"},  // Slovak
    {1250, U"áéíóöőúüű"},          // Hungarian
    {1250, U"ăâîşţ"},              // Romanian
    {1250, U"čćđšž"},              // Croatian and Slovene
};
// The most frequent Russian letters, lower case. AlphabetWeight gives them 3, against 1 for the
// other small letters.
constexpr std::u32string_view kFrequentCyrillic = U"оеаинтсрвлкмдпу";
constexpr std::u32string_view kJapaneseKanji =
    U"日一人年大十二本中長出三時行見月分後前生五間上東四今金九入学高円子外八六下来気小七山話女北"
    U"午百書先名川千水半男西電校語土木聞食車何南万毎白天母火右読友左休父雨者剣魔法力攻撃防御勇王"
    U"国城村町道具薬回復戦闘敵倒宝箱扉鍵体心手目声私彼様思言知開神世界森洞窟旅仲間強守使呪竜";
constexpr std::u32string_view kSimplifiedHan =
    U"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学"
    U"对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面"
    U"公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部"
    U"正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东海口使教西再平真听世气信北少关并"
    U"内加化由却代军产入先山五太水万市眼体别处总才场师书任报剑魔勇王城村药宝箱敌战斗攻击防御恢复请"
    U"吧呢吗啊";
constexpr std::u32string_view kTraditionalHan =
    U"的一是不了人我在有他這中大來上國個到說們為子和你地出道也時年得就那要下以生會自著去之過家學"
    U"對可她裡後小麼心多天而能好都然沒日於起還發成事只作當想看文無開手十用主行方又如前所本見經頭面"
    U"公同三已老從動兩長知民樣現分將外但身些與高意進把法此實回二理美點月明其種聲全工己話兒者向情部"
    U"正名定女問力機給等幾很業最間新什打便位因重被走電四第門相次東海口使教西再平真聽世氣信北少關並"
    U"內加化由卻代軍產入先山五太水萬市眼體別處總才場師書任報劍魔勇王城村藥寶箱敵戰鬥攻擊防禦恢復請"
    U"吧呢嗎啊";
constexpr std::u32string_view kHangulSyllables =
    U"이다는의에을를가고하서지한기리으로도사어수있나그자시아해요니대게정일인보주만상마거전들것라면"
    U"제"
    U"구우여부무없음내문말원세학생했습님였저네죠까께었았겠용검법공격방회복투적물열쇠왕성숲동굴행료"
    U"힘"
    U"을신께서오늘어디왔";

bool InList(std::u32string_view list, char32_t c) {
  return list.find(c) != std::u32string_view::npos;
}

bool IsDoubleByte(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLeadByte(int codePage, uint8_t b) {
  // In page 932 the bytes 0xA1 to 0xDF, between the two lead ranges, are half-width kana of one
  // byte each.
  if (codePage == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return IsDoubleByte(codePage) && b >= 0x81 && b <= 0xFE;
}

// One decoded character with the bytes it came from (lead 0 when they are not known).
struct TPiece {
  char32_t c = ' ';
  uint8_t lead = 0;
  uint8_t trail = 0;
};

std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<uint8_t>(utf8[i]);
    // The length comes from the first byte alone, so the input must be valid UTF-8, as the
    // converter produces. E3 81 82 has two extra bytes and builds 0x3, 0xC1, then 0x3042.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Pairs each decoded character with its source bytes by walking both strings in step. HanRegion
// and the Hangul test need those bytes, because a character's place in the code page tells how
// common it is.
std::vector<TPiece> Pieces(const std::string& bytes, const std::string& utf8, int codePage) {
  std::vector<char32_t> chars = CodePoints(utf8);
  std::vector<TPiece> pieces;
  pieces.reserve(chars.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    TPiece p;
    p.lead = static_cast<uint8_t>(bytes[i]);
    if (IsLeadByte(codePage, p.lead) && i + 1 < bytes.size())
      p.trail = static_cast<uint8_t>(bytes[++i]);
    pieces.push_back(p);
  }
  // Should the byte walk and the converter disagree, the characters are kept without their
  // byte regions.
  if (pieces.size() != chars.size()) pieces.assign(chars.size(), TPiece{});
  for (size_t i = 0; i < chars.size(); ++i)
    pieces[i].c = chars[i];
  return pieces;
}

bool IsAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLatinLetter(char32_t c) {
  // The multiplication and division signs sit among the accented letters of this range but are not
  // letters.
  return c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7;
}
bool IsCyrillic(char32_t c) {
  return c >= 0x400 && c <= 0x4FF;
}
bool IsLetter(char32_t c) {
  return IsAsciiLetter(c) || IsLatinLetter(c) || IsCyrillic(c);
}
bool IsUpper(char32_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  if (c >= 0x400 && c <= 0x42F) return true;
  // Latin Extended-A pairs upper and lower case, but its parity flips twice.
  if (c >= 0x100 && c <= 0x137) return c % 2 == 0;
  // Here the capitals are odd: Ň is 0x147 and ň is 0x148. In the ranges before and after this one
  // they are even.
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
  if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
  if (c == 0x178) return true;
  if (c >= 0x179 && c <= 0x17E) return c % 2 == 1;
  return false;
}
bool IsLower(char32_t c) {
  // Everything IsLetter accepts that is not upper case, so letters without a capital in these
  // ranges, such as ß, count as lower case.
  return IsLetter(c) && !IsUpper(c);
}
bool IsKana(char32_t c) {
  return c >= 0x3041 && c <= 0x30FF;
}
bool IsHalfWidthKana(char32_t c) {
  return c >= 0xFF61 && c <= 0xFF9F;
}
bool IsHan(char32_t c) {
  return c >= 0x4E00 && c <= 0x9FFF;
}
bool IsHangul(char32_t c) {
  return c >= 0xAC00 && c <= 0xD7A3;
}
bool IsEastAsian(char32_t c) {
  return IsKana(c) || IsHan(c) || IsHangul(c) || IsHalfWidthKana(c);
}
// Punctuation that Western and Central European texts use.
bool IsEuropeanPunctuation(char32_t c) {
  return InList(
      U"\u00A0«»¡¿°§·©®´\u20AC\u201C\u201D\u201E\u2018\u2019\u2013\u2014\u2026\u2122\u2022", c);
}
// Punctuation and full-width forms of East Asian texts.
bool IsEastAsianPunctuation(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60) ||
         (c >= 0x2010 && c <= 0x206F) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// How rare a Han character is by where the code page keeps it: 0 for the common level of its
// standard, -1 for the second level, -3 for extensions that ordinary text hardly reaches.
int HanRegion(int codePage, const TPiece& p) {
  uint8_t lead = p.lead, trail = p.trail;
  // Without known bytes the region is neutral, neither rewarding nor punishing the page.
  if (!lead) return 0;
  switch (codePage) {
    case 932:
      // The common level ends in the middle of lead byte 0x98: trail 0x9E still gives 0, and trail
      // 0x9F falls to the next test and gives -1.
      if (lead >= 0x88 && (lead < 0x98 || (lead == 0x98 && trail < 0x9F))) return 0;
      if ((lead >= 0x98 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)) return -1;
      return -3;
    case 936:
      if (trail >= 0xA1 && lead >= 0xB0 && lead <= 0xD7) return 0;
      if (trail >= 0xA1 && lead >= 0xD8 && lead <= 0xF7) return -1;
      return -3;
    case 949:
      // Korean games write Han characters seldom.
      if (trail >= 0xA1 && lead >= 0xCA && lead <= 0xFD) return -1;
      return -3;
    case 950:
      if (lead >= 0xA4 && lead <= 0xC6) return 0;
      if (lead >= 0xC9 && lead <= 0xF9) return -1;
      return -3;
  }
  return 0;
}

std::u32string_view CommonHan(int codePage) {
  switch (codePage) {
    case 932:
      return kJapaneseKanji;
    case 936:
      return kSimplifiedHan;
    case 950:
      return kTraditionalHan;
  }
  return {};
}

// Weighs one character of a double-byte page, from 4 for a common one down to -3 for one that
// hardly occurs, with a further cut inside Latin words. Wrong double-byte pages often decode
// without error, so frequency has to tell them apart.
int EastAsianWeight(int codePage, char32_t prev, const TPiece& p, char32_t next) {
  char32_t c = p.c;
  int w;
  if (IsKana(c)) {
    // Kana is strong evidence for Japanese. The other double-byte pages can encode it too, but
    // their texts seldom use it.
    w = codePage == 932 ? 3 : -2;
  } else if (IsHalfWidthKana(c)) {
    // Bytes of other scripts easily decode to these in page 932, so they count against it although
    // the page defines them.
    w = -3;
  } else if (IsHangul(c)) {
    // Lead bytes 0xB0 to 0xC8 with a trail from 0xA1 hold the syllables of the basic standard. A
    // syllable outside that area gets -3 unless it is in the frequent list.
    bool standard = !p.lead || (p.lead >= 0xB0 && p.lead <= 0xC8 && p.trail >= 0xA1);
    w = InList(kHangulSyllables, c) ? 4 : standard ? 0 : -3;
  } else if (IsHan(c)) {
    // The frequent list is tried before the region. CommonHan is empty for page 949, so Han
    // characters there score -1 at best when their bytes are known.
    w = InList(CommonHan(codePage), c) ? 4 : HanRegion(codePage, p);
  } else if (IsEastAsianPunctuation(c) || (c >= 0x3131 && c <= 0x318E)) {
    w = 0;
  } else if (IsLetter(c) || (c >= 0x370 && c <= 0x3FF)) {
    // Greek, Cyrillic or accented Latin letters in an East Asian text: bytes of another page.
    w = -2;
  } else {
    w = -1;
  }
  // East Asian writing does not sit inside Latin words.
  if (IsEastAsian(c) && IsAsciiLetter(prev) && IsAsciiLetter(next)) w -= 3;
  return w;
}

char32_t ToLower(char32_t c) {
  if (!IsUpper(c)) return c;
  if (c < 0x80) return c + 0x20;
  if (c <= 0xDE) return c + 0x20;
  // The first sixteen Cyrillic capitals lie 0x50 below their small letters, the rest 0x20: Ё 0x401
  // becomes 0x451, А 0x410 becomes 0x430.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  // Ÿ is the exception of its block: its small letter is back at 0xFF. The other capitals left at
  // this point are directly followed by their small letter.
  if (c == 0x178) return 0xFF;
  return c + 1;
}

// `letters`: the accented letters of the language the text is taken to be in (Latin pages).
int AlphabetWeight(int codePage, std::u32string_view letters, char32_t prev, char32_t c,
                   char32_t next) {
  // A capital right after a small letter is rare in real words but common when bytes are read in
  // the wrong page, so both alphabets are charged for it.
  bool upperAfterLower = IsUpper(c) && IsLower(prev);
  if (codePage == 1251 && IsCyrillic(c)) {
    // A Cyrillic letter touching an ASCII letter suggests an accented letter of a Latin page: é in
    // "café" is byte 0xE9, which page 1251 reads as й.
    if (IsAsciiLetter(prev) || IsAsciiLetter(next)) return -3;
    // Russian text is mostly lower case with a few letters that carry most of it; bytes of
    // another script fall on every letter and either case alike.
    if (IsUpper(c)) return upperAfterLower ? -3 : IsLetter(prev) ? 0 : 2;
    return InList(kFrequentCyrillic, c) ? 3 : c >= 0x430 && c <= 0x45F ? 1 : 0;
  }
  if (codePage != 1251 && IsLatinLetter(c)) {
    // Only letters of the one assumed language earn points; other accented letters are neutral
    // next to ASCII and negative elsewhere.
    bool common = InList(letters, ToLower(c));
    bool nearAscii = IsAsciiLetter(prev) || IsAsciiLetter(next);
    bool prevHigh = IsLatinLetter(prev), nextHigh = IsLatinLetter(next);
    // Accented letters come one or two at a time among plain ones; whole words of them are the
    // bytes of another script.
    int w;
    if (nearAscii)
      w = common ? 3 : 0;
    else if (prevHigh && nextHigh)
      w = -2;
    else if (prevHigh || nextHigh)
      w = common ? 0 : -2;
    else
      w = common ? 1 : -1;
    return upperAfterLower ? w - 3 : w;
  }
  // Symbols between two letters are a strong sign of a wrong page: "a»b" costs 3, while » beside a
  // space costs nothing.
  bool insideWord = IsLetter(prev) && IsLetter(next);
  if (c == 0x2019 || c == 0xB7) return 0;  // apostrophes and middle dots do sit in words
  if (IsEuropeanPunctuation(c)) return insideWord ? -3 : 0;
  if (IsEastAsian(c)) return -3;
  return insideWord ? -4 : -2;
}

int CharWeight(int codePage, std::u32string_view letters, const std::vector<TPiece>& pieces,
               size_t i) {
  char32_t prev = i > 0 ? pieces[i - 1].c : ' ';
  char32_t next = i + 1 < pieces.size() ? pieces[i + 1].c : ' ';
  const TPiece& p = pieces[i];
  // Control characters and private-use characters do not belong in readable text on any page. They
  // cost as much as a high byte of a text that does not decode at all.
  if ((p.c >= 0x80 && p.c < 0xA0) || (p.c >= 0xE000 && p.c <= 0xF8FF)) return -4;
  if (IsDoubleByte(codePage)) return EastAsianWeight(codePage, prev, p, next);
  return AlphabetWeight(codePage, letters, prev, p.c, next);
}

size_t HighBytes(const std::string& bytes) {
  return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(),
                                           [](char c) { return static_cast<uint8_t>(c) >= 0x80; }));
}

bool HasHighBytes(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

// Lower-cased names without extension of the files in the game's asset folders, read once.
class TAssetStems {
 public:
  explicit TAssetStems(const std::string& gameDir) : gameDir_(gameDir.empty() ? "." : gameDir) {}

  bool Has(const std::string& folder, const std::string& utf8Name) {
    auto it = stems_.find(AsciiLower(folder));
    // A missing or empty folder is stored as an empty set too, so its directory is not scanned
    // again for the next name.
    if (it == stems_.end()) it = stems_.emplace(AsciiLower(folder), Read(folder)).first;
    return it->second.count(AsciiLower(utf8Name)) != 0;
  }

 private:
  static constexpr size_t kMaxEntries = 65536;

  // Scans twice: the game folder for a subfolder matching in any letter case, then that subfolder
  // for its files. Any failure leaves the set empty or partial, which only lowers the count of
  // names found.
  std::unordered_set<std::string> Read(const std::string& folder) const {
    std::unordered_set<std::string> stems;
    std::error_code ec;
    fs::path dir;
    for (fs::directory_iterator it(gameDir_, ec), end; !ec && it != end; it.increment(ec))
      if (SameIgnoringCase(it->path().filename().string(), folder) && it->is_directory(ec))
        dir = it->path();
    if (dir.empty()) return stems;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end && stems.size() < kMaxEntries;
         it.increment(ec))
      stems.insert(AsciiLower(it->path().stem().string()));
    return stems;
  }

  fs::path gameDir_;
  std::map<std::string, std::unordered_set<std::string>> stems_;
};

int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(hi, v));
}

}  // namespace

const char* TCodePageGuess::ConfidenceWord() const {
  return Confidence >= 80 ? "high" : Confidence >= 50 ? "medium" : "low";
}

const std::vector<int>& GuessCandidates() {
  // The order settles ties, since GuessCodePage replaces its best page only for a strictly higher
  // score. With equal evidence 1252 wins.
  static const std::vector<int> pages = {1252, 1250, 1251, 932, 936, 950, 949};
  return pages;
}

void TCodePageSample::AddText(const std::string& bytes) {
  // ASCII reads the same in all candidate pages and tells nothing. A repeated text counts once, so
  // a phrase used in many places cannot outweigh the rest.
  if (Full() || !HasHighBytes(bytes) || !seenTexts_.insert(bytes).second) return;
  texts_.push_back(bytes);
  textBytes_ += bytes.size();
}

void TCodePageSample::AddAssetName(const std::string& name, const std::string& folder) {
  if (names_.size() >= kMaxAssetNames || !HasHighBytes(name)) return;
  // The folder is part of the key because the same name in two folders is looked up as two
  // different files.
  if (!seenNames_.insert(folder + "/" + name).second) return;
  names_.push_back({name, folder});
}

// Walks the record's fields recursively through nested records and lists, stopping as soon as the
// sample is full. Script lines of event pages are added separately after the fields.
void TCodePageSample::AddRecord(TCatalogBaseItem& record) {
  TCatalogFields fields(false);
  record.DescribeFields(fields);
  for (const TCatalogVarData& d : fields.Items()) {
    if (Full()) return;
    if (d.kind == TFieldKind::String)
      AddText(d.Str());
    else if (d.kind == TFieldKind::Record)
      AddRecord(d.Record());
    else if (d.kind == TFieldKind::List)
      AddList(d.List());
  }
  if (auto* page = dynamic_cast<TLcfBaseEventPageItem*>(&record))
    for (const TLcfEventScriptLine& line : page->Script.Lines())
      AddText(line.Text);
}

void TCodePageSample::AddList(TCatalog& list) {
  for (int i = 0; i < list.Count() && !Full(); ++i)
    AddRecord(*list.ItemAt(i));
}

void TCodePageSample::AddDataBase(TLcfDataBase& db) {
  // The collected references tell which folder each name belongs to, which the plain string fields
  // do not.
  TAssetReferences refs;
  refs.AddDataBase(db);
  for (const TAssetReference& ref : refs.References())
    AddAssetName(ref.Name, ref.Folder);
  for (int id : TLcfDataBase::SectionIds()) {
    if (TCatalog* list = db.SectionList(id))
      AddList(*list);
    else if (TCatalogBaseItem* record = db.SectionRecord(id))
      AddRecord(*record);
  }
}

void TCodePageSample::AddMapTree(TLcfMapTree& tree) {
  TAssetReferences refs;
  refs.AddMapTree(tree);
  for (const TAssetReference& ref : refs.References())
    AddAssetName(ref.Name, ref.Folder);
  AddList(tree);
}

void TCodePageSample::AddMap(TLcfMap& map) {
  TAssetReferences refs;
  refs.AddMap(map.Id(), map);
  for (const TAssetReference& ref : refs.References())
    AddAssetName(ref.Name, ref.Folder);
  AddRecord(map);
}

// Gives the page the total of its best single language over all texts together. Czech "při" and
// "ě" read as 1252 become "pøi" and "ì": Scandinavian knows only ø and Italian only ì, so neither
// collects both, while the Czech entry of 1250 does.
long ScoreTexts(const std::vector<std::string>& texts, int codePage) {
  std::vector<std::u32string_view> languages;
  for (const TLatinLanguage& l : kLatinLanguages)
    if (l.codePage == codePage) languages.push_back(l.letters);
  // Pages without a language table still need one entry, both to collect their score and because
  // the maximum of an empty range cannot be read.
  if (languages.empty()) languages.push_back({});
  std::vector<long> totals(languages.size(), 0);
  platform::TCodePageDecoder decoder(codePage);
  std::string utf8;
  for (const std::string& text : texts) {
    if (!decoder.ToUtf8(text, utf8)) {
      // Text that does not decode counts against every language alike: one with 5 high bytes takes
      // 20 from each total.
      for (long& total : totals)
        total -= 4 * static_cast<long>(HighBytes(text));
      continue;
    }
    std::vector<TPiece> pieces = Pieces(text, utf8, codePage);
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].c >= 0x80)
        for (size_t k = 0; k < languages.size(); ++k)
          totals[k] += CharWeight(codePage, languages[k], pieces, i);
  }
  return *std::max_element(totals.begin(), totals.end());
}

TCodePageGuess GuessCodePage(const TCodePageSample& sample, const std::string& gameDir) {
  const auto& names = sample.AssetNames();
  const std::vector<std::string>& texts = sample.Texts();
  if (texts.empty() && names.empty()) return {1252, 100, "every text and asset name is ASCII"};

  const std::vector<int>& pages = GuessCandidates();
  std::vector<int> found(pages.size(), 0);
  std::vector<long> scores(pages.size(), 0);
  TAssetStems stems(gameDir);
  std::string utf8;
  for (size_t k = 0; k < pages.size(); ++k) {
    platform::TCodePageDecoder decoder(pages[k]);
    for (const auto& n : names)
      if (decoder.ToUtf8(n.name, utf8) && stems.Has(n.folder, utf8)) ++found[k];
    scores[k] = ScoreTexts(texts, pages[k]);
  }

  // A name that decodes to an existing file outweighs any reading of the texts; among the
  // code pages that find the most names, the texts decide.
  int mostFound = *std::max_element(found.begin(), found.end());
  size_t best = pages.size();
  for (size_t k = 0; k < pages.size(); ++k)
    if (found[k] == mostFound && (best == pages.size() || scores[k] > scores[best])) best = k;
  // The runner-up must have found as many names as the winner. If there is none, the names alone
  // have separated the pages.
  size_t rival = pages.size();
  for (size_t k = 0; k < pages.size(); ++k)
    if (k != best && found[k] == mostFound && (rival == pages.size() || scores[k] > scores[rival]))
      rival = k;

  // Starts at 1 so the division below also works when the sample holds asset names but no texts.
  size_t highBytes = 1;
  for (const std::string& t : texts)
    highBytes += HighBytes(t);
  int textConfidence = 95;
  if (rival != pages.size()) {
    double margin =
        static_cast<double>(scores[best] - scores[rival]) / static_cast<double>(highBytes);
    // The lead is measured per high byte, so long samples do not look surer just by their length.
    // A lead of 50 points over 200 high bytes is 0.25 and gives 40 + 25 = 65, "medium".
    textConfidence = Clamp(40 + static_cast<int>(100 * margin), 5, 95);
  }
  // A page that scores nothing positive is merely the least bad reading, so the confidence stays
  // "low" however far behind the next one is.
  if (scores[best] <= 0) textConfidence = std::min(textConfidence, 30);

  TCodePageGuess guess;
  guess.CodePage = pages[best];
  std::string ofNames =
      std::to_string(mostFound) + " of " + std::to_string(names.size()) + " asset names found";
  if (mostFound > 0 && rival == pages.size()) {
    // Runs from 70 up to 99 when all names are found; 8 of 10 give 70 + 232 / 10 = 93. A find
    // implies that `names` is not empty, so the division is valid.
    guess.Confidence = 70 + 29 * mostFound / static_cast<int>(names.size());
    guess.Evidence = ofNames;
  } else if (mostFound > 0) {
    // Found files rule out the pages that found fewer, so even with undecided texts the result
    // does not fall below "medium".
    guess.Confidence = std::max(50, textConfidence);
    guess.Evidence = ofNames + ", as in " + std::to_string(pages[rival]) + "; the texts decide";
  } else {
    guess.Confidence = textConfidence;
    guess.Evidence = "the texts read best";
    if (rival != pages.size()) guess.Evidence += " (next " + std::to_string(pages[rival]) + ")";
    if (!names.empty())
      guess.Evidence += "; none of " + std::to_string(names.size()) + " asset names found";
  }
  return guess;
}

TCodePageGuess GuessGameCodePage(const std::string& gameDir) {
  static constexpr int kMaxMaps = 256;
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;
  // FindDataFile skips its search for other letter cases when the folder is empty, so the current
  // folder is named explicitly.
  std::string dir = gameDir.empty() ? "." : gameDir;
  auto readable = [](const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) <= kMaxFileBytes && !ec;
  };
  TCodePageSample sample;
  try {
    std::string path = FindDataFile(dir, kDataBaseFile);
    if (readable(path)) {
      auto db = std::make_unique<TLcfDataBase>();
      db->LoadFromFile(path);
      sample.AddDataBase(*db);
    }
  } catch (const std::exception&) {
    // A database that does not load tells nothing; the other files may.
  }
  // Declared outside the try block because the loop over the maps takes its ids from it.
  TLcfMapTree tree;
  try {
    std::string path = FindDataFile(dir, kMapTreeFile);
    if (readable(path)) {
      LoadMapTreeBytes(tree, ReadDataFile(path), path);
      sample.AddMapTree(tree);
    }
  } catch (const std::exception&) {
    // A load can fail halfway; clearing keeps the loop below from following ids of a partly read
    // tree.
    tree.Clear();
  }
  int maps = 0;
  for (int i = 0; i < tree.Count() && maps < kMaxMaps && !sample.Full(); ++i) {
    int id = tree.ItemAt(i)->Id();
    std::string path = FindDataFile(dir, MapFileName(id));
    if (id < 1 || !readable(path)) continue;
    // Counted before loading, so damaged maps also use up the limit, while ids without a readable
    // file do not.
    ++maps;
    try {
      auto map = std::make_unique<TLcfMap>();
      LoadMapBytes(*map, id, ReadDataFile(path), path);
      // Reached only after a complete load, so a map that throws while loading adds nothing to the
      // sample and the loop goes on with the next.
      sample.AddMap(*map);
    } catch (const std::exception&) {
    }
  }
  return GuessCodePage(sample, dir);
}

}  // namespace velkor
