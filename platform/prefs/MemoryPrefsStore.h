#pragma once
// A save store that lives only as long as the object: for tests and for code that wants a
// store without a file.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsStore.h"

class MemoryPrefsStore : public PrefsStore {
public:
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

private:
    // std::map orders keys the way the SQLite store's ORDER BY does (bytewise).
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
};
