#pragma once
// The game's key-value save store: coins, owned toys, flags. Integers and strings live side by
// side; a key holds one kind at a time and reading it as the other kind gives the default.
#include <functional>
#include <string>
#include <vector>

class PrefsStore {
public:
    virtual ~PrefsStore();

    virtual bool HasKey(const std::string& key) const = 0;
    // A key holding a string (or anything that is not an int) reads as defaultValue.
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    // A key holding an integer reads as defaultValue.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every key, in byte order.
    virtual std::vector<std::string> Keys() const = 0;

    // Runs the writes of `writes` as one: a restart finds all of them or none. A batch inside
    // a batch is part of the outer one.
    virtual void Batch(const std::function<void()>& writes);
    // True when the store was meant to keep the game's values on disk and cannot: they last
    // only until the game closes.
    virtual bool LosesProgress() const { return false; }
};

// Receives one line per problem, so the store does not depend on the log.
using PrefsErrorSink = std::function<void(const std::string& message)>;
