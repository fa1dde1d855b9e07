#pragma once
// Extra remote keys a game asks the SDK to register defaults for, kept in the SDK settings record
// (field customRemoteConfig). Their fetched values are read by whoever asks the service by name.

#include <string>
#include <vector>

#include "engine/storage/json_fields.h"

namespace Qorvel {

struct StringValueModel {
    std::string valueName;
    std::string defaultValue;
    SNIP_JSON_FIELDS(StringValueModel, valueName, defaultValue)
};

struct BooleanValueModel {
    std::string valueName;
    bool defaultValue = false;
    SNIP_JSON_FIELDS(BooleanValueModel, valueName, defaultValue)
};

struct NumberValueModel {
    std::string valueName;
    float defaultValue = 0.0f;
    SNIP_JSON_FIELDS(NumberValueModel, valueName, defaultValue)
};

struct CustomRemoteConfigModel {
    std::vector<StringValueModel> stringValues;
    std::vector<BooleanValueModel> booleanValues;
    std::vector<NumberValueModel> numberValues;
    SNIP_JSON_FIELDS(CustomRemoteConfigModel, stringValues, booleanValues, numberValues)
};

}  // namespace Qorvel
