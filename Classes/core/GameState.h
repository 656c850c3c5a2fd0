#pragma once

// The choices one scene hands to the next. Process-wide, main thread only,
// never saved: every run starts from the initial values.

/// The patient the player chose, 1 to 4 (see PatientRoster).
extern int Selected_Charater;
/// The patient standing in front of the selection turntable, 1 to 4.
extern int CharNo;
/// The clinic: 1 hand, 2 foot, 3 eye, 4 ear, 5 nose, 6 teeth.
extern int LevelNo;
/// What the body decoration scene builds: 1 foot, 2 hand, 3 ear, 5 eye or nose.
extern int Current_Lavel;
/// True while sound effects are muted.
extern bool isSoundOnOff;
/// True while the background music is muted.
extern bool isMusicOnOff;
