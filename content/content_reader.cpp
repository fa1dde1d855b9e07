/*
 * Gives checked access to JSON content files, turning a wrong type or a missing field into a
 * ContentError that names the file and the field. ContentFile owns the parsed JSON, Root hands out
 * the first ContentNode, and indexing makes child nodes whose paths grow on the way down. Nodes
 * share the file name but only borrow the JSON, so a ContentFile must outlive the nodes taken from
 * it. The list, keyed and range readers go through the plain typed ones, so a failure names the
 * exact element.
 */
#include "content/content_reader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/storage/checked_number.h"
#include "engine/storage/json_text.h"

namespace snipwell::content {
namespace {

// The three number kinds share one wording, so Int on 1.5 reports "expected a whole number, found
// a number".
const char* TypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

}  // namespace

// An empty path is shown as "(top)" in the message, while Field() still returns the empty string.
ContentError::ContentError(const std::string& f, const std::string& fieldPath, const std::string& why)
    : std::runtime_error(f + ": " + (fieldPath.empty() ? std::string("(top)") : fieldPath) + ": " + why),
      file(f),
      field(fieldPath) {}

ContentNode::ContentNode(const nlohmann::json* v, std::shared_ptr<const std::string> f, std::string p)
    : value(v), file(std::move(f)), path(std::move(p)) {}

// Never returns, which is why the readers can use a value straight after their check and OneOf can
// end without a return.
void ContentNode::Fail(const std::string& why) const { throw ContentError(*file, path, why); }

ContentNode ContentNode::operator[](const std::string& key) const {
    if (!value->is_object()) Fail(std::string("expected an object, found ") + TypeName(*value));
    std::string childPath = path.empty() ? key : path + "." + key;
    auto it = value->find(key);
    // Thrown directly because Fail would name the parent; the message should carry the path of the
    // absent member.
    if (it == value->end()) throw ContentError(*file, childPath, "missing field");
    // The child points at the element inside the parsed JSON instead of copying it, so changing
    // the document would invalidate nodes.
    return ContentNode(&*it, file, childPath);
}

// The index is added without a dot: element 3 of "partners" is "partners[3]", and its member
// "kind" becomes "partners[3].kind".
ContentNode ContentNode::operator[](size_t index) const {
    if (!value->is_array()) Fail(std::string("expected an array, found ") + TypeName(*value));
    std::string childPath = path + "[" + std::to_string(index) + "]";
    if (index >= value->size()) throw ContentError(*file, childPath, "index out of range");
    return ContentNode(&(*value)[index], file, childPath);
}

// False for a value that is no object, instead of a failure. A member holding null counts as
// present.
bool ContentNode::Has(const std::string& key) const { return value->is_object() && value->contains(key); }

std::vector<ContentNode> ContentNode::Elements() const {
    if (!value->is_array()) Fail(std::string("expected an array, found ") + TypeName(*value));
    std::vector<ContentNode> out;
    out.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) out.push_back((*this)[i]);
    return out;
}

// Objects are counted too, by their members, so a size alone does not prove that the value is an
// array.
size_t ContentNode::Size() const {
    if (!value->is_array() && !value->is_object()) Fail(std::string("expected an array, found ") + TypeName(*value));
    return value->size();
}

std::string ContentNode::String() const {
    if (!value->is_string()) Fail(std::string("expected a string, found ") + TypeName(*value));
    return value->get<std::string>();
}

// Whole numbers are accepted too and converted to double.
double ContentNode::Number() const {
    if (!value->is_number()) Fail(std::string("expected a number, found ") + TypeName(*value));
    double d = value->get<double>();
    if (!std::isfinite(d)) Fail("expected a finite number");
    return d;
}

float ContentNode::Float() const {
    Number();  // a value of another type fails here, with its own message
    const std::optional<float> f = snip::JsonNumber<float>(*value);
    if (!f) Fail("number beyond the range of a float");
    return *f;
}

// The stored kind decides, not the value: 3.0 is held as a floating-point number and is refused,
// though it has no fraction.
int ContentNode::Int() const {
    if (!value->is_number_integer()) Fail(std::string("expected a whole number, found ") + TypeName(*value));
    const std::optional<int> v = snip::JsonNumber<int>(*value);
    if (!v) Fail("whole number out of range");
    return *v;
}

bool ContentNode::Bool() const {
    if (!value->is_boolean()) Fail(std::string("expected true or false, found ") + TypeName(*value));
    return value->get<bool>();
}

// Components are read through their own nodes, so a bad second one is reported under the path
// ending in "[1]".
snip::Vector3 ContentNode::Vec3() const {
    if (!value->is_array() || value->size() != 3) Fail("expected [x, y, z]");
    return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float()};
}

snip::Color ContentNode::Colour() const {
    if (value->is_string()) {
        snip::Color c;
        if (!snip::Color::FromHex(value->get<std::string>(), c)) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    // Besides checking the shape, the size limit keeps the index within the four entries of `ch`
    // below.
    if (!value->is_array() || (value->size() != 3 && value->size() != 4)) Fail("expected a colour [r, g, b(, a)]");
    // Alpha starts at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1), while a fourth number replaces it.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value->size(); ++i) {
        ch[i] = (*this)[i].Float();
        if (ch[i] < 0.0f || ch[i] > 1.0f) (*this)[i].Fail("colour channels lie in 0..1");
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

std::vector<std::string> ContentNode::Strings() const {
    std::vector<std::string> out;
    for (auto& e : Elements()) out.push_back(e.String());
    return out;
}

std::vector<int> ContentNode::Ints() const {
    std::vector<int> out;
    for (auto& e : Elements()) out.push_back(e.Int());
    return out;
}

// The keyed readers here share one rule: the fallback is used only when Has is false. A null
// member is present, so it goes to the strict reader and fails there.
std::string ContentNode::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}
double ContentNode::Number(const std::string& key, double fallback) const {
    return Has(key) ? (*this)[key].Number() : fallback;
}
int ContentNode::Int(const std::string& key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
bool ContentNode::Bool(const std::string& key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
snip::Vector3 ContentNode::Vec3(const std::string& key, snip::Vector3 fallback) const {
    return Has(key) ? (*this)[key].Vec3() : fallback;
}
snip::Color ContentNode::Colour(const std::string& key, snip::Color fallback) const {
    return Has(key) ? (*this)[key].Colour() : fallback;
}

// Both ends are allowed: IntIn(0, 2) takes 0, 1 and 2. With `hi` below `lo` no value passes.
int ContentNode::IntIn(int lo, int hi) const {
    int v = Int();
    if (v < lo || v > hi) Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// The comparison is exact, including case. The list of choices is put together only once nothing
// has matched.
std::string ContentNode::OneOf(const std::vector<std::string>& allowed) const {
    std::string v = String();
    for (const auto& a : allowed)
        if (a == v) return v;
    std::string list;
    for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
    Fail("unknown value \"" + v + "\" (expected one of " + list + ")");
}

// Looks for surplus members only; a missing one shows up when it is read by key. The error carries
// the path of the unknown member, not that of this object.
void ContentNode::OnlyKeys(const std::set<std::string>& known) const {
    if (!value->is_object()) Fail(std::string("expected an object, found ") + TypeName(*value));
    for (auto it = value->begin(); it != value->end(); ++it)
        if (!known.count(it.key())) {
            std::string childPath = path.empty() ? it.key() : path + "." + it.key();
            throw ContentError(*file, childPath, "unknown field");
        }
}

std::string ContentNode::Picture(const std::filesystem::path& root) const {
    const std::string text = String();
    const std::filesystem::path picture(text);
    if (text.empty() || picture.has_root_path()) Fail("a picture is a path inside the data folder");
    // Compares whole path parts, so "a..b.png" passes while "x/../y.png" is refused, even though
    // it would end up inside the folder.
    for (const auto& part : picture)
        if (part == "..") Fail("a picture may not lead out of the data folder");
    // The extension is compared with its case, so "face.PNG" is refused.
    if (picture.extension() != ".png") Fail("a picture is a .png file");
    std::error_code ec;
    // With the error_code overload a failed lookup returns false instead of throwing, and ends in
    // the same ContentError as an absent file.
    if (!std::filesystem::is_regular_file(root / picture, ec)) Fail("no such picture in the data folder");
    // The result is still relative to `root`; a caller has to join the two again to open the file.
    return text;
}

ContentFile ContentFile::Load(const std::filesystem::path& path, const std::string& displayName) {
    std::string name = displayName.empty() ? path.string() : displayName;
    std::ifstream in(path);
    if (!in) throw ContentError(name, "", "cannot read the file");
    std::stringstream ss;
    // The whole file goes into memory first, so Load and Parse share one parsing path and one set
    // of messages.
    ss << in.rdbuf();
    return Parse(ss.str(), name);
}

ContentFile ContentFile::Parse(const std::string& text, const std::string& displayName) {
    ContentFile f;
    // Held in a shared pointer, so nodes can carry the name without a copy of the text each.
    f.name = std::make_shared<const std::string>(displayName);
    auto json = std::make_shared<nlohmann::json>();
    snip::JsonTextError why;
    if (!snip::ParseJsonText(text, *json, &why))
        throw ContentError(displayName, "", "not valid JSON: " + why.what);
    f.json = std::move(json);
    return f;
}

// The empty path marks the top. The raw pointer does not keep the JSON alive, unlike the shared
// name.
ContentNode ContentFile::Root() const { return ContentNode(json.get(), name, ""); }

}  // namespace snipwell::content
