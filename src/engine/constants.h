#pragma once

// The program's constants: the field, how many layouts a generation holds and keeps, and where a
// run ends.

inline constexpr int FieldWidth = 580;  // the field the squares are placed in, in pixels
inline constexpr int FieldHeight = 400;
inline constexpr int LayoutCount = 16;        // candidate layouts per generation
inline constexpr int ParentCount = 4;         // best layouts kept unchanged by breeding
inline constexpr int ProgramStopScore = 100;  // the program's runs end at this best score or less
