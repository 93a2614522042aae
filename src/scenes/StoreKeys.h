#pragma once
// Settings-store keys the scenes read and write.

// 999 once the first-start reset has run.
inline constexpr const char* kUserDataDeletedKey = "UDataDelete";
inline constexpr int kUserDataDeleted = 999;
// The registered user's id text, or kUnregistered.
inline constexpr const char* kUserIdKey = "Title_UserID";
inline constexpr const char* kUnregistered = "未登録";
// "99" once the tutorial is finished, else empty.
inline constexpr const char* kTutorialKey = "TutorialProgress";
// Deck n + 1 is "deck_n".
inline constexpr const char* kDeckKeys[] = {"deck_0", "deck_1", "deck_2", "deck_3", "deck_4"};
