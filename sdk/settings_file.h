#pragma once
// Reading the SDK settings record from the designer's JSON data file (content/sdk/settings.json)
// and handing it to the resources as "QorvelSDK/Settings". The file is checked whole before it is
// used: wrong types, unknown or misspelled fields, and switches whose identifiers are missing are
// refused with one message naming the file and the field, so a bad file never half-configures
// the SDK. Messages never quote a value, as values are keys and tokens. The web addresses
// (terms, privacy, partners' policies) are the exception to refusal: one that is not an http or
// https address keeps its default with a warning, as a broken link must not switch the SDK off.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

/// The record read from a file, or why it could not be used.
struct SettingsFileResult {
    /// Null when the file was refused.
    std::shared_ptr<QorvelSDKSettings> settings;
    /// "<file>: <field>: <why>"; empty on success.
    std::string error;
    /// Values that were replaced by their defaults, "<file>: <field>: <why>; the default is used".
    std::vector<std::string> warnings;
    bool ok() const { return settings != nullptr; }
};

/// Checks and reads settings from JSON text; `fileName` names the file in messages.
SettingsFileResult ParseSettingsText(const std::string& text, const std::string& fileName);
/// Checks and reads the settings file at `file`.
SettingsFileResult ReadSettingsFile(const std::filesystem::path& file);
/// Reads `file` and registers the record as "QorvelSDK/Settings", logging its warnings. On a
/// refused file it logs the message as an error, registers nothing and returns false (the SDK
/// then stays off).
bool RegisterSettingsFromFile(const std::filesystem::path& file);

}  // namespace Qorvel
