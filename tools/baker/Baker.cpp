/*
 * Turns a content folder into the files the game loads, redoing only what changed. Plan scans the
 * sources and queues a Step for each thing to bake, without writing anything, and checks names for
 * clashes on the way. Bake then compares each step's input signature with the stamps, deletes
 * outputs that are stale or whose step is gone, and runs the remaining steps on a small thread
 * pool. Each step fills its own StepOutput, and the calling thread alone turns those into stamps,
 * log lines and errors. The manifest is merged from the stamps at the end and written only when
 * nothing failed.
 */
#include "tools/baker/Baker.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/render/PictureCodec.h"
#include "tools/baker/BakeArchive.h"
#include "tools/baker/BakeAtlas.h"
#include "tools/baker/BakeFamily.h"
#include "tools/baker/BakeJson.h"
#include "tools/baker/BakeOgg.h"
#include "tools/baker/BakeSound.h"
#include "tools/baker/BakeStamps.h"
#include "tools/baker/BakeSynth.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// What one step leaves behind, filled by a single worker. Files are listed as the step goes along,
// so that those of a step which fails half way can be removed, and manifest holds only this step's
// share, merged with the others later.
struct StepOutput {
    std::vector<std::string> files;
    json manifest = json::object();
    std::string summary;
};

// A unit of work that can be skipped or redone alone. The key ties it to its stamp from the last
// bake, so a changed key looks like one step gone and another new. It needs at least one input, as
// an unexpected exception is reported against the first.
struct Step {
    std::string key;                  // "clip:button"
    std::vector<std::string> inputs;  // relative to the content folder
    std::function<void(StepOutput&)> run;
};

std::string Slash(const fs::path& p) { return p.generic_string(); }

struct Context {
    fs::path src, out;

    void Write(StepOutput& o, const std::string& rel, const std::string& bytes) const {
        fs::path p = out / rel;
        fs::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw BakeError(rel, "", "cannot be written to " + out.string());
        o.files.push_back(rel);
    }

    // Puts one entry in one zip and notes in the manifest what the zip holds. For a scene named
    // Menu the file is StreamingAssets/Menu.zip with the entry Menu.json.
    void Archive(StepOutput& o, const std::string& archive, const std::string& holds, const std::string& asset,
                 const std::string& entry, const std::string& bytes) const {
        std::string rel = "StreamingAssets/" + archive + ".zip";
        std::string err = BakeArchive::Write(out / rel, {{entry, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        if (!err.empty()) throw BakeError(rel, "", err);
        o.files.push_back(rel);
        o.manifest["archives"][archive] = {{"file", rel}, {"holds", holds}, {"asset", asset}, {"entries", {entry}}};
    }
};

// Files below dir with the extension, as paths relative to dir, sorted.
std::vector<std::string> List(const fs::path& dir, const std::string& ext, bool recursive) {
    std::vector<std::string> files;
    std::error_code ec;
    // A content folder may lack any of the subfolders asked for here; that just gives no files.
    if (!fs::is_directory(dir, ec)) return files;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ext && e.path().filename().string()[0] != '.')
            files.push_back(Slash(fs::relative(e.path(), dir)));
    };
    if (recursive) for (const auto& e : fs::recursive_directory_iterator(dir)) add(e);
    else for (const auto& e : fs::directory_iterator(dir)) add(e);
    // Directory order is unspecified, so sorting keeps the step order, and the choice of which
    // duplicate is blamed, the same from one bake to the next.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Stem(const std::string& rel) {  // "Lock/NumLockView.json" -> "Lock/NumLockView"
    return rel.substr(0, rel.size() - fs::path(rel).extension().string().size());
}

// A JSON document the game reads as an object (scene, template, skeleton, text table).
std::string ReadObject(const Context& c, const std::string& file) {
    // The text is parsed only as a check and returned as read, so the output keeps the source's
    // own formatting and key order.
    std::string text = BakeJson::ReadText(c.src / file, file);
    json doc = BakeJson::Parse(text, file);
    if (!doc.is_object()) throw BakeError(file, "", "must be a JSON object, not " + std::string(doc.type_name()));
    return text;
}

uint32_t Hash(const std::string& s) {  // FNV-1a: a stable OGG serial per clip
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

std::string Seconds(double s) {
    std::ostringstream o;
    o.precision(3);
    o << std::fixed << s << " s";
    return o.str();
}

std::string TemplateFile(const std::string& name) {
    // The application root's template sits at the resource root; every other under Prefabs/.
    return name == "App" ? "Resources/App.json" : "Resources/Prefabs/" + name + ".json";
}

// Builds the list of steps. The steps' functions keep this and pointers into families_, so the
// plan must stay where it is, and families_ unchanged, until the last step has run. Clashes and
// bad family recipes go to the caller's error list instead of stopping the scan, so one bake
// reports them together.
class Plan {
public:
    Plan(const Context& c, std::vector<std::string>& errors) : c_(c), errors_(errors) {}

    std::vector<Step> steps;

    // Families go first: their members claim template and skeleton names before the hand-written
    // files do, and Atlases needs the svg families they leave in families_.
    void Build() {
        Families();
        Scenes();
        Templates();
        Copies("skeletons", "skeleton", "Resources/Animations/", skeletonNames_);
        std::map<std::string, std::string> unused;
        Copies("jsons", "json", "Resources/Jsons/", unused);
        Copies("texts", "text", "Texts/", unused);
        Sounds();
        Atlases();
    }

private:
    const Context& c_;
    std::vector<std::string>& errors_;
    std::vector<BakeFamilyRecipe> families_;
    std::map<std::string, std::string> templateNames_, skeletonNames_, spriteNames_;  // name -> file
    std::map<std::string, std::string> archiveNames_;  // archive -> who asks for it

    void Fail(const std::string& msg) { errors_.push_back(msg); }

    // Names must be unique: the game finds things by name alone.
    bool Claim(std::map<std::string, std::string>& names, const std::string& what, const std::string& name,
               const std::string& file) {
        auto [it, fresh] = names.emplace(name, file);
        if (!fresh) Fail(file + ": /: " + what + " \"" + name + "\" is also made by " + it->second);
        return fresh;
    }

    void Families() {
        // All recipes are expanded before any step is made, because the steps hold pointers that a
        // growing vector would invalidate.
        for (const std::string& rel : List(c_.src / "families", ".json", false)) {
            try {
                families_.push_back(BakeFamily::Expand(c_.src, "families/" + rel));
            } catch (const BakeError& e) {
                Fail(e.what());
            }
        }
        for (const BakeFamilyRecipe& f : families_) {
            if (f.kind == BakeFamilyKind::Svg) continue;  // these join their atlas
            bool templ = f.kind == BakeFamilyKind::Template;
            std::string file = f.inputs.front();
            bool ok = true;
            // Claim stands before ok so that it runs for every member; the other way round, the
            // first clash would hide the rest.
            for (const BakeFamilyMember& m : f.members)
                ok = Claim(templ ? templateNames_ : skeletonNames_, templ ? "template" : "skeleton", m.name,
                           file + " (member " + m.name + ")") && ok;
            if (!ok) continue;
            if (templ)
                for (const BakeFamilyMember& m : f.members) AskArchive(BakeArchive::ArchiveName(m.name), "template " + m.name);
            const BakeFamilyRecipe* fam = &f;
            steps.push_back({"family:" + f.name, f.inputs, [this, fam, templ](StepOutput& o) {
                for (const BakeFamilyMember& m : fam->members) {
                    std::string text = m.value.dump(1) + "\n";
                    if (templ) {
                        std::string rel = TemplateFile(m.name);
                        c_.Write(o, rel, text);
                        std::string archive = BakeArchive::ArchiveName(m.name);
                        c_.Archive(o, archive, "template", m.name, m.name + ".json", text);
                        o.manifest["templates"][m.name] = {{"file", rel}, {"archive", archive}, {"family", fam->name}};
                    } else {
                        std::string rel = "Resources/Animations/" + m.name + ".json";
                        c_.Write(o, rel, text);
                        o.manifest["skeletons"][m.name] = {{"file", rel}, {"family", fam->name}};
                    }
                }
                json names = json::array();
                for (const BakeFamilyMember& m : fam->members) names.push_back(m.name);
                o.manifest["families"][fam->name] = {{"kind", BakeFamily::KindName(fam->kind)}, {"members", names}};
                o.summary = "family " + fam->name + " (" + std::to_string(fam->members.size()) + " " +
                            BakeFamily::KindName(fam->kind) + "s)";
            }});
        }
    }

    // Zip names are shared by scenes, templates and clips, so a scene and a clip can want the same
    // file even though their names are otherwise kept apart.
    void AskArchive(const std::string& archive, const std::string& who) {
        auto [it, fresh] = archiveNames_.emplace(archive, who);
        if (!fresh) Fail("StreamingAssets/" + archive + ".zip: /: is wanted by both " + it->second + " and " + who);
    }

    void Scenes() {
        for (const std::string& rel : List(c_.src / "scenes", ".json", true)) {
            // A file in a subfolder keeps it in its name: scenes/Menu/Main.json becomes scene
            // Menu/Main, written to Scenes/Menu/Main.json and StreamingAssets/Menu/Main.zip.
            std::string name = Stem(rel), file = "scenes/" + rel;
            AskArchive(name, "scene " + name);  // scenes are fetched by their plain name
            steps.push_back({"scene:" + name, {file}, [this, name, file](StepOutput& o) {
                std::string text = ReadObject(c_, file);
                std::string out = "Scenes/" + name + ".json";
                c_.Write(o, out, text);
                c_.Archive(o, name, "scene", name, name + ".json", text);
                o.manifest["scenes"][name] = {{"file", out}, {"archive", name}};
                o.summary = "scene " + name;
            }});
        }
    }

    void Templates() {
        for (const std::string& rel : List(c_.src / "templates", ".json", true)) {
            std::string name = Stem(rel), file = "templates/" + rel;
            // A name that a family member already took is reported and gets no step here, so the
            // two do not write the same file.
            if (!Claim(templateNames_, "template", name, file)) continue;
            std::string archive = BakeArchive::ArchiveName(name);
            AskArchive(archive, "template " + name);
            steps.push_back({"template:" + name, {file}, [this, name, file, archive](StepOutput& o) {
                std::string text = ReadObject(c_, file);
                std::string out = TemplateFile(name);
                c_.Write(o, out, text);
                c_.Archive(o, archive, "template", name, name + ".json", text);
                // The game loads the root's template as "/App": from the resource root, not Prefabs/.
                o.manifest["templates"][name == "App" ? "/App" : name] = {{"file", out}, {"archive", archive}};
                o.summary = "template " + name;
            }});
        }
    }

    // Covers the kinds that are copied without an archive. The kind's name also makes the step key
    // and, with an s, the manifest section: skeleton gives skeleton:NAME and skeletons.
    void Copies(const std::string& folder, const std::string& what, const std::string& outDir,
                std::map<std::string, std::string>& names) {
        for (const std::string& rel : List(c_.src / folder, ".json", true)) {
            std::string name = Stem(rel), file = folder + "/" + rel;
            if (!Claim(names, what, name, file)) continue;
            steps.push_back({what + ":" + name, {file}, [this, name, file, what, outDir](StepOutput& o) {
                // A json document may be any JSON value, such as an array; the other kinds must be
                // objects. Either way the text is parsed only to check it.
                std::string text = what == "json" ? BakeJson::ReadText(c_.src / file, file) : ReadObject(c_, file);
                if (what == "json") BakeJson::Parse(text, file);
                std::string out = outDir + name + ".json";
                c_.Write(o, out, text);
                o.manifest[what + "s"][name] = {{"file", out}};
                o.summary = what + " " + name;
            }});
        }
    }

    void Sounds() {
        for (const std::string& rel : List(c_.src / "sounds", ".json", true)) {
            std::string name = Stem(rel), file = "sounds/" + rel;
            std::string archive = BakeArchive::ArchiveName(name);
            AskArchive(archive, "clip " + name);
            steps.push_back({"clip:" + name, {file}, [this, name, file, archive](StepOutput& o) {
                // The recipe is read inside the step, so a bad one fails that clip alone and an
                // unchanged one is not even opened.
                BakeSoundRecipe recipe = BakeSound::Parse(BakeJson::Load(c_.src / file, file), file);
                BakePcm pcm = BakeSynth::Render(recipe);
                double peak = 0;
                std::vector<uint8_t> ogg = BakeOgg::EncodeAtPeak(pcm, Hash(name), &peak);
                if (ogg.empty()) throw BakeError(file, "", "cannot be encoded as OGG Vorbis");
                std::string bytes(ogg.begin(), ogg.end());
                std::string out = "Resources/Audios/" + name + ".ogg";
                c_.Write(o, out, bytes);
                c_.Archive(o, archive, "clip", name, name + ".ogg", bytes);
                double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
                o.manifest["clips"][name] = {{"file", out}, {"archive", archive}, {"seconds", seconds},
                                             {"frames", pcm.Frames()}, {"channels", pcm.channels},
                                             {"loop", recipe.loop}};
                o.summary = "clip " + name + " (" + Seconds(seconds) + (pcm.channels == 2 ? ", stereo" : "") +
                            (recipe.loop ? ", loop" : "") + ")";
            }});
        }
    }

    struct ArtFamily {
        std::vector<std::string> svgFiles;            // relative to the content folder
        std::string settings;                          // sprites.json, if any
        std::vector<const BakeFamilyRecipe*> makers;   // svg families feeding this atlas
    };

    // Gathers each atlas from two sources before making steps, since a family may feed an atlas
    // that has no folder under art, or add to one that has. Sprite names are claimed across all
    // atlases, because the manifest lists a sprite by name alone.
    void Atlases() {
        std::map<std::string, ArtFamily> art;
        std::error_code ec;
        if (fs::is_directory(c_.src / "art", ec)) {
            for (const auto& e : fs::directory_iterator(c_.src / "art")) {
                if (!e.is_directory()) continue;
                std::string fam = e.path().filename().string();
                ArtFamily& a = art[fam];
                for (const std::string& svg : List(e.path(), ".svg", false)) a.svgFiles.push_back("art/" + fam + "/" + svg);
                if (fs::exists(e.path() / "sprites.json")) a.settings = "art/" + fam + "/sprites.json";
            }
        }
        for (const BakeFamilyRecipe& f : families_)
            if (f.kind == BakeFamilyKind::Svg) art[f.atlas].makers.push_back(&f);

        for (auto& [fam, a] : art) {
            bool ok = true;
            std::vector<std::string> inputs = a.svgFiles;
            for (const std::string& svg : a.svgFiles)
                ok = Claim(spriteNames_, "sprite", fs::path(svg).stem().string(), svg) && ok;
            for (const BakeFamilyRecipe* f : a.makers) {
                for (const BakeFamilyMember& m : f->members)
                    ok = Claim(spriteNames_, "sprite", m.name, f->inputs.front() + " (member " + m.name + ")") && ok;
                inputs.insert(inputs.end(), f->inputs.begin(), f->inputs.end());
            }
            // The settings count as input like the drawings and recipes, so a change to any of
            // them, or an added svg, rebakes the atlas.
            if (!a.settings.empty()) inputs.push_back(a.settings);
            // Split pages are named FAMILY-1, FAMILY-2: a family named so could overwrite them.
            size_t dash = fam.find_last_of('-');
            // Only a dash followed by digits to the end is refused: icons-2 fails, while icons-2x
            // and icons- pass.
            if (dash != std::string::npos && dash + 1 < fam.size() &&
                fam.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
                Fail("art/" + fam + ": /: an art family's name may not end in -NUMBER (split atlas pages are named so)");
                ok = false;
            }
            if (!ok || (a.svgFiles.empty() && a.makers.empty())) continue;
            std::string family = fam;
            // Copied because art is gone by the time the step runs; the makers pointers inside
            // still point into families_.
            ArtFamily copy = a;
            steps.push_back({"atlas:" + fam, inputs, [this, family, copy](StepOutput& o) {
                std::vector<BakeSprite> sprites;
                for (const std::string& svg : copy.svgFiles)
                    sprites.push_back({fs::path(svg).stem().string(), svg, BakeJson::ReadText(c_.src / svg, svg)});
                for (const BakeFamilyRecipe* f : copy.makers)
                    for (const BakeFamilyMember& m : f->members) {
                        BakeSprite s{m.name, f->inputs.front() + " (member " + m.name + ")", m.text};
                        if (f->hasSprite) { s.pivotX = f->pivotX; s.pivotY = f->pivotY; s.ppu = f->ppu; s.ownSettings = true; }
                        sprites.push_back(std::move(s));
                    }
                if (!copy.settings.empty()) {
                    // A sprite named in sprites.json takes those settings; "default" covers the rest,
                    // except members whose recipe gave settings of their own.
                    json settings = BakeJson::Load(c_.src / copy.settings, copy.settings);
                    BakeAtlas::ApplySettings(settings, copy.settings, sprites);
                }
                std::vector<BakeAtlasPage> pages = BakeAtlas::Bake(family, sprites, c_.out / "Atlases");
                std::string sizes;
                // One atlas may come back as several pages. Each sprite is mapped to the page it
                // landed on, and every page's three files are listed so that they are later
                // removed together.
                for (const BakeAtlasPage& p : pages) {
                    o.files.push_back("Atlases/" + p.name + ".png");
                    o.files.push_back("Atlases/" + p.name + ".json");
                    o.files.push_back("Atlases/" + p.name + PictureCodec::kExtension);
                    o.manifest["atlases"][p.name] = {{"image", "Atlases/" + p.name + PictureCodec::kExtension},
                                                     {"json", "Atlases/" + p.name + ".json"}, {"family", family},
                                                     {"width", p.width}, {"height", p.height}};
                    for (const std::string& s : p.sprites) o.manifest["sprites"][s] = {{"atlas", p.name}};
                    sizes += (sizes.empty() ? "" : ", ") + std::to_string(p.width) + "x" + std::to_string(p.height);
                }
                o.summary = "atlas " + family + " (" + std::to_string(sprites.size()) + " sprites, " + sizes + ")";
            }});
        }
    }
};

// Uses the error-code form of remove, so a file that is already gone does not stop the bake.
void RemoveFiles(const fs::path& out, const json& files) {
    std::error_code ec;
    for (const auto& f : files) fs::remove(out / f.get<std::string>(), ec);
}
}  // namespace

BakeResult Baker::Bake(const BakeOptions& options) {
    BakeResult result;
    Context c{options.source, options.out};
    auto say = [&](const std::string& line) { if (options.log) *options.log << line << "\n"; };
    std::error_code ec;
    if (!fs::is_directory(c.src, ec)) {
        result.ok = false;
        result.errors.push_back(c.src.string() + ": /: is not a content folder");
        say("bake: " + result.errors.back());
        return result;
    }
    fs::create_directories(c.out, ec);

    BakeStamps stamps;
    // The tag joins format and tool, so a change of either discards the stamps and every step runs
    // again.
    stamps.Load(c.out, std::string(kFormat) + " " + options.tool);
    Plan plan(c, result.errors);
    plan.Build();

    // Steps whose sources are gone take their outputs with them.
    std::set<std::string> current;
    for (const Step& s : plan.steps) current.insert(s.key);
    // Keys are collected first, as Forget would pull entries out from under the iterator. A step
    // dropped for a planning error counts as gone too, so its old outputs go with it.
    std::vector<std::string> gone;
    for (auto it = stamps.Steps().begin(); it != stamps.Steps().end(); ++it)
        if (!current.count(it.key())) gone.push_back(it.key());
    for (const std::string& key : gone) {
        RemoveFiles(c.out, stamps.Steps()[key]["outputs"]);
        stamps.Forget(key);
        result.rebuilt.push_back("removed " + key);
    }

    std::vector<size_t> todo;
    // Signatures are taken before the steps run, so a source edited during the bake no longer
    // matches its stamp and is baked again next time.
    std::vector<json> signatures(plan.steps.size());
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        signatures[i] = BakeStamps::Signature(c.src, plan.steps[i].inputs);
        if (!stamps.UpToDate(plan.steps[i].key, signatures[i], c.out)) todo.push_back(i);
    }
    // Old outputs all go before any worker starts. Deleting them later could remove a file another
    // step has just written, and keeping them would leave behind pages that a smaller atlas no
    // longer makes.
    for (size_t i : todo)
        if (stamps.Steps().contains(plan.steps[i].key)) RemoveFiles(c.out, stamps.Steps()[plan.steps[i].key]["outputs"]);

    // Steps write disjoint files, so they run side by side.
    std::vector<StepOutput> outputs(todo.size());
    std::vector<std::string> failures(todo.size());
    // Hands each index to one worker. Workers write only to their own slots in outputs and
    // failures, which are sized beforehand, so no lock is needed around them.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t k; (k = next++) < todo.size();) {
            // An exception leaving a thread would end the program, so it is kept as text for the
            // calling thread to report.
            try {
                plan.steps[todo[k]].run(outputs[k]);
            } catch (const BakeError& e) {
                failures[k] = e.what();
            } catch (const std::exception& e) {
                failures[k] = plan.steps[todo[k]].inputs.front() + ": /: " + e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when it cannot tell, which clamp turns into 1; a count
    // given in the options is not held to 8.
    int threads = options.threads > 0 ? options.threads
                                      : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    threads = std::min<int>(threads, static_cast<int>(std::max<size_t>(todo.size(), 1)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    // Results are taken in plan order after all threads have joined, so the log and the errors do
    // not depend on which step finished first.
    for (size_t k = 0; k < todo.size(); ++k) {
        const Step& step = plan.steps[todo[k]];
        if (!failures[k].empty()) {
            result.errors.push_back(failures[k]);
            RemoveFiles(c.out, outputs[k].files);
            // Without a stamp the step runs again next time, even if its inputs stay the same.
            stamps.Forget(step.key);
            continue;
        }
        stamps.Record(step.key, signatures[todo[k]], outputs[k].files, outputs[k].manifest);
        result.rebuilt.push_back(outputs[k].summary);
    }
    result.ok = result.errors.empty();

    // The manifest lists everything baked, whether it was rebuilt now or before.
    bool manifestChanged = false;
    // After an error the old content.json is left as it was, rather than listing only part of the
    // content.
    if (result.ok) {
        json manifest = {{"format", kFormat}, {"scenes", json::object()}, {"templates", json::object()},
                         {"clips", json::object()}, {"sprites", json::object()}, {"atlases", json::object()},
                         {"skeletons", json::object()}, {"jsons", json::object()}, {"texts", json::object()},
                         {"families", json::object()}, {"archives", json::object()}};
        // merge_patch joins nested objects key by key, so two steps that each bring one clip end
        // up side by side under clips.
        for (auto it = stamps.Steps().begin(); it != stamps.Steps().end(); ++it) manifest.merge_patch((*it)["manifest"]);
        std::string text = manifest.dump(1) + "\n";
        std::string old;
        std::ifstream in(c.out / "content.json");
        if (in) { std::stringstream s; s << in.rdbuf(); old = s.str(); }
        // Left untouched when equal, so its modification time moves only with its content.
        if (old != text) {
            std::ofstream(c.out / "content.json") << text;
            manifestChanged = true;
        }
    }
    // Saved after errors too: steps that did succeed need not run again.
    stamps.Save(c.out);

    for (const std::string& line : result.rebuilt) say("bake: " + line);
    if (manifestChanged && result.ok) say("bake: content.json");
    for (const std::string& e : result.errors) say(e);
    if (result.ok && result.rebuilt.empty() && !manifestChanged) say("bake: up to date");
    return result;
}
