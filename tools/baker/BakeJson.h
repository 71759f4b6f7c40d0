#pragma once
// Reading content JSON with errors that point at the offending field.
#include <nlohmann/json.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/baker/BakeError.h"

class BakeJson {
public:
    // Parses text; a syntax error becomes BakeError(file, "LINE:COLUMN", what).
    static nlohmann::json Parse(const std::string& text, const std::string& file);
    static nlohmann::json Load(const std::filesystem::path& path, const std::string& file);
    static std::string ReadText(const std::filesystem::path& path, const std::string& file);

    // A cursor on one value of a document: knows its file and JSON pointer for error messages.
    BakeJson(const nlohmann::json& value, std::string file, std::string pointer = "")
        : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

    const nlohmann::json& Value() const { return *value_; }
    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }

    bool Has(const std::string& key) const;
    BakeJson At(const std::string& key) const;   // fails if missing
    BakeJson At(size_t index) const;
    BakeJson Object() const;                     // fails unless this is an object
    BakeJson Array() const;                      // fails unless this is an array
    size_t Size() const { return value_->size(); }

    // Typed fields with defaults and ranges; the error names the field's pointer.
    double Number(const std::string& key, std::optional<double> fallback, double lo, double hi) const;
    double AsNumber(double lo, double hi) const;
    std::string String(const std::string& key, std::optional<std::string> fallback) const;
    std::string AsString() const;
    bool Bool(const std::string& key, bool fallback) const;
    // Fails on any key not in the allowed list, so a typo is not silently ignored.
    void OnlyKeys(std::initializer_list<const char*> allowed) const;

    [[noreturn]] void Fail(const std::string& problem) const;
    [[noreturn]] void FailAt(const std::string& key, const std::string& problem) const;
    std::string Child(const std::string& key) const;

private:
    const nlohmann::json* value_;
    std::string file_, pointer_;
};
