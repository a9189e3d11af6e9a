#pragma once

// The English texts of the racers and the fortunes as an English reader sees
// them, written out here rather than taken from the program's catalogue, so
// that a test compares the program's texts with what they should be.

#include <array>

inline constexpr std::array<const char*, 6> EnglishRacerNames = {
    "1:Mika Kero (Ribbit)",
    "2:Mukaeru Shumai (Dumpling)",
    "3:Mina Hakkushon (Achoo)",
    "4:Kafunsho (Hay Fever)",
    "5:Dandan Nihongo ni Natte Kita (Turning Japanese)",
    "6:Mo Parodi ga Omoitsukanai (Out of Parodies)",
};

// By place, first to sixth.
inline constexpr std::array<const char*, 6> EnglishFortunes = {
    "Result: Excellent luck  No freezes at all, and a good connection too",
    "Result: Good luck  No freezes, but the connection may be a bit slow",
    "Result: Fair luck  An application or so may freeze",
    "Result: Some luck  You may see a blue screen once or so",
    "Result: Bad luck  You may be seeing blue screens again and again",
    "Result: Terrible luck  Mouse and keyboard die, the speaker starts sputtering: the worst",
};
