// The records the game keeps in the preference store, read back from whatever text the store
// holds (a damaged or hand-edited row): the progress record, a tool's and a decoration's state;
// and the ad networks' identifier list, read by the same reader.
// Each is read as the data assets read it and as the file store would, then used as the game uses
// it on load; a record the game wrote must read back as itself.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/prefab.h"
#include "engine/storage/json_serializer.h"
#include "engine/storage/json_utility.h"
#include "fuzz/fuzz_support.h"
#include "game/game_data.h"
#include "game/save_data.h"
#include "monetisation/tracking_permission.h"
#include "progression/decor_data.h"
#include "progression/tool_data_view.h"

namespace {

using snipwell::fuzz::Expect;

// The shipped game's level count, so a level index is checked against a real sequence.
const snipwell::GameData& Levels() {
    static const snipwell::GameData data = [] {
        snipwell::GameData d;
        for (int i = 1; i <= 47; ++i) d.Clients.push_back(snip::Prefab{"Client" + std::to_string(i), nullptr});
        d.SetLevelSequence();
        return d;
    }();
    return data;
}

void Use(snipwell::SaveData& record) {
    // The start: the level index picks a client; the HUD shows the balance.
    (void)Levels().ClientIndexAt(record.Client);
    (void)record.money.ToShortStringRound(true);
    // A level's pay goes onto the balance.
    record.money = record.money + snipwell::IdleCurrency(100);
}
void Use(snipwell::SaveToolData&) {}
void Use(snipwell::SaveDecorData&) {}
void Use(snipwell::SKAdList&) {}

template <class T>
void ReadRecord(const std::string& text) {
    if (std::optional<T> record = snip::JsonUtility::FromJson<T>(text)) {
        const std::string written = snip::JsonUtility::ToJson(*record);
        std::optional<T> again = snip::JsonUtility::FromJson<T>(written);
        Expect(again.has_value(), "a record the game wrote does not read back");
        Expect(snip::JsonUtility::ToJson(*again) == written, "a record changes when written and read back");
        Use(*record);
    }
    snip::JsonDeserialized<T> stored = snip::JsonSerializer::Deserialize<T>(text);
    if (stored.status == snip::JsonTextStatus::Record) Use(stored.record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = snipwell::fuzz::Text(data, size);
    ReadRecord<snipwell::SaveData>(text);
    ReadRecord<snipwell::SaveToolData>(text);
    ReadRecord<snipwell::SaveDecorData>(text);
    ReadRecord<snipwell::SKAdList>(text);
    return 0;
}
