/*
 * Parses JSON text and walks it with cursors that carry a file name and a JSON pointer, so a bad
 * value is reported as a BakeError naming its place. At steps to a child and extends the pointer;
 * the keyed readers ask Has whether to use the default, then go through At to check the value. A
 * cursor holds a bare pointer to its value, so the document must outlive the cursors on it.
 */
#include "tools/baker/BakeJson.h"

#include <cmath>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {
// A JSON pointer uses "/" as separator and "~" as escape, so a key holding either must be encoded:
// "a/b~c" becomes "a~1b~0c". One pass over the input keeps an added "~" from being escaped again.
std::string EscapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string TypeName(const json& v) { return v.type_name(); }

// Stream formatting keeps range messages short: 0.05 prints as "0.05", where std::to_string would
// give "0.050000".
std::string NumberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

json BakeJson::Parse(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann reports a byte offset; authors want line and column.
        size_t line = 1, column = 1;
        // e.byte counts from 1 and names the last byte read, so the loop covers the bytes before
        // it. For "{", a newline, two spaces and a stray x, byte is 5, four bytes are walked and
        // the result is 2:3. Columns count bytes, so a multi-byte UTF-8 character advances them by
        // more than one.
        size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
        }
        std::string what = e.what();
        // Drop nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        throw BakeError(file, std::to_string(line) + ":" + std::to_string(column), what);
    }
}

std::string BakeJson::ReadText(const std::filesystem::path& path, const std::string& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BakeError(file, "", "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

json BakeJson::Load(const std::filesystem::path& path, const std::string& file) {
    return Parse(ReadText(path, file), file);
}

std::string BakeJson::Child(const std::string& key) const { return pointer_ + "/" + EscapePointerToken(key); }

void BakeJson::Fail(const std::string& problem) const { throw BakeError(file_, pointer_, problem); }
void BakeJson::FailAt(const std::string& key, const std::string& problem) const {
    throw BakeError(file_, Child(key), problem);
}

// False for a non-object too, so the typed readers then use their default. A field set to null
// counts as present and fails the type check instead.
bool BakeJson::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

BakeJson BakeJson::At(const std::string& key) const {
    if (!value_->is_object()) Fail("must be an object, not " + TypeName(*value_));
    auto it = value_->find(key);
    if (it == value_->end()) FailAt(key, "is missing");
    return BakeJson(*it, file_, Child(key));
}

BakeJson BakeJson::At(size_t index) const {
    if (!value_->is_array() || index >= value_->size()) Fail("has no element " + std::to_string(index));
    return BakeJson((*value_)[index], file_, pointer_ + "/" + std::to_string(index));
}

BakeJson BakeJson::Object() const {
    if (!value_->is_object()) Fail("must be an object, not " + TypeName(*value_));
    return *this;
}

BakeJson BakeJson::Array() const {
    if (!value_->is_array()) Fail("must be an array, not " + TypeName(*value_));
    return *this;
}

double BakeJson::AsNumber(double lo, double hi) const {
    if (!value_->is_number()) Fail("must be a number, not " + TypeName(*value_));
    double v = value_->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
        Fail("must be between " + NumberText(lo) + " and " + NumberText(hi) + ", not " + NumberText(v));
    return v;
}

double BakeJson::Number(const std::string& key, std::optional<double> fallback, double lo, double hi) const {
    if (!Has(key)) {
        // With no fallback, Has was false, so At must throw, either for the missing key or because
        // this is no object. The dereference below therefore never sees an empty optional.
        if (!fallback) At(key);  // reports the missing field
        return *fallback;
    }
    return At(key).AsNumber(lo, hi);
}

std::string BakeJson::AsString() const {
    if (!value_->is_string()) Fail("must be a string, not " + TypeName(*value_));
    return value_->get<std::string>();
}

std::string BakeJson::String(const std::string& key, std::optional<std::string> fallback) const {
    if (!Has(key)) {
        if (!fallback) At(key);
        return *fallback;
    }
    return At(key).AsString();
}

bool BakeJson::Bool(const std::string& key, bool fallback) const {
    if (!Has(key)) return fallback;
    BakeJson v = At(key);
    if (!v.Value().is_boolean()) v.Fail("must be true or false, not " + TypeName(v.Value()));
    return v.Value().get<bool>();
}

void BakeJson::OnlyKeys(std::initializer_list<const char*> allowed) const {
    // Must come first: key() is only valid on iterators of an object.
    Object();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) FailAt(it.key(), "is not a known field");
    }
}
