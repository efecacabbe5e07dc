/*
 * Walks the database, the map tree and the maps, and appends an entry for the asset names it
 * finds, with folder, kind and a readable trail to the record. The public methods go through the
 * typed records, while names buried in event scripts and move routes are dug out by AddScript and
 * AddRoute. All of them end in Add, the one place where names are filtered. A name used twice is
 * listed twice, and further calls keep appending to the same list.
 */
#include "data/AssetReferences.h"

#include "data/LD_Sound.h"

namespace velkor {

namespace {

// Gives "hero 2 (Lysa)", or plain "hero 2" when the record has no name, so the id is there either
// way.
std::string Named(const char* kind, int id, const std::string& name) {
  std::string s = std::string(kind) + " " + std::to_string(id);
  return name.empty() ? s : s + " (" + name + ")";
}

}  // namespace

void TAssetReferences::Add(const std::string& name, const char* folder, AssetKind kind,
                           const std::string& record) {
  if (name.empty()) return;
  // The mark for silence is tested for every kind but images, so a picture of that name is still
  // listed.
  if (kind != AssetKind::Image && name == kSoundOff) return;
  references_.push_back({name, folder, kind, record});
}

void TAssetReferences::AddMusic(const TLcfMusic& music, const std::string& record) {
  Add(music.FileName, "Music", AssetKind::Music, record);
}

void TAssetReferences::AddSound(const TLcfSound& sound, const std::string& record) {
  Add(sound.FileName, "Sound", AssetKind::Sound, record);
}

void TAssetReferences::AddRoute(const TLcfMoveRoute& route, const std::string& record) {
  for (const TLcfMoveRouteItem& c : route.Commands()) {
    // The two commands keep their names in different fields, Name for a graphic and SoundName for
    // a sound. Other route commands add nothing.
    if (c.Code == kMoveChangeGraphic)
      Add(c.Name, "CharSet", AssetKind::Image, record + ": route graphic");
    if (c.Code == kMovePlaySound)
      Add(c.SoundName, "Sound", AssetKind::Sound, record + ": route sound");
  }
}

void TAssetReferences::AddScript(const TLcfEventScriptList& script, const std::string& record) {
  for (int i = 0; i < script.Count(); ++i) {
    const TLcfEventScriptLine& line = *script.Line(i);
    std::string where = record + ", line " + std::to_string(i + 1);
    // Codes that share a case keep their files in the same folder. A code without a case adds
    // nothing, so a further command that names a file needs its own case here.
    switch (line.Code) {
      case 10130:  // set face
      case 10640:  // change hero face
        Add(line.Text, "FaceSet", AssetKind::Image, where + ": face");
        break;
      case 10630:  // change hero sprite
      case 10650:  // change vehicle graphic
        Add(line.Text, "CharSet", AssetKind::Image, where + ": character set");
        break;
      case 10660:  // change system music
      case 11510:  // play music
        Add(line.Text, "Music", AssetKind::Music, where + ": music");
        break;
      case 10670:  // change system sound
      case 11550:  // play sound
        Add(line.Text, "Sound", AssetKind::Sound, where + ": sound");
        break;
      case 10680:  // change system graphic
        Add(line.Text, "System", AssetKind::Image, where + ": system graphic");
        break;
      case 11110:  // show picture
        Add(line.Text, "Picture", AssetKind::Image, where + ": picture");
        break;
      case 11560:  // play movie
        Add(line.Text, "Movie", AssetKind::Movie, where + ": movie");
        break;
      case 11720:  // change panorama
        Add(line.Text, "Panorama", AssetKind::Image, where + ": panorama");
        break;
      case 10710:  // battle: background kind 1 names its file
        // With another background kind in argument 2 the text is not taken as a file name.
        if (line.Arg(2) == 1) Add(line.Text, "Backdrop", AssetKind::Image, where + ": backdrop");
        break;
      case 11330:  // move character: the route's graphics and sounds
        // The route is packed as integers from argument 4 on, so a line with 7 arguments gives 3
        // integers to decode. The test also keeps the unsigned size minus 4 from wrapping round
        // when there are fewer than 4.
        if (line.Args.size() > 4)
          AddRoute(MoveRouteFromIntegers(line.Args.data() + 4, line.Args.size() - 4), where);
        break;
      default:
        break;
    }
  }
}

void TAssetReferences::AddDataBase(const TLcfDataBase& db) {
  const TLcfSystem& s = db.System;
  Add(s.TitleGraphic, "Title", AssetKind::Image, "system: title graphic");
  Add(s.GameOverGraphic, "GameOver", AssetKind::Image, "system: game-over graphic");
  Add(s.SystemGraphic, "System", AssetKind::Image, "system: system graphic");
  Add(s.BattleSystemGraphic, "System2", AssetKind::Image, "system: battle system graphic");
  // A frame name that is stored while the frame is switched off is not reported.
  if (s.ShowFrame) Add(s.FrameGraphic, "Frame", AssetKind::Image, "system: frame graphic");
  Add(s.BoatGraphic, "CharSet", AssetKind::Image, "system: boat graphic");
  Add(s.ShipGraphic, "CharSet", AssetKind::Image, "system: ship graphic");
  Add(s.AirshipGraphic, "CharSet", AssetKind::Image, "system: airship graphic");
  Add(s.TestBackdrop, "Backdrop", AssetKind::Image, "system: test battle backdrop");
  // The record text identifies system music and sounds by their index, counted from 0.
  for (int i = 0; i < kSystemMusicCount; ++i)
    AddMusic(s.Music[i], "system: music " + std::to_string(i));
  for (int i = 0; i < kSystemSoundCount; ++i)
    AddSound(s.Sounds[i], "system: sound " + std::to_string(i));

  for (int i = 0; i < db.Player.Count(); ++i) {
    const TLcfPlayerItem& h = *db.Player.ItemAt(i);
    std::string who = Named("hero", h.Id(), h.Name);
    Add(h.CharName, "CharSet", AssetKind::Image, who + ": character set");
    Add(h.FaceName, "FaceSet", AssetKind::Image, who + ": face");
  }
  for (int i = 0; i < db.Skill.Count(); ++i) {
    const TLcfSkillItem& k = *db.Skill.ItemAt(i);
    AddSound(k.Sound, Named("skill", k.Id(), k.Name) + ": sound");
  }
  for (int i = 0; i < db.Monster.Count(); ++i) {
    const TLcfMonsterItem& m = *db.Monster.ItemAt(i);
    Add(m.Graphic, "Monster", AssetKind::Image, Named("monster", m.Id(), m.Name) + ": graphic");
  }
  for (int i = 0; i < db.MonGroup.Count(); ++i) {
    const TLcfMonGroupItem& g = *db.MonGroup.ItemAt(i);
    // Battle pages are reported by position plus 1, unlike the map event pages in AddMap, which
    // are reported by id.
    for (int p = 0; p < g.Pages.Count(); ++p)
      AddScript(g.Pages.ItemAt(p)->Script,
                Named("monster group", g.Id(), g.Name) + ", page " + std::to_string(p + 1));
  }
  for (int i = 0; i < db.Ground.Count(); ++i) {
    const TLcfGroundItem& t = *db.Ground.ItemAt(i);
    std::string who = Named("terrain", t.Id(), t.Name);
    Add(t.Backdrop, "Backdrop", AssetKind::Image, who + ": backdrop");
    // The single backdrop above is listed whatever the kind. The layers count for kind 1, and the
    // second one needs its own switch as well.
    if (t.BackdropKind == 1) {
      Add(t.Layer1.Picture, "Panorama", AssetKind::Image, who + ": backdrop layer 1");
      if (t.Layer2Used)
        Add(t.Layer2.Picture, "Panorama", AssetKind::Image, who + ": backdrop layer 2");
    }
    AddSound(t.StepSound, who + ": step sound");
  }
  for (int i = 0; i < db.Animation.Count(); ++i) {
    const TLcfAnimationItem& a = *db.Animation.ItemAt(i);
    std::string who = Named("battle animation", a.Id(), a.Name);
    Add(a.Graphic, "Battle", AssetKind::Image, who + ": graphic");
    for (int t = 0; t < a.Timings.Count(); ++t)
      AddSound(a.Timings.ItemAt(t)->Sound, who + ": timing " + std::to_string(t + 1) + " sound");
  }
  for (int i = 0; i < db.ChipSet.Count(); ++i) {
    const TLcfChipSetItem& c = *db.ChipSet.ItemAt(i);
    Add(c.ChipName, "ChipSet", AssetKind::Image, Named("tileset", c.Id(), c.Name) + ": picture");
  }
  for (int i = 0; i < db.CommonEvent.Count(); ++i) {
    const TLcfCommonEventItem& e = *db.CommonEvent.ItemAt(i);
    AddScript(e.Script, Named("common event", e.Id(), e.Name));
  }
  for (int i = 0; i < db.Animation2.Count(); ++i) {
    const TLcfAnimation2Item& set = *db.Animation2.ItemAt(i);
    std::string who = Named("battle pose set", set.Id(), set.Name);
    for (int p = 0; p < set.Poses.Count(); ++p) {
      const TLcfBattleMyCharacterItem& pose = *set.Poses.ItemAt(p);
      // The file name of a pose is taken for kind 0; poses of other kinds are passed over.
      if (pose.Kind == 0)
        Add(pose.FileName, "BattleCharSet", AssetKind::Image,
            who + ": pose " + std::to_string(pose.Id()));
    }
    for (int w = 0; w < set.Weapons.Count(); ++w)
      Add(set.Weapons.ItemAt(w)->FileName, "BattleWeapon", AssetKind::Image,
          who + ": weapon " + std::to_string(set.Weapons.ItemAt(w)->Id()));
  }
}

void TAssetReferences::AddMapTree(const TLcfMapTree& tree) {
  for (int i = 0; i < tree.Count(); ++i) {
    const TLcfMapTreeItem& e = *tree.ItemAt(i);
    std::string who = Named("map tree entry", e.Id(), e.Name);
    // Music counts in play mode and a backdrop in mode 2. In other modes the stored names are
    // skipped, even when they are filled in.
    if (e.MusicMode == kMusicPlay) AddMusic(e.Music, who + ": music");
    if (e.BackdropMode == 2) Add(e.BackdropName, "Backdrop", AssetKind::Image, who + ": backdrop");
  }
}

void TAssetReferences::AddMap(int mapId, const TLcfMap& map) {
  std::string who = "map " + std::to_string(mapId);
  if (map.PanoramaEnabled) Add(map.PanoramaName, "Panorama", AssetKind::Image, who + ": panorama");
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventItem& e = *map.Events.ItemAt(i);
    for (int p = 0; p < e.Pages.Count(); ++p) {
      const TLcfEventPageItem& page = *e.Pages.ItemAt(p);
      std::string where =
          who + ", " + Named("event", e.Id(), e.Name) + ", page " + std::to_string(page.Id());
      Add(page.CharName, "CharSet", AssetKind::Image, where + ": character set");
      // The page's own route is reported at page level. Routes inside the script reach AddRoute
      // through AddScript and carry a line number too.
      AddRoute(page.MoveRoute, where);
      AddScript(page.Script, where);
    }
  }
}

}  // namespace velkor
