/*
 * Keeps integers and strings in one ordered map of variants, where a missing key and a key of the
 * other kind both read as the default.
 */
#include "platform/prefs/MemoryPrefsStore.h"

bool MemoryPrefsStore::HasKey(const std::string& key) const {
    return values.find(key) != values.end();
}

int MemoryPrefsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // get_if gives null for the other kind where std::get would throw; a stored string "5" is not
    // converted to 5.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPrefsStore::SetInt(const std::string& key, int value) {
    // Replaces the kind along with the value, so GetString on this key gives its default
    // afterwards.
    values.insert_or_assign(key, value);
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
    values.insert_or_assign(key, value);
}

void MemoryPrefsStore::DeleteKey(const std::string& key) {
    values.erase(key);
}

void MemoryPrefsStore::DeleteAll() {
    values.clear();
}

std::vector<std::string> MemoryPrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
}
