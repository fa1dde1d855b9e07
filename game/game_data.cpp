/*
 * Keeps the progress record and turns its level index into a client template. The index points
 * into LevelSequence, whose 1-based entries point into Clients, so a lookup runs from ClientAt
 * through ClientIndexAt to NamesClient. SetLevelSequence has to run before UpdateLevelSequence,
 * which overwrites existing entries and adds none.
 */
#include "game/game_data.h"

#include "engine/core/log.h"
#include "game/data_asset.h"
#include "game/number_text.h"

namespace snipwell {

snipwell::SaveData GameData::NewPlayerRecord() {
    snipwell::SaveData record;
    record.Sound = true;
    record.Music = true;
    record.Haptic = true;
    return record;
}

void GameData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefaultData);
    const int32_t n = static_cast<int32_t>(Clients.size());
    // With 5 clients a stored 4 is kept and a stored 5 becomes 0. With no clients the upper bound
    // is not tested, so a positive index survives the load; a negative one becomes 0 either way.
    if (MyData.Client < 0 || (n > 0 && MyData.Client >= n)) {
        snip::Log::Warning("The saved level index " + std::to_string(MyData.Client) +
                           " names no level of 0.." + std::to_string(n - 1) +
                           "; play goes on from level index 0");
        MyData.Client = 0;
    }
}

void GameData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

void GameData::SetLevelSequence() {
    LevelSequence.clear();
    const int32_t n = static_cast<int32_t>(Clients.size());
    LevelSequence.reserve(Clients.size());
    for (int32_t k = 1; k <= n; ++k) LevelSequence.push_back(k);
}

void GameData::UpdateLevelSequence(const std::string& seq) {
    std::string compact;
    compact.reserve(seq.size());
    for (char c : seq)
        if (c != ' ') compact += c;
    levelCounts = SplitText(compact, ',');

    // Every item is read before the first one is applied, so a bad text changes nothing.
    std::vector<int32_t> parsed;
    parsed.reserve(levelCounts.size());
    for (const std::string& item : levelCounts) {
        int32_t value = 0;
        if (!ParseInt32(item, value)) {
            snip::Log::Warning("Level_Sequence \"" + seq + "\": item \"" + item +
                               "\" is not a whole number; the level order stays as it was");
            return;
        }
        parsed.push_back(value);
    }
    const int32_t n = static_cast<int32_t>(Clients.size());
    // A text shorter than the sequence leaves the tail alone: "3,1" over 1,2,3,4 gives 3,1,3,4.
    // Repeated numbers are accepted.
    for (size_t k = 0; k < parsed.size() && k < LevelSequence.size(); ++k) {
        LevelSequence[k] = parsed[k];
        // The number is stored even when it is out of range; NamesClient turns it down later, at
        // lookup.
        if (parsed[k] < 1 || parsed[k] > n)
            snip::Log::Warning("Level_Sequence entry " + std::to_string(k) + " is " +
                               std::to_string(parsed[k]) + ", which names no client of 1.." +
                               std::to_string(n));
    }
}

bool GameData::NamesClient(int32_t levelIndex) const {
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= LevelSequence.size()) return false;
    const int32_t s = LevelSequence[static_cast<size_t>(levelIndex)];
    return s >= 1 && static_cast<size_t>(s) <= Clients.size();
}

int32_t GameData::ClientIndexAt(int32_t levelIndex) const {
    const int32_t n = static_cast<int32_t>(Clients.size());
    if (n == 0) {
        snip::Log::Error("GameData has no clients; there is no level to load");
        return -1;
    }
    if (NamesClient(levelIndex)) return LevelSequence[static_cast<size_t>(levelIndex)] - 1;
    // The remainder of a negative number is zero or negative in C++, so n is added before the
    // second remainder: with n = 5, index -1 gives 4 and index 7 gives 2.
    const int32_t fallback = ((levelIndex % n) + n) % n;
    const std::string entry = levelIndex >= 0 && static_cast<size_t>(levelIndex) < LevelSequence.size()
                                  ? std::to_string(LevelSequence[static_cast<size_t>(levelIndex)])
                                  : std::string("missing");
    snip::Log::Warning("Level index " + std::to_string(levelIndex) + " has the sequence entry " + entry +
                       ", which names no client of 1.." + std::to_string(n) + "; playing client " +
                       std::to_string(fallback + 1) + " of the plain order");
    return fallback;
}

const snip::Prefab* GameData::ClientAt(int32_t levelIndex) const {
    const int32_t index = ClientIndexAt(levelIndex);
    return index < 0 ? nullptr : &Clients[static_cast<size_t>(index)];
}

int32_t GameData::NextLevelIndex(int32_t levelIndex) const {
    // The sum is made in 64 bits because adding 1 to the largest int32 would overflow. With no
    // clients the result is 0 for any index.
    const int64_t next = int64_t{levelIndex} + 1;
    return next >= static_cast<int64_t>(Clients.size()) || next < 0 ? 0 : static_cast<int32_t>(next);
}

}  // namespace snipwell
