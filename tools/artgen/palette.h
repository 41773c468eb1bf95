// The colours of the game's art: one warm palette of wood, cream, vermilion,
// jade and soft gold that every picture is drawn from.
#pragma once

#include "tools/artgen/raster.h"

namespace gomoku::palette {

inline const Color kCreamLight = Hex(0xF6E8CC);  // background, top
inline const Color kCreamDeep = Hex(0xE8CFA5);   // background, bottom
inline const Color kWood = Hex(0xD9A86C);
inline const Color kWoodDark = Hex(0x8A5A2E);
inline const Color kInk = Hex(0x5A3A22);  // text and line icons
inline const Color kVermilion = Hex(0xD2553B);
inline const Color kVermilionDark = Hex(0x9E3526);
inline const Color kJade = Hex(0x4E9A6B);
inline const Color kJadeDark = Hex(0x2F6B48);
inline const Color kGold = Hex(0xF2B33D);
inline const Color kGoldDark = Hex(0xB97F12);
inline const Color kPanel = Hex(0xFFF8EC);
inline const Color kPanelBorder = Hex(0xD8B68A);
inline const Color kDisabled = Hex(0xB8B0A4);
inline const Color kWhite = Hex(0xFFFFFF);
inline const Color kStoneBlack = Hex(0x1E1B1A);
inline const Color kStoneWhite = Hex(0xF4F1EA);
// Shadows are the darkest wood, never grey, so they stay warm.
inline const Color kShadow = Hex(0x3B2412);

}  // namespace gomoku::palette
