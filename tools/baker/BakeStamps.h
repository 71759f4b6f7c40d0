#pragma once
// What each bake step last read and wrote, so unchanged steps are skipped.
#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>
#include <vector>

class BakeStamps {
public:
    static constexpr const char* kFileName = ".bake-stamps.json";

    // A fingerprint of input files: size and modification time of each, in order.
    static nlohmann::json Signature(const std::filesystem::path& root, const std::vector<std::string>& inputs);

    void Load(const std::filesystem::path& outDir, const std::string& tool);
    void Save(const std::filesystem::path& outDir) const;

    // True if the step ran before on the same inputs and all its outputs are still there.
    bool UpToDate(const std::string& step, const nlohmann::json& signature, const std::filesystem::path& outDir) const;
    void Record(const std::string& step, nlohmann::json signature, std::vector<std::string> outputs, nlohmann::json manifest);
    void Forget(const std::string& step) { steps_.erase(step); }

    const nlohmann::json& Steps() const { return steps_; }

private:
    std::string tool_;
    nlohmann::json steps_ = nlohmann::json::object();
};
