// The runtime's own texts (its string table), as the player sees them.
#pragma once

namespace velkor::strings {

// Holds the texts as pointers to string literals, which live as long as the program, so a caller
// may keep one without copying or freeing it. As inline constants they can be included in many
// sources and still be one object each. One text, kScriptDepthOutOfRange, is a printf format and
// needs its four integers; the others contain no percent sign and are shown as they are.
inline constexpr const char* kPackageCaption = "Quendari";  // 65262
inline constexpr const char* kPackageMissing =              // 65263
    "The Quendari Runtime Package is not present or not registered.";
inline constexpr const char* kInsufficientMemory = "Insufficient memory.";
inline constexpr const char* kConfirm = "Confirm";                                 // 65258
inline constexpr const char* kRedo = "Redo";                                       // 65259
inline constexpr const char* kNameLabel = "Name";                                  // 65254
inline constexpr const char* kClassLabel = "Class";                                // 65255
inline constexpr const char* kTitleLabel = "Title";                                // 65256
inline constexpr const char* kConditionLabel = "Condition";                        // 65257
// Both row labels are four characters long, so they take the same room in a fixed-width font; a
// longer text here would break that.
inline constexpr const char* kFrontRow = "Frnt";                                   // 65260
inline constexpr const char* kBackRow = "Back";                                    // 65261
// A complete sentence that names the key itself, so it has to change together with the key it
// speaks of.
inline constexpr const char* kPressF4 = "Press F4 key to change to full screen.";  // 65302
// What a script (or the state it reaches) referred to that does not exist.
inline constexpr const char* kNoWeaponAnimation =  // 65264
    "Event script referenced a weapon animation that does not exist.";
// This text and the similar ones around it name the kind of thing that was missing but not its
// number; a caller that wants the number shown has to add it.
inline constexpr const char* kNoBattlePose =  // 65265
    "Event script referenced a battle pose that does not exist.";
inline constexpr const char* kNoBattleCommand =  // 65266
    "Event script referenced a battle command that does not exist.";
// One text stands for both numbers, so the message alone does not tell which of the two cases
// occurred.
inline constexpr const char* kNoBattleAnimation =  // 65267, 65309
    "Event script referenced a battle animation that does not exist.";
inline constexpr const char* kNoCommonEvent =  // 65280
    "Event script referenced a common event that does not exist.";
inline constexpr const char* kNoEvent =  // 65281
    "Event script referenced an event that does not exist.";
inline constexpr const char* kNoEventPage =  // 65282
    "Event script referenced an event page that does not exist.";
// Worded without an article, unlike its neighbours, which is one reason the sentences are written
// out in full and not put together from a pattern.
inline constexpr const char* kNoTerrain =  // 65283
    "Event script referenced terrain that does not exist.";
inline constexpr const char* kNoItem =  // 65284
    "Event script referenced an item that does not exist.";
inline constexpr const char* kNoJobClass =  // 65285
    "Event script referenced a job class that does not exist.";
inline constexpr const char* kNoMap =  // 65286
    "Event script referenced a map that does not exist.";
inline constexpr const char* kNoMonsterGroup =  // 65287
    "Event script referenced a monster group that does not exist.";
inline constexpr const char* kNoMonster =  // 65288
    "Event script referenced a monster that does not exist.";
inline constexpr const char* kNoHero =  // 65289
    "Event script referenced a hero that does not exist.";
inline constexpr const char* kNoSkill =  // 65290
    "Event script referenced a skill that does not exist.";
inline constexpr const char* kNoCondition =  // 65291
    "Event script referenced a condition that does not exist.";
inline constexpr const char* kNoSwitch =  // 65292
    "Event script referenced a switch that does not exist.";
inline constexpr const char* kNoVariable =  // 65293
    "Event script referenced a variable that does not exist.";
inline constexpr const char* kNoAttribute =  // 65310
    "Event script referenced an attribute that does not exist.";
inline constexpr const char* kNoTileset =  // 65311
    "Event script referenced a tileset that does not exist.";
// Takes no arguments, in contrast to the depth message that follows it.
inline constexpr const char* kCallStackOverflow = "Event call stack overflow.";  // 65294
// Our own: a line nested deeper than any script is, or above its first depth (printf format:
// line index, event id, depth, deepest depth allowed).
inline constexpr const char* kScriptDepthOutOfRange =
    "Event script line %d of event %d has depth %d; depths run from 0 to %d.";
// An instruction to whoever makes the game, not a report about a script, so it stands apart from
// the group above.
inline constexpr const char* kNoStartPosition = "You must set a starting party position.";
inline constexpr const char* kDefaultTitle = "Untitled";

}  // namespace velkor::strings
