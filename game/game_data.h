#pragma once
// The game's central data asset: the levels (client templates) and the order they are played in,
// what clients say after a level, the colours of their clothes, and the live progress record.
// One per process (DataAssets), shared by the game scene and the training centre.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/prefab.h"
#include "game/save_data.h"

namespace snipwell {

class GameData {
  public:
    /// The name the build's GameData is defined and looked up under in DataAssets.
    static constexpr const char* kAssetName = "GameData";

    /// The levels, one client template each; designer data. N = Clients.size().
    std::vector<snip::Prefab> Clients;
    /// Play order: entry k is the 1-based number of the client played at level index k.
    std::vector<int32_t> LevelSequence;
    /// The live progress record.
    snipwell::SaveData MyData;
    std::vector<snip::Color> TShirtColors;
    std::vector<snip::Color> SuitColors;
    std::vector<snip::Color> ShirtColors;
    std::vector<snip::Color> SuitTieColors;
    /// What a client says after a liked / disliked level, and the same for a surprise level.
    std::vector<std::string> SucessTexts;
    std::vector<std::string> FailTexts;
    std::vector<std::string> SurpriseSucessTexts;
    std::vector<std::string> SurpriseFailTexts;
    /// The record a new player starts with; designer data.
    snipwell::SaveData DefaultData = NewPlayerRecord();
    /// The progress record's key in the preference store.
    std::string SAVE_KEY = "SaveData";
    /// The items of the last remote level order that was applied.
    std::vector<std::string> levelCounts;

    /// Replaces MyData from the preference store (a copy of DefaultData for a new player). A
    /// stored level index that names no level (below 0, or N and above when there are clients)
    /// becomes 0, with a warning.
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;
    /// LevelSequence becomes 1, 2, ..., N.
    void SetLevelSequence();
    /// Applies the remote level order `seq` ("3,1,2") over LevelSequence: blanks removed, split at
    /// ',', every item parsed before anything changes; positions beyond the sequence are ignored.
    /// An item that is no int32 leaves the sequence as it was (with a warning).
    void UpdateLevelSequence(const std::string& seq);

    /// True when entry `levelIndex` of LevelSequence exists and names a client (1..N). The game
    /// manager advances the level index once when it does not, as for an entry above N.
    bool NamesClient(int32_t levelIndex) const;
    /// The index into Clients of the level at `levelIndex`: entry s of LevelSequence gives s - 1.
    /// When the entry names no client (0 or below, above N, or no such entry) the identity order
    /// stands in: levelIndex itself, wrapped into 0..N-1, with a warning. -1 only when N is 0.
    int32_t ClientIndexAt(int32_t levelIndex) const;
    /// The client template of the level at `levelIndex` (ClientIndexAt); null when there are no clients.
    const snip::Prefab* ClientAt(int32_t levelIndex) const;
    /// The level index after `levelIndex`: one more, or 0 once that reaches N (or leaves 0..N-1,
    /// so a stored index at the top of the int32 range moves back to the start instead of past it).
    int32_t NextLevelIndex(int32_t levelIndex) const;

    /// The designer's starting record: sound, music and haptics on, level index 0, no balance,
    /// onboarding not done.
    static snipwell::SaveData NewPlayerRecord();
};

}  // namespace snipwell
