/*
 * Turns names relative to the content root into paths and reads them, and finds that root near the
 * executable.
 */
#include "platform/assets/Content.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

std::string Content::PathOf(const std::string& relative) const {
    // With no root set, paths resolve against the working directory.
    if (root_.empty()) return relative;
    return root_ + "/" + relative;
}

bool Content::Exists(const std::string& relative) const {
    std::error_code ec;
    // The error_code overload reports false instead of throwing.
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

std::optional<std::string> Content::ReadText(const std::string& relative) const {
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Content::FindBesideExecutable() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    std::error_code ec;
    // SDL's base path ends in a separator. From /game/bin/ this tries /game/bin/content, then
    // /game/content.
    for (std::string candidate : {dir + "content", dir + "../content"})
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec).string();
    return "";
}
