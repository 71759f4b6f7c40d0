/*
 * Keeps one JSON record per bake step, holding the signature of its inputs, its outputs and its
 * part of the manifest. Load fills the records and sets the tool name that Save writes back, so it
 * runs first; in between, callers ask UpToDate and then Record or Forget steps.
 */
#include "tools/baker/BakeStamps.h"

#include <fstream>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

json BakeStamps::Signature(const fs::path& root, const std::vector<std::string>& inputs) {
    json sig = json::object();
    for (const std::string& in : inputs) {
        std::error_code ec;
        auto size = fs::file_size(root / in, ec);
        // A missing input gets a marker instead of an error, so the signature changes as soon as
        // the file appears.
        if (ec) { sig[in] = "missing"; continue; }
        auto time = fs::last_write_time(root / in, ec).time_since_epoch().count();
        sig[in] = std::to_string(size) + ":" + std::to_string(time);
    }
    return sig;
}

void BakeStamps::Load(const fs::path& outDir, const std::string& tool) {
    tool_ = tool;
    steps_ = json::object();
    std::ifstream in(outDir / kFileName);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    // A stamp file from another baker build, or a damaged one, means: bake everything again.
    if (doc.is_discarded() || !doc.is_object() || doc.value("tool", "") != tool || !doc["steps"].is_object()) return;
    steps_ = doc["steps"];
}

void BakeStamps::Save(const fs::path& outDir) const {
    fs::create_directories(outDir);
    // Written aside and renamed once the inner block has closed the stream, so an interrupted
    // write leaves the old stamps in place.
    fs::path tmp = outDir / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(tmp);
        out << json{{"tool", tool_}, {"steps", steps_}}.dump(1) << "\n";
    }
    fs::rename(tmp, outDir / kFileName);
}

bool BakeStamps::UpToDate(const std::string& step, const json& signature, const fs::path& outDir) const {
    auto it = steps_.find(step);
    // Whole signatures are compared, so an added or removed input counts as a change too.
    if (it == steps_.end() || (*it)["inputs"] != signature) return false;
    for (const auto& out : (*it)["outputs"])
        if (!fs::exists(outDir / out.get<std::string>())) return false;
    return true;
}

void BakeStamps::Record(const std::string& step, json signature, std::vector<std::string> outputs, json manifest) {
    steps_[step] = {{"inputs", std::move(signature)}, {"outputs", std::move(outputs)}, {"manifest", std::move(manifest)}};
}
