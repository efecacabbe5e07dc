/*
 * Checks that a game's code page is worked out from its own texts and asset names, and that an
 * option or settings key goes before the guess. Languages() holds sample texts in UTF-8; MakeGame
 * encodes one language into a game folder, and WriteAssetFiles can then add files bearing the
 * game's asset names. The tests hand that folder to the guess, to the choice around it and, where
 * VELKOR_FORGE_EXE is defined, to the built programs. One test changes the globals GameDir and
 * GameCodePage and resets them at its end.
 */
#include "data/CodePageGuess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "data/GameData.h"
#include "platform/CodePage.h"
#include "shell/Settings.h"
#include "shell/StateDump.h"
#include "support/AudioFixtures.h"
#include "support/GameBuilder.h"

namespace velkor {
namespace {

using testing::GameBuilder;
using testing::ScriptLine;

// A game's worth of writing in one language, as its authors would type it (UTF-8 here; the
// game holds it in the code page).
struct Language {
  const char* name;
  // Both the page MakeGame encodes in and the answer the tests expect. Each text of the language
  // must have all its characters in this page; Encode reports one that does not.
  int codePage;
  // Parallel lists: hero i gets title i, so titles must be at least as long as heroes.
  std::vector<std::string> heroes, titles;
  std::vector<std::pair<std::string, std::string>> items;  // name, description
  std::vector<std::string> messages, maps;
  // Asset names: a character set, a face set, a title picture and a piece of music.
  std::string charSet, faceSet, title, music;
};

// Built on the first call and kept for the rest of the run, so callers may hold references to
// entries. Order matters twice: AssetNamesOutweighTheTexts takes entry 0 as German, and Russian()
// returns the first entry with page 1251. Some languages share a page, such as Polish, Czech and
// Hungarian with 1250, so the tests tell pages apart, not languages.
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages = {
      {"German",
       1252,
       {"Jürgen", "Bärbel", "Günther", "Käthe"},
       {"Ritter", "Heilerin", "Schmied", "Jägerin"},
       {{"Heiltrank", "Stellt 50 Lebenspunkte wieder her."},
        {"Schlüssel zum Gewölbe", "Öffnet die schwere Tür unter der Burg."},
        {"Süßes Brot", "Ein frisch gebackenes Brot aus der Bäckerei."},
        {"Eisenschwert", "Ein schweres Schwert, geschmiedet in Düsseldorf."}},
       {"Willkommen in Münzbach, Fremder!", "Der Bürgermeister möchte dich sofort sprechen.",
        "Hinter dem Wald liegt die Höhle der Drachen.",
        "Hast du genügend Heiltränke für die Reise?", "Ich wünsche dir viel Glück auf deinem Weg.",
        "Die Brücke über den Fluss ist seit gestern zerstört."},
       {"Münzbach", "Dunkler Wald", "Höhle der Drachen"},
       "Jürgen_Läufer",
       "Gesichter_Bärbel",
       "Titelbild_Größe",
       "Märchenwald"},
      {"French",
       1252,
       {"Amélie", "Gaëtan", "Hélène", "François"},
       {"Chevalière", "Mage", "Voleur", "Prêtresse"},
       {{"Potion de soin", "Rend 50 points de vie à un allié."},
        {"Épée de cristal", "Une épée forgée par les elfes de la forêt."},
        {"Clé du château", "Elle ouvre la porte du donjon oublié."},
        {"Pain aux céréales", "Un pain très nourrissant, idéal pour un long voyage."}},
       {"Bienvenue à Château-Thierry, voyageur !",
        "Le maître d'armes t'attend près de la fontaine.",
        "Où as-tu trouvé cette épée ? Elle est magnifique.",
        "Il faut traverser la forêt avant la tombée de la nuit.",
        "Ça fait des années que personne n'est revenu du donjon.",
        "Prends garde aux créatures qui rôdent près du lac."},
       {"Forêt enchantée", "Château de l'Aube", "Rivière glacée"},
       "Hélène_marche",
       "Visages_héros",
       "Écran_titre",
       "Thème_forêt"},
      {"Polish",
       1250,
       {"Łukasz", "Małgorzata", "Wojciech", "Zofia"},
       {"Rycerz", "Czarodziejka", "Łowca", "Kapłanka"},
       {{"Mikstura zdrowia", "Przywraca pięćdziesiąt punktów życia."},
        {"Miecz świętego ognia", "Ostrze wykute przez krasnoludy z gór."},
        {"Klucz do piwnicy", "Otwiera ciężkie drzwi pod zamkiem."},
        {"Chleb żytni", "Świeży chleb z wiejskiej piekarni."}},
       {"Witaj w naszej wiosce, podróżniku!", "Burmistrz chce się z tobą natychmiast zobaczyć.",
        "Za lasem znajduje się jaskinia smoków.", "Czy masz wystarczająco dużo mikstur na drogę?",
        "Życzę ci szczęścia w twojej podróży.",
        "Most na rzece został wczoraj zniszczony przez burzę."},
       {"Wieś Źródła", "Mroczny las", "Jaskinia smoków"},
       "Łukasz_chód",
       "Twarze_bohaterów",
       "Ekran_tytułowy",
       "Pieśń_wędrowca"},
      {"Czech",
       1250,
       {"Jiří", "Kateřina", "Tomáš", "Božena"},
       {"Rytíř", "Čarodějka", "Lovec", "Kněžka"},
       {{"Léčivý lektvar", "Obnoví padesát bodů života."},
        {"Meč svatého ohně", "Čepel ukovaná trpaslíky v horách."},
        {"Klíč od sklepa", "Otevírá těžké dveře pod hradem."},
        {"Žitný chléb", "Čerstvý chléb z vesnické pekárny."}},
       {"Vítej v naší vesnici, poutníku!", "Starosta s tebou chce okamžitě mluvit.",
        "Za lesem se nachází jeskyně draků.", "Máš dost lektvarů na dlouhou cestu?",
        "Přeji ti hodně štěstí na tvé cestě.", "Most přes řeku včera zničila bouře."},
       {"Horní Ves", "Temný les", "Dračí jeskyně"},
       "Jiří_chůze",
       "Tváře_hrdinů",
       "Úvodní_obrazovka",
       "Píseň_poutníka"},
      {"Hungarian",
       1250,
       {"Győző", "Erzsébet", "Lőrinc", "Tünde"},
       {"Lovag", "Varázslónő", "Vadász", "Papnő"},
       {{"Gyógyító ital", "Ötven életpontot ad vissza."},
        {"Szent tűz kardja", "A hegyi törpék által kovácsolt penge."},
        {"Pince kulcsa", "Kinyitja a vár alatti nehéz ajtót."},
        {"Rozskenyér", "Friss kenyér a falusi pékségből."}},
       {"Üdvözöllek a falunkban, vándor!", "A polgármester azonnal beszélni szeretne veled.",
        "Az erdőn túl található a sárkányok barlangja.", "Van elég italod a hosszú útra?",
        "Sok szerencsét kívánok az utadon.", "A folyón átívelő hidat tegnap lerombolta a vihar."},
       {"Felsőfalu", "Sötét erdő", "Sárkánybarlang"},
       "Győző_séta",
       "Hősök_arcai",
       "Címképernyő",
       "Vándor_dala"},
      {"Russian",
       1251,
       {"Алексей", "Наталья", "Дмитрий", "Светлана"},
       {"Рыцарь", "Волшебница", "Охотник", "Жрица"},
       {{"Лечебное зелье", "Восстанавливает пятьдесят очков здоровья."},
        {"Меч героя", "Клинок, выкованный гномами в северных горах."},
        {"Ключ от подвала", "Открывает тяжёлую дверь под замком."},
        {"Ржаной хлеб", "Свежий хлеб из деревенской пекарни."}},
       {"Добро пожаловать в нашу деревню, путник!", "Староста хочет немедленно поговорить с тобой.",
        "За лесом находится пещера драконов.", "У тебя достаточно зелий для долгой дороги?",
        "Желаю тебе удачи в твоём путешествии.", "Мост через реку вчера разрушила буря."},
       {"Деревня", "Тёмный лес", "Пещера драконов"},
       "Герой_ходьба",
       "Лица_героев",
       "Заставка",
       "Битва"},
      {"Japanese",
       932,
       {"アレックス", "さくら", "竜之介", "ミナミ"},
       {"勇者", "魔法使い", "剣士", "僧侶"},
       {{"やくそう", "HPを50回復する。"},
        {"鋼の剣", "ドワーフが鍛えた丈夫な剣。"},
        {"地下室の鍵", "城の地下にある重い扉を開ける。"},
        {"魔法の水", "MPを少し回復する不思議な水。"}},
       {"ようこそ、旅の方。ここは山あいの村です。", "村長があなたを呼んでいますよ。",
        "森の奥にはドラゴンの洞窟があるそうだ。", "薬草は十分に持っていますか？",
        "気をつけて行ってらっしゃい！", "昨日の嵐で橋が壊れてしまった。"},
       {"はじまりの村", "迷いの森", "竜の洞窟"},
       "主人公",
       "顔グラフィック",
       "タイトル画面",
       "戦闘のテーマ"},
      // Older games are often written in kana alone, words parted by spaces.
      {"Japanese in kana",
       932,
       {"アレン", "リリィ", "ガント", "ミーナ"},
       {"ゆうしゃ", "まほうつかい", "せんし", "そうりょ"},
       {{"やくそう", "たいりょくを すこし かいふくする。"},
        {"どうのつるぎ", "どうで できた かるい つるぎ。"},
        {"ちかしつの かぎ", "しろの ちかの とびらを あける。"},
        {"せいすい", "まものを よせつけない ふしぎな みず。"}},
       {"ようこそ！ ここは はじまりの むら です。", "そんちょうが あなたを よんで いますよ。",
        "もりの おくには ドラゴンの どうくつが あるそうだ。",
        "やくそうは じゅうぶんに もって いますか？", "きを つけて いってらっしゃい！",
        "きのうの あらしで はしが こわれて しまった。"},
       {"はじまりのむら", "まよいのもり", "りゅうのどうくつ"},
       "しゅじんこう",
       "かお",
       "タイトル",
       "せんとう"},
      {"Simplified Chinese",
       936,
       {"李小龙", "王芳", "张伟", "刘洋"},
       {"剑士", "魔法师", "弓箭手", "牧师"},
       {{"药草", "恢复五十点生命值。"},
        {"钢铁之剑", "由矮人打造的坚固的剑。"},
        {"地下室的钥匙", "可以打开城堡下面那扇沉重的门。"},
        {"魔法水", "恢复少量魔力的神奇之水。"}},
       {"欢迎来到我们的村子，旅行者！", "村长正在找你，请快去见他。",
        "听说森林深处有一个龙的洞穴。", "你带了足够的药草吗？", "路上小心，祝你好运！",
        "昨天的暴风雨把桥冲坏了。"},
       {"新手村", "迷雾森林", "巨龙洞穴"},
       "主角行走图",
       "脸图",
       "标题画面",
       "战斗音乐"},
      {"Traditional Chinese",
       950,
       {"李小龍", "陳美玲", "張偉", "林志明"},
       {"劍士", "魔法師", "弓箭手", "牧師"},
       {{"藥草", "恢復五十點生命值。"},
        {"鋼鐵之劍", "由矮人打造的堅固的劍。"},
        {"地下室的鑰匙", "可以打開城堡下面那扇沉重的門。"},
        {"魔法水", "恢復少量魔力的神奇之水。"}},
       {"歡迎來到我們的村子，旅行者！", "村長正在找你，請快去見他。",
        "聽說森林深處有一個龍的洞穴。", "你帶了足夠的藥草嗎？", "路上小心，祝你好運！",
        "昨天的暴風雨把橋沖壞了。"},
       {"新手村", "迷霧森林", "巨龍洞穴"},
       "主角行走圖",
       "臉圖",
       "標題畫面",
       "戰鬥音樂"},
      {"Korean",
       949,
       {"김민수", "이지은", "박서준", "최유리"},
       {"용사", "마법사", "검사", "성직자"},
       {{"약초", "체력을 50 회복합니다."},
        {"강철 검", "드워프가 만든 튼튼한 검입니다."},
        {"지하실 열쇠", "성 아래에 있는 무거운 문을 엽니다."},
        {"마법의 물", "마력을 조금 회복하는 신비한 물입니다."}},
       {"우리 마을에 오신 것을 환영합니다, 여행자님!", "촌장님이 당신을 찾고 있어요.",
        "숲 깊은 곳에 용의 동굴이 있다고 합니다.", "약초는 충분히 가지고 있나요?",
        "조심해서 다녀오세요!", "어제 폭풍 때문에 다리가 무너졌어요."},
       {"시작의 마을", "안개 숲", "용의 동굴"},
       "주인공_걷기",
       "얼굴",
       "타이틀_화면",
       "전투_음악"},
  };
  return languages;
}

// A failed conversion is reported with its text but does not stop the test; a wrong guess later on
// may then only follow from it.
std::string Encode(const std::string& utf8, int codePage) {
  std::string bytes;
  EXPECT_TRUE(platform::Utf8ToCodePage(utf8, codePage, bytes)) << utf8;
  return bytes;
}

// A game of the language without a CodePage key.
void MakeGame(GameBuilder& game, const Language& l) {
  int cp = l.codePage;
  game.SetIni("[Velkor]\nGameTitle=Test\nFullPackageFlag=1\n");
  TLcfDataBase& db = game.DataBase();
  // Ids start at 1, so index 0 becomes hero 1. The pointer from ItemById is used unchecked: the
  // builder's database must already hold a hero for each name.
  for (size_t i = 0; i < l.heroes.size(); ++i) {
    TLcfPlayerItem& hero = *db.Player.ItemById(static_cast<int>(i) + 1);
    hero.Name = Encode(l.heroes[i], cp);
    hero.Title = Encode(l.titles[i], cp);
  }
  // These four fields carry the names counted in "4 of 4 asset names found". Two sit in hero
  // records and two in the system data, so the guess has to gather names from both.
  db.Player.ItemById(1)->CharName = Encode(l.charSet, cp);
  db.Player.ItemById(2)->FaceName = Encode(l.faceSet, cp);
  db.System.TitleGraphic = Encode(l.title, cp);
  db.System.Music[0].FileName = Encode(l.music, cp);
  for (size_t i = 0; i < l.items.size(); ++i) {
    TLcfItemItem& item = *db.Item.ItemById(static_cast<int>(i) + 1);
    item.Name = Encode(l.items[i].first, cp);
    item.Description = Encode(l.items[i].second, cp);
  }
  std::vector<ScriptLine> script;
  // The lines alternate between two codes: messages 0, 2 and 4 get 10110, messages 1, 3 and 5 get
  // 20110.
  for (size_t i = 0; i < l.messages.size(); ++i)
    script.push_back({i % 2 ? 20110 : 10110, 0, Encode(l.messages[i], cp), {}});
  for (size_t i = 0; i < l.maps.size(); ++i) {
    int id = static_cast<int>(i) + 1;
    game.Map(id);
    game.MapTree().ItemById(id)->Name = Encode(l.maps[i], cp);
  }
  game.AddEvent(2, 3, 4, script);
  // The guess reads the folder on disk, so the write comes after all the texts are set.
  game.Write();
}

// The language's four assets, named in UTF-8 as a game unpacked on this system has them.
void WriteAssetFiles(GameBuilder& game, const Language& l) {
  // The first pair is spelled out so that the list's type can be deduced; the bare braces after it
  // are converted to that type.
  for (auto [folder, name] : {std::pair{"CharSet", l.charSet},
                              {"FaceSet", l.faceSet},
                              {"Title", l.title},
                              {"Music", l.music}}) {
    // An output stream creates no folders: without this the open would fail silently and the asset
    // would not be found.
    std::filesystem::create_directories(game.Path() / folder);
    // The folder is a plain char pointer, so it is compared through a std::string, by content and
    // not by address. The file holds a single x: what counts in these tests is that the name
    // exists.
    std::ofstream(game.Path() / folder /
                  (name + (folder == std::string("Music") ? ".mid" : ".png")))
        << "x";
  }
}

TEST(CodePageGuess, EachLanguageFromItsTextsAlone) {
  for (const Language& l : Languages()) {
    SCOPED_TRACE(l.name);
    GameBuilder game;
    MakeGame(game, l);
    TCodePageGuess guess = GuessGameCodePage(game.Path().string());
    EXPECT_EQ(guess.CodePage, l.codePage) << guess.Evidence;
    // Shows that the asset names gave no help, so the result rests on the texts.
    EXPECT_NE(guess.Evidence.find("none of 4 asset names found"), std::string::npos)
        << guess.Evidence;
    EXPECT_GE(guess.Confidence, 50) << guess.Evidence;
  }
}

TEST(CodePageGuess, EachLanguageWithItsAssetFiles) {
  for (const Language& l : Languages()) {
    SCOPED_TRACE(l.name);
    GameBuilder game;
    MakeGame(game, l);
    WriteAssetFiles(game, l);
    TCodePageGuess guess = GuessGameCodePage(game.Path().string());
    EXPECT_EQ(guess.CodePage, l.codePage) << guess.Evidence;
    // rfind from position 0 can match only at the very start, so this tests a prefix: the count of
    // names comes first, and more evidence may follow it.
    EXPECT_EQ(guess.Evidence.rfind("4 of 4 asset names found", 0), 0u) << guess.Evidence;
    EXPECT_GE(guess.Confidence, 50) << guess.Evidence;
  }
}

// Picks by page and not by position, so the entry may move within the list. The throw covers a
// list without a 1251 entry, where there would be nothing to return.
const Language& Russian() {
  for (const Language& l : Languages())
    if (l.codePage == 1251) return l;
  throw std::logic_error("no Russian game");
}

// German texts typed on a Polish system: their umlauts are the same bytes in 1250 and 1252 and
// read as German, but the one asset name with a Polish letter is found only in 1250.
TEST(CodePageGuess, AssetNamesOutweighTheTexts) {
  // A copy, since the shared list must stay as it is for the other tests.
  Language german = Languages()[0];
  german.codePage = 1250;
  german.items[2] = {"Honigbrot", "Ein frisch gebackenes Brot aus der Bäckerei."};
  // In 1250 the last word is stored as the bytes A3 F3 64 9F. Read in 1252 they give £ódŸ, a name
  // with no file, so 1252 can match three of the four names and 1250 all four.
  german.title = "Titelbild_Łódź";
  GameBuilder game;
  MakeGame(game, german);
  // The same folder is guessed before and after the asset files are added. Nothing else changes in
  // between, so the files alone turn the answer from 1252 to 1250.
  TCodePageGuess byTexts = GuessGameCodePage(game.Path().string());
  EXPECT_EQ(byTexts.CodePage, 1252) << byTexts.Evidence;
  WriteAssetFiles(game, german);
  TCodePageGuess byNames = GuessGameCodePage(game.Path().string());
  EXPECT_EQ(byNames.CodePage, 1250) << byNames.Evidence;
  EXPECT_EQ(byNames.Evidence, "4 of 4 asset names found");
}

TEST(CodePageGuess, APureAsciiGameTakes1252) {
  GameBuilder game;
  game.SetIni("[Velkor]\nFullPackageFlag=1\n");
  // ASCII characters like these have the same bytes in the supported pages, so nothing here
  // favours one of them. The expected answer is then fixed: 1252 with full confidence.
  game.DataBase().Player.ItemById(1)->Name = "Sir Roland";
  game.DataBase().Item.ItemById(1)->Description = "Restores 50 HP. Tastes of old socks.";
  game.Write();
  TCodePageGuess guess = GuessGameCodePage(game.Path().string());
  EXPECT_EQ(guess.CodePage, 1252);
  EXPECT_EQ(guess.Confidence, 100);
  EXPECT_EQ(guess.Evidence, "every text and asset name is ASCII");
}

// The option wins over the key, the key over what the game's bytes say; a key that names no
// code page the runtime reads in is passed over with a warning.
TEST(CodePageChoice, OptionThenKeyThenDetection) {
  // The odd keys each probe a rule. "codepage = 936" differs in case and spacing yet counts as the
  // key. 12345678901234567890 is more than a signed 64-bit integer holds and must be reported as
  // written, not wrapped into another number. -1251 must not lose its sign and pass for 1251.
  // "CodePage=" is a key with an empty value and draws a warning, while a missing key draws none.
  struct Case {
    std::optional<int> option;
    const char* key;  // the line in [Velkor], or nullptr for none
    int codePage;
    const char* source;
    const char* warning;  // part of the warning, or "" for none
  } cases[] = {
      {std::nullopt, nullptr, 1251, "detected", ""},
      {1250, nullptr, 1250, "option", ""},
      {std::nullopt, "CodePage=1252", 1252, "settings", ""},
      {std::nullopt, "codepage = 936", 936, "settings", ""},
      {932, "CodePage=1252", 932, "option", ""},
      {std::nullopt, "CodePage=12345", 1251, "detected", "\"12345\" is no supported code page"},
      {std::nullopt, "CodePage=12345678901234567890", 1251, "detected",
       "\"12345678901234567890\" is no supported"},
      {std::nullopt, "CodePage=cyrillic", 1251, "detected", "\"cyrillic\" is no supported"},
      {std::nullopt, "CodePage=-1251", 1251, "detected", "(supported: 874, 932, 936, 949"},
      {std::nullopt, "CodePage=", 1251, "detected", "\"\" is no supported"},
  };
  GameBuilder game;
  // Built once: the texts stay the same, so detection gives 1251 in each case that falls back to
  // it.
  MakeGame(game, Russian());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "no key");
    // Opening the file truncates it, so each case replaces the settings of the one before. The
    // temporary stream closes at the end of this statement, before ChooseCodePage reads the
    // folder.
    std::ofstream(game.Path() / "Velkor.ini") << "[Velkor]\nFullPackageFlag=1\n"
                                              << (c.key ? c.key : "") << "\n";
    ::testing::internal::CaptureStderr();
    TCodePageChoice choice = ChooseCodePage(game.Path().string(), c.option);
    // Ends the capture started just before the call, so the text is what ChooseCodePage printed.
    // Each round has to end its own, as gtest allows one capture of standard error at a time.
    std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(choice.CodePage, c.codePage);
    EXPECT_EQ(choice.Source, c.source);
    if (*c.warning) {
      EXPECT_NE(choice.Warning.find(c.warning), std::string::npos) << choice.Warning;
      EXPECT_NE(choice.Warning.find("the code page found from the game's files is used: 1251"),
                std::string::npos)
          << choice.Warning;
      // The warning is both returned and printed, as exactly one line with a prefix.
      EXPECT_EQ(stderrText, "warning: " + choice.Warning + "\n");
    } else {
      EXPECT_EQ(choice.Warning, "");
      EXPECT_EQ(stderrText, "");
    }
  }
}

TEST(CodePageChoice, TheStateDumpShowsTheChoice) {
  GameBuilder game;
  MakeGame(game, Russian());
  WriteAssetFiles(game, Russian());
  // SetGameCodePage is given no folder, so this global has to be set before the call.
  GameDir = game.Path().string() + "/";
  // A reference, not a copy: it is last read before the second SetGameCodePage call below.
  const TCodePageChoice& choice = SetGameCodePage(std::nullopt);
  EXPECT_EQ(GameCodePage, 1251);
  nlohmann::json section = DumpState()["codepage"];
  EXPECT_EQ(section["value"], 1251);
  EXPECT_EQ(section["source"], "detected");
  EXPECT_EQ(section["confidence"], choice.Confidence);
  EXPECT_EQ(section["evidence"], "4 of 4 asset names found");
  // Describe puts a word, here "high", where the state dump gives the confidence as a number.
  EXPECT_EQ(choice.Describe(), "1251 (detected, high: 4 of 4 asset names found)");
  // An option replaces the detected choice, and the dump shows the new one without any further
  // step.
  SetGameCodePage(1252);
  EXPECT_EQ(DumpState()["codepage"]["source"], "option");
  // The section and both globals outlive the test, so they are reset for tests that run later in
  // the same process.
  UnregisterStateSection("codepage");
  GameDir.clear();
  GameCodePage = 932;
}

#if defined(VELKOR_FORGE_EXE)
// Runs a program; its output (standard output and error) and its exit status.
std::pair<std::string, int> RunProgram(const std::string& command) {
  // The parentheses make 2>&1 cover the whole command. The status is printed behind the output
  // because RunCommand gives back text: "abc" with status 2 comes back as abcEXIT=2 and is split
  // into "abc" and 2.
  std::string out = testing::RunCommand("(" + command + ") 2>&1; echo \"EXIT=$?\"");
  // Searches from the end, so the same word in the program's own output is not taken for the
  // marker.
  size_t at = out.rfind("EXIT=");
  // -1 is no status a shell reports, so a run without the marker cannot pass for one with a real
  // status.
  if (at == std::string::npos) return {out, -1};
  return {out.substr(0, at), std::stoi(out.substr(at + 5))};
}

TEST(CodePageChoice, TheProgramsTakeTheOptionOrSayWhichCodePagesThereAre) {
  GameBuilder game;
  MakeGame(game, Russian());
  std::string dir = game.Path().string();
  const std::string velkor = VELKOR_EXE, forge = VELKOR_FORGE_EXE;
  // The exact wording and order: a change to the supported pages has to be made here too.
  const std::string list =
      "(supported: 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, "
      "1255, 1256, 1257, 1258)";
  // Three unusable options: an unknown number before the game folder, the same number after it,
  // and a word that is no number. Both programs must refuse them alike, with status 2 and the
  // list.
  for (const std::string& command :
       {velkor + " --headless --frames 3 --codepage 12345 --game " + dir,
        forge + " check " + dir + " --codepage 12345",
        forge + " dump " + dir + "/Velkor.ldb --codepage utf8"}) {
    SCOPED_TRACE(command);
    auto [out, status] = RunProgram(command);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(list), std::string::npos) << out;
  }

  std::string state = dir + "/state.json";
  auto [out, status] =
      RunProgram(velkor + " --headless --frames 3 --dump-state end:" + state + " --game " + dir);
  // Ends the test, since a failed run may leave no state file to parse.
  ASSERT_EQ(status, 0) << out;
  std::ifstream in(state);
  nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["codepage"]["value"], 1251) << dump["codepage"];
  EXPECT_EQ(dump["codepage"]["source"], "detected");

  auto [checked, checkStatus] = RunProgram(forge + " check " + dir);
  // A detected page is followed by its confidence and evidence, so the search ends at the comma.
  // After an option nothing follows, and the closing bracket is part of the searched text.
  EXPECT_NE(checked.find("code page 1251 (detected, "), std::string::npos) << checked;
  auto [given, givenStatus] = RunProgram(forge + " check --codepage 1252 " + dir);
  EXPECT_NE(given.find("code page 1252 (option)"), std::string::npos) << given;

  auto [dumped, dumpStatus] = RunProgram(forge + " dump " + dir + "/Velkor.ldb");
  ASSERT_EQ(dumpStatus, 0) << dumped;
  // RunProgram mixes standard error into the output, so the parse also needs dump to print nothing
  // besides the JSON. The name comes back in UTF-8 from its 1251 bytes without a page being given.
  EXPECT_EQ(nlohmann::json::parse(dumped)["heroes"][0]["Name"], "Алексей");
}

// The description of a game that names no code page records the one its texts were read in,
// so building it gives the same bytes.
TEST(CodePageChoice, DumpGameWritesTheDetectedCodePageIntoTheDescription) {
  GameBuilder game;
  MakeGame(game, Russian());
  testing::TempDir work;
  std::string src = (work.path() / "src").string(), out = (work.path() / "out").string();
  auto [dumped, status] =
      RunProgram(std::string(VELKOR_FORGE_EXE) + " dump-game " + game.Path().string() + " " + src);
  ASSERT_EQ(status, 0) << dumped;
  EXPECT_NE(dumped.find("code page 1251 (detected"), std::string::npos) << dumped;
  std::ifstream ini(src + "/Velkor.ini");
  std::stringstream text;
  text << ini.rdbuf();
  // MakeGame writes no such key, so the line comes from dump-game.
  EXPECT_NE(text.str().find("CodePage=1251"), std::string::npos) << text.str();
  auto [built, buildStatus] =
      RunProgram(std::string(VELKOR_FORGE_EXE) + " build " + src + " " + out);
  ASSERT_EQ(buildStatus, 0) << built;
  // The texts went from 1251 into the description and back; a different page on one of the two
  // ways would show as changed bytes.
  EXPECT_EQ(ReadDataFile(out + "/Velkor.ldb"), ReadDataFile((game.Path() / "Velkor.ldb").string()));
}
#endif

}  // namespace
}  // namespace velkor
