#pragma once
// Reading the designer's JSON data files with checks: every value is read through a cursor that
// knows its file and its path inside the file, so a wrong type, a missing field or an unknown
// reference fails the start with a message naming both ("content/data/game.json: Clients[3].tasks:
// expected an array").

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace snipwell::content {

/// A content file that cannot be used; what() names the file and the field.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& field, const std::string& why);
    const std::string& File() const { return file; }
    const std::string& Field() const { return field; }

private:
    std::string file;
    std::string field;
};

/// A position inside one parsed content file.
class ContentNode {
public:
    ContentNode(const nlohmann::json* value, std::shared_ptr<const std::string> file, std::string path);

    const std::string& Path() const { return path; }
    const std::string& File() const { return *file; }
    const nlohmann::json& Raw() const { return *value; }
    bool IsObject() const { return value->is_object(); }
    bool IsArray() const { return value->is_array(); }

    /// The member `key`, which must exist.
    ContentNode operator[](const std::string& key) const;
    /// Element `index` of an array.
    ContentNode operator[](size_t index) const;
    bool Has(const std::string& key) const;
    /// Elements of an array (fails unless this is one).
    std::vector<ContentNode> Elements() const;
    size_t Size() const;

    std::string String() const;
    double Number() const;
    /// A number within the float range.
    float Float() const;
    /// A whole number within int32.
    int Int() const;
    bool Bool() const;
    /// [x, y, z]
    snip::Vector3 Vec3() const;
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    snip::Color Colour() const;
    std::vector<std::string> Strings() const;
    std::vector<int> Ints() const;

    /// The member's value, or `fallback` when the member is absent (a present member of the wrong
    /// type still fails).
    std::string String(const std::string& key, const std::string& fallback) const;
    double Number(const std::string& key, double fallback) const;
    float Float(const std::string& key, float fallback) const {
        return Has(key) ? (*this)[key].Float() : fallback;
    }
    int Int(const std::string& key, int fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    snip::Vector3 Vec3(const std::string& key, snip::Vector3 fallback) const;
    snip::Color Colour(const std::string& key, snip::Color fallback) const;

    /// An int in [lo, hi].
    int IntIn(int lo, int hi) const;
    /// A text that must be one of `allowed`.
    std::string OneOf(const std::vector<std::string>& allowed) const;
    /// Fails unless every member of this object is one of `known` (catches misspelled fields).
    void OnlyKeys(const std::set<std::string>& known) const;
    /// A picture: a plain relative path (no root, no "..") of a .png file that exists under
    /// `root`. A name the file system cannot look up (too long, say) fails like a missing file.
    std::string Picture(const std::filesystem::path& root) const;

    /// Throws a ContentError for this node.
    [[noreturn]] void Fail(const std::string& why) const;

private:
    const nlohmann::json* value;
    std::shared_ptr<const std::string> file;
    std::string path;
};

/// One parsed content file; nodes borrow from it, so keep it alive while reading.
class ContentFile {
public:
    /// Reads and parses `path`; a missing file or bad JSON is a ContentError. `displayName` is
    /// the name used in messages (defaults to the path).
    static ContentFile Load(const std::filesystem::path& path, const std::string& displayName = "");
    /// Parses text already in memory (tests).
    static ContentFile Parse(const std::string& text, const std::string& displayName);

    ContentNode Root() const;
    const std::string& Name() const { return *name; }

private:
    std::shared_ptr<nlohmann::json> json;
    std::shared_ptr<const std::string> name;
};

}  // namespace snipwell::content
