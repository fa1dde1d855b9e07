#pragma once
// Stand-in until the SDK's remote-config loader is merged: same declarations, simplest bodies.

#include <string>
#include <vector>

namespace Qorvel {

struct StringValueModel {
    std::string valueName;
    std::string defaultValue;
};

struct BooleanValueModel {
    std::string valueName;
    bool defaultValue = false;
};

struct NumberValueModel {
    std::string valueName;
    float defaultValue = 0.0f;
};

struct CustomRemoteConfigModel {
    std::vector<StringValueModel> stringValues;
    std::vector<BooleanValueModel> booleanValues;
    std::vector<NumberValueModel> numberValues;
};

}  // namespace Qorvel
