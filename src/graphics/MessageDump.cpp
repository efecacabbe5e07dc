/*
 * Copies the message window's typing, choice, number and gold window state into the given JSON
 * object, along with the face settings and the pool's count. It only reads the window and the
 * pool, and writes its keys straight into the caller's object.
 */
#include "graphics/MessageDump.h"

#include "graphics/MessageWindow.h"
#include "shell/DisplayText.h"
#include "shell/Settings.h"
#include "world/LGD_System.h"

namespace velkor {

void DumpMessageState(const TLcfMessageWindow& w, const TLcfMessagePool& pool, nlohmann::json& j) {
  j["visible"] = w.IsVisible();
  j["ready"] = w.IsReady();
  j["OpenStep"] = w.OpenStep;
  j["CloseStep"] = w.CloseStep;
  j["Position"] = w.Position;
  j["X"] = w.X;
  j["Y"] = w.Y;
  nlohmann::json lines = nlohmann::json::array();
  // Lines hold text in the game's code page, so they pass through DisplayText before entering the
  // JSON.
  for (const std::string& line : w.Lines)
    lines.push_back(DisplayText(line, GameCodePage));
  j["lines"] = lines;
  j["CurrentLine"] = w.CurrentLine;
  j["LinePos"] = w.LinePos;
  j["PenX"] = w.PenX;
  j["TextColor"] = w.TextColor;
  j["Speed"] = w.Speed;
  j["Wait"] = w.Wait;
  j["WaitForKey"] = w.WaitForKey;
  j["AutoClose"] = w.AutoClose;
  // Number input uses ItemCount for its digit columns, so a four-digit input would otherwise be
  // reported as four choices.
  j["choices"] = w.NumberDigits > 0 ? 0 : w.ItemCount;
  j["Index"] = w.Index;
  j["Focused"] = w.Focused;
  j["CancelChoice"] = w.CancelChoice;
  j["number"] = {
      {"digits", w.NumberDigits}, {"value", w.NumberValue}, {"variable", w.NumberVariable}};
  // Without GameSystem the "face" key is not written at all.
  if (GameSystem)
    j["face"] = {{"shown", GameSystem->FaceVisible()},
                 {"name", DisplayText(GameSystem->FaceName, GameCodePage)},
                 {"index", GameSystem->FaceIndex},
                 {"right", GameSystem->FaceRight != 0},
                 {"flipped", GameSystem->FaceFlipped != 0}};
  j["InnCheck"] = w.InnCheck;
  j["InnPrice"] = w.InnPrice;
  j["goldWindow"] = {{"visible", w.GoldWindow.IsVisible()},
                     {"ready", w.GoldWindow.IsReady()},
                     {"X", w.GoldWindow.X},
                     {"Y", w.GoldWindow.Y}};
  j["Shown"] = w.Shown;
  j["poolCount"] = pool.Count();
}

}  // namespace velkor
