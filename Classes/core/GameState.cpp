/*
 * Starts each run with patient 1, the hand scenes and sound on.
 */
#include "core/GameState.h"

int Selected_Charater = 1;
int CharNo = 1;
int LevelNo = 1;
int Current_Lavel = 2;
bool isSoundOnOff = false;
bool isMusicOnOff = false;
