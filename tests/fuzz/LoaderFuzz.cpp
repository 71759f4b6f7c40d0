/*
 * Damages copies of baked content files and feeds them to the loaders, looking for input that
 * crashes one or leaves values such as non-finite positions. MakeLoaders pairs the seed files of
 * each kind with a function that loads and checks one input; Run picks a seed, passes it through
 * Mutate, calls that function and collects the faults it returns. One random generator drives both
 * the choice of file and the damage, so equal seeds over equal content give the same sequence of
 * inputs. The scene, template and atlas loaders share one Runtime, so what one input leaves there
 * can be met by the next.
 */
#include "tests/fuzz/LoaderFuzz.h"

#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "platform/Runtime.h"
#include "platform/assets/Archive.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/PictureCodec.h"
#include "platform/render/SpriteStore.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace loaderfuzz {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes files of up to `largest` bytes. A missing folder gives an empty list, which Run accepts.
// Directory order is unspecified and Run picks by index, so without the sort the same random seed
// could damage different files on another machine.
std::vector<Seed> Files(const fs::path& dir, const std::string& ext, const std::string& relativeTo, size_t largest) {
    std::vector<Seed> seeds;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ext && e.file_size() <= largest)
            seeds.push_back({fs::relative(e.path(), relativeTo).string(), ReadFile(e.path())});
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
    return seeds;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Objects a load left must sit at finite places: anything else reaches physics and drawing.
std::string CheckWorld(Runtime& rt) {
    for (GameObject* go : rt.world().AllObjects()) {
        // World values are checked as well as local ones, because finite local scales can still
        // overflow once multiplied down a chain of parents.
        Transform& t = go->transform();
        if (!Finite(t.localPosition()) || !Finite(t.localScale()) || !Finite(t.position()) || !Finite(t.lossyScale()))
            return "object " + t.Path() + " has a non-finite position or scale";
    }
    return "";
}

std::unique_ptr<Runtime> MakeRuntime(const std::string& contentDir) {
    RuntimeSettings s;
    s.contentDir = contentDir;
    auto rt = std::make_unique<Runtime>(s);
    rt->log().SetEnabled(false);
    return rt;
}

// A JSON value of every awkward kind.
json Awkward(std::mt19937_64& r) {
    // The extremes aim at narrowing: 1e308 is a valid double but becomes infinite as a float,
    // 1e-308 becomes zero, and 4294967296 is one more than an unsigned 32-bit integer holds. Case
    // 15 falls to the default.
    switch (r() % 16) {
        case 0: return 1e308;
        case 1: return -1e308;
        case 2: return 0;
        case 3: return -1;
        case 4: return static_cast<uint64_t>(-1);
        case 5: return INT64_MIN;
        case 6: return 1e-308;
        case 7: return "";
        case 8: return std::string(1000, 'x');
        case 9: return json::array();
        case 10: return json::array({1, 2});
        case 11: return json::object();
        case 12: return nullptr;
        case 13: return true;
        case 14: return json::array({1e308, -1e308, 3});
        default: return 4294967296.0;
    }
}

// Every node of a document, for picking one.
void Nodes(json& j, std::vector<json*>& out) {
    // The root is always pushed, so the list is never empty. The pointers hold only until the
    // document is next edited.
    out.push_back(&j);
    if (j.is_structured())
        for (auto& v : j) Nodes(v, out);
}

std::string MutateJson(const std::string& text, std::mt19937_64& r) {
    // Parsing without exceptions marks bad text as discarded; such a seed is handed back
    // undamaged.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return text;
    int edits = 1 + static_cast<int>(r() % 3);
    for (int e = 0; e < edits; ++e) {
        // Collected afresh for each edit, since the previous one may have freed or moved the nodes
        // the old pointers led to.
        std::vector<json*> nodes;
        Nodes(doc, nodes);
        json& n = *nodes[r() % nodes.size()];
        switch (r() % 6) {
            case 0:
            case 1: n = Awkward(r); break;  // a value of another type
            case 2:  // a key dropped
                // When the picked node does not fit the edit, nothing happens, so a document can
                // get fewer changes than `edits`.
                if (n.is_object() && !n.empty()) {
                    auto it = n.begin();
                    std::advance(it, static_cast<long>(r() % n.size()));
                    n.erase(it);
                }
                break;
            case 3:  // an element dropped or doubled
                if (n.is_array() && !n.empty()) {
                    // With i = 1, [a, b, c] becomes [a, c] or [a, b, c, b].
                    size_t i = r() % n.size();
                    if (r() % 2) n.erase(i);
                    else n.push_back(n[i]);
                }
                break;
            case 4:  // another node's copy in its place (a name where a list was, ...)
                // The explicit copy matters because the source may contain n or lie inside it.
                // Picking an ancestor nests a copy of it within itself, so the document can grow a
                // lot.
                n = json(*nodes[r() % nodes.size()]);
                break;
            default:  // a number nudged to its neighbours or an extreme
                // A 2 becomes 2e30 or -2.
                if (n.is_number()) n = r() % 2 ? n.get<double>() * 1e30 : -n.get<double>();
                else n = Awkward(r);
                break;
        }
    }
    // JSON has no infinity, so a number that overflowed above is written as null.
    return doc.dump();
}

std::string MutateBytes(std::string b, std::mt19937_64& r) {
    // The position is drawn modulo the length, so there must be at least one byte. The loop tests
    // for empty again because an erase or a cut at 0 can remove everything.
    if (b.empty()) b = "x";
    int edits = 1 + static_cast<int>(r() % 8);
    for (int e = 0; e < edits && !b.empty(); ++e) {
        size_t at = r() % b.size();
        switch (r() % 7) {
            case 0: b[at] = static_cast<char>(b[at] ^ (1 << (r() % 8))); break;
            case 1: b[at] = static_cast<char>(r()); break;
            case 2: b[at] = static_cast<char>(std::array<uint8_t, 4>{0, 0xff, 0x7f, 0x80}[r() % 4]); break;
            // The length is clamped at the end: erasing 64 bytes from position 90 of 100 removes
            // 10.
            case 3: b.erase(at, 1 + r() % 64); break;
            // substr makes its own copy first, so inserting into the same string does not disturb
            // the source.
            case 4: b.insert(at, b.substr(r() % b.size(), 1 + r() % 64)); break;
            case 5: b.resize(at); break;  // cut short
            default:  // a 32-bit field set to an extreme
                // Each byte is drawn separately as 0xff or 0x7f, and the field is shorter when it
                // starts within the last three bytes.
                for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<char>(r() % 2 ? 0xff : 0x7f);
                break;
        }
    }
    return b;
}

}  // namespace

// Seven in ten JSON inputs get value edits, which still parse and so reach the code behind the
// parser. The rest get raw byte damage, which mostly tests the parser itself.
std::string Mutate(const std::string& bytes, bool isJson, std::mt19937_64& random) {
    if (isJson && random() % 10 < 7) return MutateJson(bytes, random);
    return MutateBytes(bytes, random);
}

// Seeds are read into memory once, here. The run functions hold shared pointers to what they use,
// so the runtime lives as long as any loader that needs it.
std::vector<Loader> MakeLoaders(const std::string& contentDir) {
    fs::path content(contentDir);
    std::vector<Loader> loaders;

    // Scenes and templates load into one runtime over the baked content; a scene load clears
    // the previous one, and templates are instanced into a scene cleared every so often.
    std::shared_ptr<Runtime> rt = MakeRuntime(contentDir);
    {
        Loader l{"scene", true, Files(content / "Scenes", ".json", contentDir, 1 << 20), nullptr};
        l.run = [rt](const std::string& bytes, const std::string& label) {
            rt->MakeCurrent();
            rt->loader().LoadSceneText(bytes, label, "fuzz");
            // Checked before the frame, so a fault describes what the load itself left. The frame
            // then puts the loaded objects through one update, where a crash would also show.
            std::string fault = CheckWorld(*rt);
            rt->Frame(1.0 / 60);
            return fault;
        };
        loaders.push_back(std::move(l));
    }
    {
        Loader l{"template", true, Files(content / "Resources/Prefabs", ".json", contentDir, 1 << 20), nullptr};
        // This template lies outside the Prefabs folder, so the search above does not find it.
        l.seeds.push_back({"Resources/App.json", ReadFile(content / "Resources/App.json")});
        // Shared, not captured by value: the lambda could not change its own copy, and copies of
        // the function must count together.
        auto count = std::make_shared<int>(0);
        l.run = [rt, count](const std::string& bytes, const std::string& label) {
            rt->MakeCurrent();
            // Clears on runs 0, 32, 64 and so on, so at most 32 inputs' instances pile up.
            // CheckWorld walks them all each time, not just the newest.
            if ((*count)++ % 32 == 0) rt->loader().LoadSceneText(R"({"objects": []})", "empty", "fuzz");
            auto t = rt->loader().ParseTemplate(bytes, label, "fuzz");
            if (t) rt->Instantiate(*t);
            return CheckWorld(*rt);
        };
        loaders.push_back(std::move(l));
    }
    {
        // The damaged page is written beside links to the baked pictures, as the store reads it.
        Loader l{"atlas", true, Files(content / "Atlases", ".json", contentDir, 1 << 20), nullptr};
        // The process id keeps parallel runs out of each other's folder. The deleter removes the
        // folder when the last holder of the pointer goes, and uses an error code so that it
        // cannot throw there.
        std::shared_ptr<fs::path> dir(new fs::path(fs::temp_directory_path() / ("toyclaw-fuzz-atlas-" + std::to_string(::getpid()))),
                                      [](fs::path* p) {
                                          std::error_code ec;
                                          fs::remove_all(*p, ec);
                                          delete p;
                                      });
        fs::create_directories(*dir);
        std::error_code ec;
        // The target is made absolute because a relative link is resolved from the folder it lies
        // in, not from the working directory.
        for (auto& e : fs::directory_iterator(content / "Atlases", ec))
            if (e.path().extension() == ".png") fs::create_symlink(fs::absolute(e.path()), *dir / e.path().filename(), ec);
        l.run = [rt, dir](const std::string& bytes, const std::string& label) {
            Runtime& r = *rt;
            r.MakeCurrent();
            fs::path file = *dir / fs::path(label).filename();
            // The temporary stream closes at the end of this statement, so the whole page is on
            // disk before LoadAtlas opens it.
            std::ofstream(file, std::ios::binary) << bytes;
            SpriteStore& sprites = r.Module<SpriteStore>();
            // Drops the previous input's sprites, so the names checked below come from this page.
            sprites.Clear();
            sprites.LoadAtlas(file.string());
            for (auto& name : sprites.AllNames()) {
                const Sprite* s = sprites.TryFind(name);
                if (!Finite(s->size) || !Finite(s->pivot) || !Finite(s->uvMin) || !Finite(s->uvMax))
                    return "sprite " + name + " has a non-finite size, pivot or place";
            }
            return std::string();
        };
        loaders.push_back(std::move(l));
    }
    {
        Loader l{"skeleton", true, Files(content / "Resources/Animations", ".json", contentDir, 1 << 20), nullptr};
        l.run = [](const std::string& bytes, const std::string& label) {
            std::string error;
            auto data = SkeletonData::Parse(bytes, label, error);
            // A refusal is a sound result, not a fault.
            if (!data) return std::string();
            // An accepted skeleton must pose to finite places in each of its animations.
            std::shared_ptr<const SkeletonData> shared = data;
            for (auto& anim : data->animations) {
                // A fresh skeleton and state for each animation, so that a bad pose is blamed on
                // the animation that made it.
                Skeleton skeleton(shared);
                AnimationState state(shared);
                state.SetAnimation(0, anim.name, true);
                // The last step is longer than the animation, so the loop has to wrap. A duration
                // of zero gives steps of 0, 0 and 0.1.
                for (float t : {0.0f, anim.duration * 0.5f, anim.duration + 0.1f}) {
                    state.Update(t);
                    state.Apply(skeleton);
                    skeleton.UpdateWorldTransform();
                }
                for (auto& b : skeleton.bones())
                    if (!std::isfinite(b.worldX) || !std::isfinite(b.worldY) || !std::isfinite(b.a))
                        return "animation " + anim.name + " poses a bone at a non-finite place";
            }
            return std::string();
        };
        loaders.push_back(std::move(l));
    }
    {
        // Short clips keep each decode quick.
        Loader l{"clip", false, Files(content / "Resources/Audios", ".ogg", contentDir, 24 << 10), nullptr};
        l.run = [](const std::string& bytes, const std::string& label) {
            auto clip = AudioClip::FromOgg(label, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
            // Seeds are at most 24 KiB and byte damage adds at most 8 x 64 = 512 bytes, so such a
            // length points to a damaged value taken at its word.
            if (clip && clip->length() > 600.f) return std::string("a clip of more than 10 minutes was accepted");
            return std::string();
        };
        loaders.push_back(std::move(l));
    }
    {
        Loader l{"archive", false, Files(content / "StreamingAssets", ".zip", contentDir, 64 << 10), nullptr};
        l.run = [](const std::string& bytes, const std::string& label) {
            std::string error;
            auto a = Archive::FromBytes(bytes, label, error);
            if (a)
                for (auto& e : a->entries()) a->Read(e);
            return std::string();
        };
        loaders.push_back(std::move(l));
    }
    {
        // Small atlas pictures keep each decode quick; bands are decoded on two threads at once.
        Loader l{"picture", false, Files(content / "Atlases", PictureCodec::kExtension, contentDir, 64 << 10), nullptr};
        l.run = [](const std::string& bytes, const std::string&) {
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            int w = 0, h = 0;
            if (!PictureCodec::ReadSize(data, bytes.size(), w, h)) return std::string();
            // The limit is 16,777,216 pixels, such as 4096 x 4096, which needs a 64 MiB buffer at
            // four bytes each. Widening before the multiplication keeps a huge damaged size from
            // overflowing int.
            if (static_cast<size_t>(w) * h > (size_t{1} << 24)) return std::string();  // a damaged size: too big to try
            std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
            PictureCodec::Decode(data, bytes.size(), px.data(), static_cast<size_t>(w) * 4, 2);
            return std::string();
        };
        loaders.push_back(std::move(l));
    }
    return loaders;
}

Tally Run(Loader& loader, uint64_t seed, uint64_t executions, double seconds, const std::string& current) {
    Tally tally;
    std::mt19937_64 random(seed);
    auto start = std::chrono::steady_clock::now();
    // Without seeds the modulo below would divide by zero.
    if (loader.seeds.empty()) return tally;
    // With `executions` and `seconds` both 0 the loop has no end. Time is checked only between
    // runs, so a slow one can overshoot the limit.
    while (executions == 0 || tally.executions < executions) {
        if (seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) break;
        const Seed& s = loader.seeds[random() % loader.seeds.size()];
        std::string input = Mutate(s.bytes, loader.json, random);
        // The stream is closed before the loader starts, so after a crash the file holds the
        // complete input.
        if (!current.empty()) std::ofstream(current, std::ios::binary | std::ios::trunc) << input;
        std::string fault = loader.run(input, s.name);
        ++tally.executions;
        // Names the baked file, not the damaged bytes; running again with the same seed and
        // content recreates those.
        if (!fault.empty()) tally.faults.push_back(s.name + ": " + fault);
    }
    return tally;
}

}  // namespace loaderfuzz
