/* The interface between Velkor and its plug-ins: the callback slots a plug-in may implement, the
 * function type of each, and the table of host functions a plug-in reaches the game through.
 * Plain C, fixed-width integers; a plug-in is built against this header and the support library
 * only. */
#ifndef VELKOR_PLUGIN_H
#define VELKOR_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; the host refuses a plug-in built against another. */
#define VELKOR_PLUGIN_HEADER_VERSION 1
/* The value of the plug-in's `linkVersion` export. */
#define VELKOR_PLUGIN_LINK_VERSION 2

/* A game object lent to a plug-in: a script line, a script frame, a map character, a picture, a
 * battler or a rectangle. Handles are checked by kind and generation: one kept after the
 * callback that received it returned, or whose object went away, answers none (0, "" or an
 * empty handle). 0 is no object. */
typedef uint64_t VelkorHandle;

enum VelkorSlot {
  VELKOR_ON_STARTUP = 0,
  VELKOR_ON_INIT_FINISHED = 1,
  VELKOR_ON_TITLE_INIT = 2,
  VELKOR_ON_NEW_GAME = 3,
  VELKOR_ON_GAME_LOADED = 4,
  VELKOR_ON_GAME_SAVED = 5,
  VELKOR_ON_EXIT = 6,
  VELKOR_ON_FRAME = 7,
  VELKOR_ON_SET_VARIABLE = 8,
  VELKOR_ON_GET_VARIABLE = 9,
  VELKOR_ON_SET_SWITCH = 10,
  VELKOR_ON_GET_SWITCH = 11,
  VELKOR_ON_EVENT_COMMAND = 12,
  VELKOR_ON_COMMENT = 13,
  VELKOR_ON_DRAW_SCREEN = 14,
  VELKOR_ON_DRAW_PICTURE = 15,
  VELKOR_ON_PICTURE_DRAWN = 16,
  VELKOR_ON_CHECK_EVENT_ON_SCREEN = 17,
  VELKOR_ON_DRAW_EVENT = 18,
  VELKOR_ON_EVENT_DRAWN = 19,
  VELKOR_ON_DRAW_BATTLER = 20,
  VELKOR_ON_BATTLER_DRAWN = 21,
  VELKOR_ON_DRAW_BATTLE_ACTION_WINDOW = 22,
  VELKOR_ON_BATTLE_STATUS_WINDOW_DRAWN = 23,
  VELKOR_SLOT_RESERVED = 24, /* never called, never filled */
  VELKOR_ON_DO_BATTLER_ACTION = 25,
  VELKOR_ON_BATTLER_ACTION_DONE = 26,
  VELKOR_ON_SCENE_BACKGROUND_DRAWN = 27,
  VELKOR_SLOT_COUNT = 28
};

/* Which of the two calls of slots 22 and 23 it is (their trailing argument). */
enum VelkorWindowCall { VELKOR_STATUS_WINDOW = 0, VELKOR_COMMAND_WINDOW = 1 };

/* One-byte answers: nonzero lets the runtime go on as usual. Only the slots that have an answer
 * return one; the others return nothing. */
typedef void (*VelkorOnStartup)(void);
typedef void (*VelkorOnInitFinished)(void);
typedef void (*VelkorOnTitleInit)(void);
typedef void (*VelkorOnNewGame)(void);
typedef void (*VelkorOnGameLoaded)(int32_t slot);
typedef void (*VelkorOnGameSaved)(int32_t slot);
typedef void (*VelkorOnExit)(void);
/* scene: 0 map, 1 main menu, 2 battle, 3 shop, 4 name entry, 5 save/load, 6 title, 7 game over,
 * 8 debug */
typedef void (*VelkorOnFrame)(int32_t scene);
typedef uint8_t (*VelkorOnSetVariable)(int32_t id, int32_t value);
typedef void (*VelkorOnGetVariable)(int32_t id);
typedef uint8_t (*VelkorOnSetSwitch)(int32_t id, uint8_t value);
typedef void (*VelkorOnGetSwitch)(int32_t id);
/* eventId: a map event's id, minus a common event's id, 0 for a battle event or other script.
 * *nextLine is -1 on entry; a value from 0 to the frame's line count moves the frame there
 * after the command. */
typedef uint8_t (*VelkorOnEventCommand)(VelkorHandle line, VelkorHandle frame, int32_t eventId,
                                        int32_t pageId, int32_t lineIndex, int32_t* nextLine);
/* text: the comment and its continuation lines joined by "\n"; nextLine: the first line after
 * them (0 at the script's end). */
typedef void (*VelkorOnComment)(const char* text, VelkorHandle next, VelkorHandle frame,
                                int32_t eventId, int32_t pageId, int32_t lineIndex,
                                int32_t* nextLine);
typedef void (*VelkorOnDrawScreen)(void);
typedef uint8_t (*VelkorOnDrawPicture)(VelkorHandle picture);
typedef void (*VelkorOnPictureDrawn)(VelkorHandle picture);
typedef uint8_t (*VelkorOnCheckEventOnScreen)(VelkorHandle character);
typedef uint8_t (*VelkorOnDrawEvent)(VelkorHandle character, uint8_t isHero);
typedef void (*VelkorOnEventDrawn)(VelkorHandle character, uint8_t isHero);
typedef uint8_t (*VelkorOnDrawBattler)(VelkorHandle battler, uint8_t isMonster, int32_t index);
typedef void (*VelkorOnBattlerDrawn)(VelkorHandle battler, uint8_t isMonster, int32_t index);
/* Status-window call: x, selected member, selection active, target selection, visible.
 * Command-window call: int32_t* x, int32_t* y, selected command, selection active, visible. */
typedef uint8_t (*VelkorOnDrawBattleActionWindow)(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                                  intptr_t e, int32_t call);
typedef void (*VelkorOnBattleStatusWindowDrawn)(intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                                                intptr_t e, int32_t call);
typedef void (*VelkorOnDoBattlerAction)(VelkorHandle battler, uint8_t firstCall);
typedef void (*VelkorOnBattlerActionDone)(VelkorHandle battler, uint8_t finished);
typedef void (*VelkorOnSceneBackgroundDrawn)(VelkorHandle rect);

/* The host's functions. Strings the host returns live until the callback returns or their
 * object changes; strings a plug-in passes in are copied. No host function calls back into a
 * plug-in. Ids out of range, unknown records and stale handles answer 0, "" or no handle. */
typedef struct VelkorHost {
  int32_t headerVersion; /* VELKOR_PLUGIN_HEADER_VERSION of the host */
  int32_t size;          /* sizeof(VelkorHost) of the host */

  /* Switches and variables by id from 1; up to 1000000 the stores grow to the id. Writes skip
   * the hooks and have the map's event pages checked again. */
  uint8_t (*getSwitch)(int32_t id);
  void (*setSwitch)(int32_t id, uint8_t value);
  int32_t (*switchCount)(void);
  int32_t (*getVariable)(int32_t id);
  void (*setVariable)(int32_t id, int32_t value);
  int32_t (*variableCount)(void);
  uint8_t (*getAtbWait)(void);
  void (*setAtbWait)(uint8_t wait);

  /* Battlers: party slot 0..3, monster slot 0..7. */
  VelkorHandle (*partyMember)(int32_t k);
  VelkorHandle (*monster)(int32_t k);
  int32_t (*battlerGauge)(VelkorHandle battler);
  void (*setBattlerGauge)(VelkorHandle battler, int32_t gauge); /* clamped to 0..300000 */
  int32_t (*monsterPosition)(VelkorHandle battler);             /* 1..8 */
  uint8_t (*monsterPresent)(VelkorHandle battler);
  int32_t (*battlerActionKind)(VelkorHandle battler); /* kind | basic << 8 */
  uint8_t (*battlerIsMonster)(VelkorHandle battler);
  int32_t (*battlerIndex)(VelkorHandle battler); /* party slot or monster slot from 0 */
  int32_t (*battlerId)(VelkorHandle battler);    /* hero id or monster id */
  int32_t (*heroConditionCounter)(VelkorHandle battler, int32_t condition);

  /* Records by id. */
  const char* (*heroName)(int32_t heroId);
  const char* (*heroTitle)(int32_t heroId);
  int32_t (*heroCount)(void);
  const char* (*itemName)(int32_t id);
  const char* (*itemDescription)(int32_t id);
  const char* (*skillName)(int32_t id);
  const char* (*skillDescription)(int32_t id);
  const char* (*conditionName)(int32_t id);

  /* Map characters: an event of the current map by id, the party's character. */
  VelkorHandle (*mapEvent)(int32_t id);
  VelkorHandle (*partyCharacter)(void);
  int32_t (*characterId)(VelkorHandle character); /* event id; 10001 the hero */
  uint8_t (*characterIsHero)(VelkorHandle character);
  const char* (*characterName)(VelkorHandle character);

  int32_t (*pictureId)(VelkorHandle picture);
  /* x, y, width, height into out[0..3]; 0 for no rectangle. */
  uint8_t (*rectangle)(VelkorHandle rect, int32_t* out);

  /* Script lines. A change lasts for the command's one run; the stored script is never
   * changed. */
  int32_t (*lineCode)(VelkorHandle line);
  int32_t (*lineDepth)(VelkorHandle line);
  const char* (*lineText)(VelkorHandle line);
  int32_t (*lineArgCount)(VelkorHandle line);
  int32_t (*lineArg)(VelkorHandle line, int32_t k);
  void (*setLineCode)(VelkorHandle line, int32_t code);
  void (*setLineDepth)(VelkorHandle line, int32_t depth);
  void (*setLineText)(VelkorHandle line, const char* text);
  void (*setLineArgCount)(VelkorHandle line, int32_t count); /* 0..1000 */
  void (*setLineArg)(VelkorHandle line, int32_t k, int32_t value);

  /* Script frames. */
  int32_t (*frameEventId)(VelkorHandle frame);
  int32_t (*frameLineIndex)(VelkorHandle frame);
  int32_t (*frameLineCount)(VelkorHandle frame);
  VelkorHandle (*frameLine)(VelkorHandle frame, int32_t k);

  int32_t (*getSpeedFactor)(void);
  void (*setSpeedFactor)(int32_t factor);
  uint8_t (*mainWindowExists)(void);
  const char* (*mainWindowTitle)(void);

  /* The game's code page and its lead-byte test. */
  int32_t (*codePage)(void);
  uint8_t (*isLeadByte)(uint8_t byte);
  /* A file of the game folder by bare name, found without regard to case: regular files only,
   * at most 4 MiB. Its bytes into *data (host-owned); -1 when there is none. */
  int64_t (*readGameFile)(const char* name, const char** data);
  /* A warning box with Yes and No owned by the main window; text and caption in the game's code
   * page, "\r\n" a line break. 1 yes, 0 no, -1 when there is no main window (nothing is
   * shown). */
  int32_t (*askYesNo)(const char* text, const char* caption);
  /* The runtime closes as if the window had been closed. */
  void (*requestClose)(void);

  /* For plug-ins that drive the game: a key of the runtime's input (key code as in the input's
   * key list) pressed or released, a line in the game's plug-in log file, the local time
   * (year, month, day, hour, minute, second, millisecond into out[0..6]) and the frame tick. */
  void (*injectKey)(int32_t key, uint8_t down);
  void (*logLine)(const char* pluginName, const char* line);
  void (*localTime)(int32_t* out);
  uint64_t (*tick)(void);
} VelkorHost;

/* Marks the functions and data a plug-in exports (plug-ins are built with hidden visibility). */
#define VELKOR_EXPORT __attribute__((visibility("default")))

/* What the support library exports for the host. */
#define VELKOR_ATTACH_EXPORT "velkorAttach"
#define VELKOR_HEADER_EXPORT "velkorHeaderVersion"
#define VELKOR_STATE_EXPORT "velkorPluginState"
typedef int32_t (*VelkorAttach)(const VelkorHost* host, const char* name);
/* Optional: the plug-in's own state for the state dump, as JSON text. */
typedef const char* (*VelkorPluginState)(void);

#ifdef __cplusplus
}
#endif

#endif
